/*
 * Moves the vine's head on a countdown of step events and lets the body follow. Keys or the
 * autopilot only set wantedHeading; creep makes it the heading, asks the world to move the head
 * and, if that succeeds, fills the cell just left. Collisions with a wall or a segment arrive as
 * events during the move and wither the vine. Growth is a debt in growthLeft, paid one segment per
 * successful move.
 */
#include "Vine.h"

#include "Garden.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/WorldManager.h>

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr int PASSES_PER_MOVE = 3;
constexpr int STARTING_LENGTH = 3;
constexpr int GROWTH_PER_SEED = 3;
// The world holds at most lx::MAX_OBJECTS; the garden, its seed and its
// scoreboard need a few of them.
constexpr std::size_t MAX_SEGMENTS = lx::MAX_OBJECTS - 50;

// The head sprite's frames face up, right, down and left.
int frameFacing(lx::Vector heading) {
    if (heading.y < 0.0f) {
        return 0;
    }
    if (heading.x > 0.0f) {
        return 1;
    }
    // Rows count downwards, so positive y is down. Left is what remains when no other test
    // matched.
    return heading.y > 0.0f ? 2 : 3;
}

// True for (1, 0) and (-1, 0), false for a right angle or the same heading.
bool isReverse(lx::Vector a, lx::Vector b) { return a.x == -b.x && a.y == -b.y; }

// Returns the first seed in the world's list, or null when there is none.
lx::Object* findSeed() {
    const lx::ObjectList objects = lx::WorldManager::getInstance().copyObjects();
    for (lx::ObjectList::Iterator it(&objects); !it.isDone(); it.next()) {
        if (it.currentObject()->getType() == garden::SEED) {
            return it.currentObject();
        }
    }
    return nullptr;
}

// Counts steps along the rows and columns, since the vine cannot move diagonally.
float distance(lx::Vector a, lx::Vector b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

} // namespace

VineSegment::VineSegment(lx::Vector where) {
    setType(garden::SEGMENT);
    setPosition(where);
    setBox(garden::SEGMENT_BOX);
}

int VineSegment::eventHandler(const lx::Event* event) {
    if (event->getType() == garden::RESTART_EVENT) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int VineSegment::draw() {
    // Position plus the box's corner gives the cell's top left: a segment centred on (42.5, 16.5)
    // is drawn at (42, 16).
    return lx::DisplayManager::getInstance().drawCh(getPosition() + getBox().getCorner(), 'o', lx::GREEN);
}

Vine::Vine(bool withAutopilot)
    : passesToNextMove(PASSES_PER_MOVE), growthLeft(STARTING_LENGTH), autopilot(withAutopilot) {
    setType(garden::VINE);
    setAltitude(3);
    setSprite("vine-head");
    setBox(garden::HEAD_BOX);
    // The head picks its frame by hand rather than cycling through them.
    getAnimation().setSlowdownCount(-1);
    getAnimation().setIndex(frameFacing(heading));
    setPosition(garden::cellCentre(garden::LEFT + garden::WIDTH / 2, garden::TOP + garden::HEIGHT / 2));
}

int Vine::eventHandler(const lx::Event* event) {
    const std::string& kind = event->getType();
    if (const auto* keyboard = event->as<lx::EventKeyboard>()) {
        if (keyboard->getKeyboardAction() == lx::KEY_PRESSED) {
            steer(keyboard->getKey());
        }
        return 1;
    }
    if (event->as<lx::EventStep>() != nullptr) {
        // A withered vine stops counting and stays still. A living one moves on every third step.
        if (alive && --passesToNextMove == 0) {
            passesToNextMove = PASSES_PER_MOVE;
            creep();
        }
        return 1;
    }
    if (const auto* collision = event->as<lx::EventCollision>()) {
        const std::string& other = garden::otherParty(collision, this)->getType();
        // Meeting a seed needs nothing here: the seed handles its own collision and its signal
        // brings the growth.
        if (other == garden::WALL || other == garden::SEGMENT) {
            wither();
        }
        return 1;
    }
    if (kind == garden::SEED_EATEN_EVENT) {
        growthLeft += GROWTH_PER_SEED;
        return 1;
    }
    if (kind == garden::RESTART_EVENT) {
        // Removes the head only; each segment receives the same signal and schedules its own
        // deletion.
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

void Vine::steer(lx::Key key) {
    lx::Vector wanted = wantedHeading;
    switch (key) {
        case lx::UP_ARROW: wanted = {0.0f, -1.0f}; break;
        case lx::DOWN_ARROW: wanted = {0.0f, 1.0f}; break;
        case lx::LEFT_ARROW: wanted = {-1.0f, 0.0f}; break;
        case lx::RIGHT_ARROW: wanted = {1.0f, 0.0f}; break;
        default: return;
    }
    // Compared with the heading of the last move, not with the last key. Moving right, Up then
    // Left keeps up: left is still the reverse of right and is refused.
    if (!isReverse(wanted, heading)) {
        wantedHeading = wanted;
    }
}

bool Vine::isFree(lx::Vector where) const {
    // Asks the world as a move would, without moving: the seed is no obstacle.
    const lx::ObjectList found = lx::WorldManager::getInstance().collisionsAt(this, where);
    for (lx::ObjectList::Iterator it(&found); !it.isDone(); it.next()) {
        if (it.currentObject()->getType() != garden::SEED) {
            return false;
        }
    }
    return true;
}

void Vine::steerTowardsSeed() {
    const lx::Object* seed = findSeed();
    if (seed == nullptr) {
        return;
    }
    const std::array<lx::Vector, 4> headings{{{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}};
    // Negative means no candidate yet. On a tie the earlier heading wins, in the order up, right,
    // down, left. If every way is blocked, wantedHeading stays and the vine runs on into the
    // obstacle.
    float best = -1.0f;
    for (const lx::Vector candidate : headings) {
        const lx::Vector next = getPosition() + candidate;
        if (isReverse(candidate, heading) || !isFree(next)) {
            continue;
        }
        const float away = distance(next, seed->getPosition());
        if (best < 0.0f || away < best) {
            best = away;
            wantedHeading = candidate;
        }
    }
}

void Vine::creep() {
    if (autopilot) {
        steerTowardsSeed();
    }
    heading = wantedHeading;
    getAnimation().setIndex(frameFacing(heading));
    // Kept before the move, because the body needs the cell the head leaves.
    const lx::Vector from = getPosition();
    // A blocked move delivers its collision events first: the handler above
    // withers the vine, and the body stays where it was.
    if (lx::WorldManager::getInstance().moveObject(this, from + heading) == 0) {
        followWithBody(from);
    }
}

void Vine::followWithBody(lx::Vector vacated) {
    // At the segment limit the debt is kept but no longer paid, and the vine moves on at its
    // present length.
    if (growthLeft > 0 && body.size() < MAX_SEGMENTS) {
        --growthLeft;
        body.push_front(new VineSegment(vacated));
        return;
    }
    if (!body.empty()) {
        // Only the tail moves, into the gap behind the head: with the head going from column 5 to
        // 6, a body on 4, 3, 2 becomes 5, 4, 3.
        VineSegment* tail = body.back();
        body.pop_back();
        tail->setPosition(vacated);
        body.push_front(tail);
    }
}

void Vine::wither() {
    // One move can bring several collisions; only the first plays the sound and reports the crash.
    if (!alive) {
        return;
    }
    alive = false;
    if (lx::Sound* crash = lx::ResourceManager::getInstance().getSound("wither")) {
        crash->play();
    }
    garden::broadcast(garden::CRASH_EVENT);
}
