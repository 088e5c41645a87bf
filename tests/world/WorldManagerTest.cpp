/*
 * Drives the world through its public calls and checks collisions, movement, deletion, events,
 * drawing and lookup. Objects join the world when constructed, and Recorder counts the events it
 * hears or passes them to onEvent, so most effects are observed from the receiver's side. Deletion
 * takes two steps: scheduleDeletion() marks an object and the next update() removes it. Tests that
 * loop over cases do both at the end of each round, so that one case does not collide with the
 * leftovers of another.
 */
#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/EventOut.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

class WorldManagerTest : public EngineTest {
protected:
    // The world owns the returned object: get rid of it with scheduleDeletion(), not delete.
    static Recorder* objectAt(Vector where, Solidness solidness = BLOCKING) {
        auto* object = new Recorder;
        object->setPosition(where);
        object->setSolidness(solidness);
        return object;
    }
    WorldManager& world = WorldManager::getInstance();
};

// An object that draws one character at its position.
class Marker : public Object {
public:
    explicit Marker(char symbol, int layer) : mark(symbol) { setAltitude(layer); }
    // The character reaches the recorded frame that the altitude test reads back.
    int draw() override { return DisplayManager::getInstance().drawCh(getPosition(), mark, WHITE); }
    char mark;
};

// Boxes are relative to their object's position. The target is the place asked about, not where
// the mover stands.
struct OverlapCase {
    const char* name;
    Box moverBox;
    Vector target;
    Box otherBox;
    Vector otherPosition;
    bool overlaps;
};

// On both axes an edge of one box must lie strictly between the edges of the other. Shifted by
// half a cell, 5.5 lies between 5 and 6, which counts. Two equal boxes at the same place share
// their edges and do not count. The small box spans 4.6 to 5.4 inside 4.5 to 5.5, so it does.
TEST_F(WorldManagerTest, OverlapIsStrictOnBothAxes) {
    const Box unit; // corner (0,0), 1 x 1
    const Box centred(Vector(-0.5f, -0.5f), 1, 1);
    const Box small(Vector(-0.4f, -0.4f), 0.8f, 0.8f);
    const OverlapCase cases[] = {
        {"same place, same box", unit, {5, 5}, unit, {5, 5}, false},
        {"shifted half a cell both ways", unit, {5.5f, 5.5f}, unit, {5, 5}, true},
        {"shifted the other way", unit, {4.5f, 4.5f}, unit, {5, 5}, true},
        {"edges touch", unit, {6, 5.5f}, unit, {5, 5}, false},
        {"same left edge, y overlaps", unit, {5, 5.5f}, unit, {5, 5}, false},
        {"small box inside a centred one", small, {5, 5}, centred, {5, 5}, true},
        {"far apart", unit, {20, 20}, unit, {5, 5}, false},
        {"overlap on x only", unit, {5.5f, 7}, unit, {5, 5}, false},
    };
    for (const auto& c : cases) {
        // Stays at the origin while the question is about c.target, so an answer based on the
        // current position would fail.
        auto* mover = objectAt({0, 0});
        mover->setBox(c.moverBox);
        auto* other = objectAt(c.otherPosition);
        other->setBox(c.otherBox);
        const ObjectList hits = world.collisionsAt(mover, c.target);
        EXPECT_EQ(hits.contains(other), c.overlaps) << c.name;
        // Both must leave before the next case puts objects near the same spot. After update() the
        // pointers in hits are stale and must not be read.
        world.scheduleDeletion(mover);
        world.scheduleDeletion(other);
        world.update();
    }
}

// The ghost and the wall share one place, so solidness alone tells them apart. The mover's own
// box, 5 to 6, overlaps the box asked about, 5.2 to 6.2, so it would be found if the asker were
// not skipped.
TEST_F(WorldManagerTest, IntangibleObjectsAreNeverFoundAndTheAskerIsSkipped) {
    auto* mover = objectAt({5, 5});
    auto* ghost = objectAt({5.5f, 5.5f}, INTANGIBLE);
    auto* wall = objectAt({5.5f, 5.5f}, PASSABLE);
    const ObjectList hits = world.collisionsAt(mover, {5.2f, 5.2f});
    EXPECT_FALSE(hits.contains(ghost));
    EXPECT_TRUE(hits.contains(wall));
    EXPECT_FALSE(hits.contains(mover));
}

TEST_F(WorldManagerTest, BlockingObjectsStopAMoveButBothHearTheCollision) {
    auto* mover = objectAt({5, 5});
    auto* wall = objectAt({6, 5.5f});
    // Both handlers write here through a reference, so it must outlive the collisions they hear.
    std::vector<std::pair<Object*, Object*>> seen;
    const auto remember = [&seen](const Event& event) {
        if (event.getType() == COLLISION_EVENT) {
            // The type check above is what makes this cast valid.
            const auto& collision = static_cast<const EventCollision&>(event);
            seen.emplace_back(collision.getObject1(), collision.getObject2());
        }
    };
    mover->onEvent = remember;
    wall->onEvent = remember;
    // At the target the mover would span 5.5 to 6.5 by 5 to 6 and the wall spans 6 to 7 by 5.5 to
    // 6.5, so they overlap by half a cell on both axes.
    EXPECT_EQ(world.moveObject(mover, {5.5f, 5}), -1);
    EXPECT_EQ(mover->getPosition(), Vector(5, 5));
    // Both receivers get the same order, with the mover as the first object, whichever of them is
    // listening.
    EXPECT_THAT(seen, ElementsAre(std::pair<Object*, Object*>{mover, wall},
                                  std::pair<Object*, Object*>{mover, wall}));
}

// Takes the three pairings with at least one passable side; two blocking objects are covered by
// the test before. One passable side is enough to let the move happen.
TEST_F(WorldManagerTest, APassableObjectHearsTheCollisionAndLetsTheMoverThrough) {
    for (const auto& [moverSolidness, otherSolidness] :
         {std::pair{BLOCKING, PASSABLE}, std::pair{PASSABLE, BLOCKING}, std::pair{PASSABLE, PASSABLE}}) {
        auto* mover = objectAt({5, 5}, moverSolidness);
        auto* other = objectAt({6, 5.5f}, otherSolidness);
        EXPECT_EQ(world.moveObject(mover, {5.5f, 5}), 0);
        EXPECT_EQ(mover->getPosition(), Vector(5.5f, 5));
        // Counted before the update() below, which could add collisions for a pair that still
        // overlaps.
        EXPECT_EQ(mover->count(COLLISION_EVENT), 1);
        EXPECT_EQ(other->count(COLLISION_EVENT), 1);
        world.scheduleDeletion(mover);
        world.scheduleDeletion(other);
        world.update();
    }
}

// The same places as in the blocking test, so the different result comes from the mover's
// solidness alone.
TEST_F(WorldManagerTest, AnIntangibleMoverIsNeverBlockedNorTold) {
    auto* mover = objectAt({5, 5}, INTANGIBLE);
    auto* wall = objectAt({6, 5.5f});
    EXPECT_EQ(world.moveObject(mover, {5.5f, 5}), 0);
    EXPECT_EQ(mover->count(COLLISION_EVENT), 0);
    EXPECT_EQ(wall->count(COLLISION_EVENT), 0);
    // A null object is refused with -1 rather than followed.
    EXPECT_EQ(world.moveObject(nullptr, {1, 1}), -1);
}

TEST_F(WorldManagerTest, ObjectsOutsideTheWindowHearAnOutEventOnEveryPass) {
    struct Place {
        Vector where;
        bool outside;
    };
    // The window includes its left and top edges at 0 and excludes 84 on the right and 32 at the
    // bottom, so 83.9 is inside and 84 is outside.
    const Place places[] = {{{0, 0}, false}, {{83.9f, 31.9f}, false}, {{84, 5}, true},
                            {{5, 32}, true}, {{-0.1f, 5}, true},      {{5, -1}, true}};
    for (const auto& place : places) {
        auto* object = objectAt(place.where, INTANGIBLE);
        world.update();
        world.update();
        // Two updates give two events: the event reports being outside, not the moment of crossing
        // the edge.
        EXPECT_EQ(object->count(OUT_EVENT), place.outside ? 2 : 0) << place.where.x << "," << place.where.y;
        world.scheduleDeletion(object);
        world.update();
    }
}

// An object at rest is still checked against its neighbours. In one update a meets b and b meets
// a, and both hear both meetings: 2 events each, or 4 after two updates.
TEST_F(WorldManagerTest, StationarySolidObjectsThatOverlapCollideOnEveryUpdate) {
    auto* a = objectAt({5, 5});
    auto* b = objectAt({5.5f, 5.5f});
    world.update();
    world.update();
    EXPECT_EQ(a->count(COLLISION_EVENT), 4) << "as mover twice and as the touched object twice";
    EXPECT_EQ(b->count(COLLISION_EVENT), 4);
}

TEST_F(WorldManagerTest, VelocityAndAccelerationMoveObjectsEachUpdate) {
    auto* walker = objectAt({10, 10}, INTANGIBLE);
    walker->setDirection({1, 0});
    walker->setSpeed(1);
    world.update();
    world.update();
    EXPECT_EQ(walker->getPosition(), Vector(12, 10));

    auto* faller = objectAt({10, 10}, INTANGIBLE);
    faller->setDirection({1, 0});
    faller->setSpeed(1);
    faller->setAcceleration({0, 0.5f});
    world.update();
    const float firstSpeed = faller->getSpeed();
    world.update();
    // The velocity goes from (1, 0) to (1, 0.5) and then (1, 1), so the speed grows from about
    // 1.12 to 1.41.
    EXPECT_GT(faller->getSpeed(), firstSpeed);
    // After one update this would be about 0.447, so the bound needs the second one as well.
    EXPECT_GT(faller->getDirection().y, 0.45f) << "turning downwards";
    // Acceleration is applied before the move: 10 + 0.5 + 1.0 = 11.5. Moving first would reach
    // just 10.5.
    EXPECT_GT(faller->getPosition().y, 11.4f);
}

TEST_F(WorldManagerTest, ScheduledObjectsAreDeletedOnceAtTheEndOfTheNextUpdate) {
    startLog();
    auto* doomed = objectAt({5, 5}, INTANGIBLE);
    world.scheduleDeletion(doomed);
    world.scheduleDeletion(doomed);
    const EventStep step(0);
    // The 0 means that no handler answered, not that nobody heard; the count below shows the event
    // arrived.
    EXPECT_EQ(world.sendEvent(&step), 0);
    EXPECT_EQ(doomed->count(STEP_EVENT), 1) << "still in the world until the update";
    world.update();
    EXPECT_EQ(world.copyObjects().getCount(), 0);
    world.update(); // nothing left to delete twice
}

// Counts handlers with a non-zero result and does not add the results up: 1, 0 and 7 give 2, where
// a sum would give 8.
TEST_F(WorldManagerTest, SendEventCountsTheHandlersThatAnswered) {
    new Recorder(1);
    new Recorder(0);
    new Recorder(7);
    const EventOut event;
    EXPECT_EQ(world.sendEvent(&event), 2);
}

// The markers are made out of order, so drawing in list order would fail. Within altitude 2, 'c'
// comes before 'C' because it was created first.
TEST_F(WorldManagerTest, DrawsAltitudeZeroToFourLowestFirstAndSkipsOthers) {
    new Marker('c', 2);
    new Marker('x', 5);
    new Marker('a', 0);
    new Marker('e', 4);
    new Marker('y', -1);
    new Marker('b', 1);
    new Marker('d', 3);
    new Marker('C', 2);
    world.draw();
    std::string order;
    for (const auto& cell : recorder.currentFrame()) {
        order += cell.ch;
    }
    EXPECT_EQ(order, "abcCde");
}

TEST_F(WorldManagerTest, ObjectsCreatedDuringAnUpdateAreMovedInTheSamePass) {
    auto* parent = objectAt({1, 1}, INTANGIBLE);
    Recorder* child = nullptr;
    parent->onEvent = [&child](const Event& event) {
        // The null check keeps later out events from making more children.
        if (event.getType() == OUT_EVENT && child == nullptr) {
            child = new Recorder;
            child->setSolidness(INTANGIBLE);
            child->setPosition({90, 1});
        }
    };
    parent->setPosition({-1, 1});
    // The parent at x = -1 hears the out event and creates the child at x = 90, also outside. The
    // child's count of 1 shows that the running pass still reached it.
    world.update();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->count(OUT_EVENT), 1);
}

TEST_F(WorldManagerTest, ShutDownDeletesEveryObject) {
    startLog();
    world.startUp();
    new Recorder;
    new Recorder;
    world.shutDown();
    EXPECT_EQ(world.copyObjects().getCount(), 0);
    // The number in the message is exact, so the world must hold nothing but the two recorders.
    EXPECT_EQ(logLinesWith("WorldManager::shutDown(): Need to clear 2 items.").size(), 1u);
    EXPECT_FALSE(world.isStarted());
}

TEST_F(WorldManagerTest, FirstOfTypeFindsTheFirstInTheListOrNothing) {
    Recorder* first = objectAt({1, 1});
    Recorder* second = objectAt({2, 2});
    first->setType("Piece");
    second->setType("Piece");
    EXPECT_EQ(world.firstOfType("Piece"), first);
    // Once update() has run, first points to a deleted object and is not used again.
    world.scheduleDeletion(first);
    world.update();
    EXPECT_EQ(world.firstOfType("Piece"), second);
    EXPECT_EQ(world.firstOfType("Well"), nullptr);
}

} // namespace
} // namespace lx::test
