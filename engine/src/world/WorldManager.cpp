#include <lumivex/world/WorldManager.h>

#include "core/FreshState.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventOut.h>
#include <lumivex/world/Object.h>

#include <algorithm>

namespace lx {
namespace {

// Strict overlap on one axis: boxes whose leading edges coincide, or that
// merely touch, do not overlap.
bool overlapsOnAxis(float startA, float lengthA, float startB, float lengthB) {
    return (startA > startB && startB + lengthB > startA) || (startB > startA && startA + lengthA > startB);
}

// A box placed in the world: left, top, width, height.
struct PlacedBox {
    float left;
    float top;
    float width;
    float height;
};

PlacedBox placeBox(const Box& box, Vector position) {
    return {position.x + box.corner.x, position.y + box.corner.y, box.horizontal, box.vertical};
}

bool boxesOverlap(const PlacedBox& a, const PlacedBox& b) {
    return overlapsOnAxis(a.left, a.width, b.left, b.width) &&
           overlapsOnAxis(a.top, a.height, b.top, b.height);
}

bool isOutsideWindow(Vector where) {
    const DisplayManager& display = DisplayManager::getInstance();
    return where.x < 0.0f || where.x >= static_cast<float>(display.getHorizontalChars()) || where.y < 0.0f ||
           where.y >= static_cast<float>(display.getVerticalChars());
}

} // namespace

WorldManager::WorldManager() {
    setType("WorldManager");
    // Unlike shutDown, quiet, and it leaves the object ids to their own step.
    detail::setFreshHook(detail::FreshStep::WORLD, [] {
        WorldManager& world = getInstance();
        world.deleteEverything(false);
        world.setStarted(false);
    });
}

WorldManager& WorldManager::getInstance() {
    static WorldManager instance;
    return instance;
}

int WorldManager::startUp() {
    if (isStarted()) {
        return -1;
    }
    setStarted(true);
    LogManager::getInstance().writeLog("WorldManager::startUp(): World manager started");
    return 0;
}

void WorldManager::shutDown() {
    if (!isStarted() && updates.isEmpty() && refused.empty()) {
        return;
    }
    const LogManager& log = LogManager::getInstance();
    log.writeLog("WorldManager::shutDown(): World manager shutting down");
    log.writeLog(2, "WorldManager::shutDown(): Need to clear %d items.", updates.getCount());
    deleteEverything(true);
    setStarted(false);
}

void WorldManager::deleteEverything(bool logged) {
    const LogManager& log = LogManager::getInstance();
    // Only the world deletes objects, so every pointer of a round stays valid
    // until the round reaches it; destructors may schedule others (already
    // in the round) or make new ones (the next round).
    while (!updates.isEmpty() || !refused.empty()) {
        const ObjectList round = updates;
        const std::vector<Object*> refusedRound = refused;
        for (int i = 0; i < round.getCount(); ++i) {
            Object* object = round.at(i);
            if (logged) {
                log.writeLog(3, "WorldManager::shutDown(): Deleting object id=%d", object->getId());
            }
            delete object;
            if (logged) {
                log.writeLog(3, "WorldManager::shutDown(): Object deleted");
            }
        }
        for (Object* object : refusedRound) {
            delete object;
        }
    }
    deletions.clear();
}

int WorldManager::addObject(Object* object) {
    if (updates.isFull()) {
        LogManager::getInstance().writeLog(
            2, "WorldManager::addObject(): World full (%d objects), object id=%d left out", MAX_OBJECTS,
            object->getId());
        refused.push_back(object);
        return -1;
    }
    if (updates.insert(object) != 0) {
        return -1;
    }
    byId[object->getId()] = object;
    return 0;
}

int WorldManager::removeObject(Object* object) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog(3, "WorldManager::removeObject(): Removing object id=%d", object->getId());
    // Whatever list still names it would otherwise point at freed memory.
    std::erase(deletions, object);
    std::erase(refused, object);
    if (updates.remove(object) == 0) {
        byId.erase(object->getId());
        log.writeLog(3, "WorldManager::removeObject(): Object id=%d removed", object->getId());
        return 0;
    }
    log.writeLog(3, "WorldManager::removeObject(): Object id=%d not found", object->getId());
    return -1;
}

Object* WorldManager::objectWithId(int id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

Object* WorldManager::firstOfType(const std::string& typeName) const {
    for (int i = 0; i < updates.getCount(); ++i) {
        if (updates.at(i)->getType() == typeName) {
            return updates.at(i);
        }
    }
    return nullptr;
}

int WorldManager::scheduleDeletion(Object* object) {
    // Compared by address only: a pointer that is not in the world may
    // point at an object already deleted, so it is never read.
    if (object == nullptr || !updates.contains(object)) {
        LogManager::getInstance().writeLog(
            2, "WorldManager::scheduleDeletion(): Object not in the world (deleted already?), not scheduled");
        return -1;
    }
    if (std::find(deletions.begin(), deletions.end(), object) == deletions.end()) {
        deletions.push_back(object);
    }
    return 0;
}

int WorldManager::scheduleDeletion(int id) {
    Object* object = objectWithId(id);
    if (object == nullptr) {
        LogManager::getInstance().writeLog(
            2, "WorldManager::scheduleDeletion(): No object with id=%d in the world, not scheduled", id);
        return -1;
    }
    return scheduleDeletion(object);
}

int WorldManager::sendEvent(const Event* event) const {
    const ObjectList objects = updates;
    int handled = 0;
    for (ObjectList::Iterator it(&objects); !it.isDone(); it.next()) {
        if (it.currentObject()->eventHandler(event) != 0) {
            ++handled;
        }
    }
    return handled;
}

ObjectList WorldManager::collisionsAt(const Object* object, Vector where) const {
    ObjectList touched;
    const PlacedBox mover = placeBox(object->getBox(), where);
    // The hottest loop of a pass: every solid object asks about every other.
    for (int i = 0; i < updates.getCount(); ++i) {
        Object* other = updates.at(i);
        if (other != object && other->isSolid() &&
            boxesOverlap(mover, placeBox(other->getBox(), other->getPosition()))) {
            touched.insert(other);
        }
    }
    return touched;
}

int WorldManager::moveObject(Object* object, Vector where) {
    if (object == nullptr) {
        return -1;
    }
    if (object->isSolid()) {
        bool blocked = false;
        const ObjectList touched = collisionsAt(object, where);
        for (ObjectList::Iterator it(&touched); !it.isDone(); it.next()) {
            Object* other = it.currentObject();
            EventCollision collision(where, object, other);
            object->eventHandler(&collision);
            other->eventHandler(&collision);
            if (object->getSolidness() == BLOCKING && other->getSolidness() == BLOCKING) {
                blocked = true;
            }
        }
        if (blocked) {
            return -1;
        }
    }
    object->setPosition(where);
    if (isOutsideWindow(where)) {
        EventOut out;
        object->eventHandler(&out);
    }
    return 0;
}

void WorldManager::moveByVelocity(Object* object) {
    const Vector velocity = object->getDirection() * object->getSpeed() + object->getAcceleration();
    const float speed = velocity.getMagnitude();
    object->setSpeed(speed);
    object->setDirection(speed > 0.0f ? velocity * (1.0f / speed) : velocity);
    moveObject(object, object->getPosition() + object->getDirection() * speed);
}

void WorldManager::update() {
    // Over the live list, whose count is re-read at every step: objects
    // created meanwhile are moved in this same pass.
    for (ObjectList::Iterator it(&updates); !it.isDone(); it.next()) {
        moveByVelocity(it.currentObject());
    }
    deleteScheduled();
}

void WorldManager::deleteScheduled() {
    const LogManager& log = LogManager::getInstance();
    // Taken off the list before it is deleted: the list only ever names live
    // objects, and what its destructor schedules joins the end of it.
    while (!deletions.empty()) {
        Object* object = deletions.front();
        deletions.erase(deletions.begin());
        log.writeLog(3, "WorldManager::update(): Deleting object id=%d", object->getId());
        log.writeLog(3, "WorldManager::update(): Object typing is %s", object->getType().c_str());
        delete object;
    }
}

void WorldManager::deleteRefused() {
    while (!refused.empty()) {
        Object* object = refused.front();
        refused.erase(refused.begin());
        delete object;
    }
}

void WorldManager::draw() const {
    const LogManager& log = LogManager::getInstance();
    for (int altitude = 0; altitude <= MAX_ALTITUDE; ++altitude) {
        for (ObjectList::Iterator it(&updates); !it.isDone(); it.next()) {
            Object* object = it.currentObject();
            if (object->getAltitude() == altitude) {
                log.writeLog(3, "WorldManager::draw(): Drawing object id=%d at altitude %d", object->getId(),
                             altitude);
                object->draw();
            }
        }
    }
}

} // namespace lx
