#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lx::test {
namespace {

// What objects still in the world at shutdown read from their sprites as
// they go.
std::vector<std::string> readAtShutdown;

// An object whose destructor reads its sprite through its animation.
class SpriteReader : public Object {
public:
    explicit SpriteReader(const std::string& label) { setSprite(label); }
    ~SpriteReader() override {
        const Sprite* sprite = getAnimation().getSprite();
        readAtShutdown.push_back(sprite->getLabel() + " " + std::to_string(sprite->getWidth()));
    }
};

class ObjectLifetimeTest : public EngineTest {
protected:
    WorldManager& world = WorldManager::getInstance();
};

TEST_F(ObjectLifetimeTest, ObjectsDeletedAtShutdownCanStillReadTheirSprites) {
    EngineReset::freshHeadlessEngine(recorder);
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    writeFile("bar.txt", "1\n3\n1\n1\nred\n***");
    ASSERT_EQ(ResourceManager::getInstance().loadSprite("bar.txt", "bar"), 0);
    readAtShutdown.clear();
    new SpriteReader("bar");
    new SpriteReader("bar");
    game.shutDown();
    EXPECT_EQ(readAtShutdown, (std::vector<std::string>{"bar 3", "bar 3"}));
}

TEST_F(ObjectLifetimeTest, APointerNoLongerInTheWorldIsRefusedAndNotDeletedAgain) {
    startLog();
    auto* doomed = new Recorder;
    auto* bystander = new Recorder;
    ASSERT_EQ(world.scheduleDeletion(doomed), 0);
    world.update();
    ASSERT_EQ(world.copyObjects().getCount(), 1);

    // `doomed` now dangles: scheduling it again must not touch it.
    EXPECT_EQ(world.scheduleDeletion(doomed), -1);
    EXPECT_EQ(world.scheduleDeletion(nullptr), -1);
    world.update();
    EXPECT_EQ(world.copyObjects().getCount(), 1);
    EXPECT_TRUE(world.copyObjects().contains(bystander));
    EXPECT_EQ(
        logLinesWith(
            "WorldManager::scheduleDeletion(): Object not in the world (deleted already?), not scheduled")
            .size(),
        2u);
}

// Ids of the objects destroyed, in order.
std::vector<int> destroyed;

// A container's way: its destructor schedules the deletion of what it made
// (by id, which stays safe whether or not that object is gone already), and
// may make an object of its own on the way out.
class Link : public Object {
public:
    explicit Link(int childId = -1, bool makesOneOnItsWay = false)
        : child(childId), makesOne(makesOneOnItsWay) {}
    ~Link() override {
        destroyed.push_back(getId());
        if (child >= 0) {
            childScheduled = WorldManager::getInstance().scheduleDeletion(child);
        }
        if (makesOne) {
            new Link;
        }
    }
    static inline int childScheduled = 0;

private:
    int child;
    bool makesOne;
};

TEST_F(ObjectLifetimeTest, DestructorsThatScheduleOthersDeleteTheWholeChainInTheSameUpdate) {
    startLog();
    destroyed.clear();
    auto* tail = new Link;
    auto* middle = new Link(tail->getId());
    auto* head = new Link(middle->getId());
    auto* bystander = new Recorder;
    const int ids[] = {head->getId(), middle->getId(), tail->getId()};
    // The tail is scheduled too, so the middle's own request finds it gone.
    ASSERT_EQ(world.scheduleDeletion(head), 0);
    ASSERT_EQ(world.scheduleDeletion(ids[2]), 0);
    world.update();

    EXPECT_EQ(destroyed, (std::vector<int>{ids[0], ids[2], ids[1]}));
    EXPECT_EQ(Link::childScheduled, -1) << "the tail was gone when the middle asked";
    for (const int id : ids) {
        EXPECT_EQ(world.objectWithId(id), nullptr);
    }
    EXPECT_EQ(world.copyObjects().getCount(), 1);
    EXPECT_EQ(world.objectWithId(bystander->getId()), bystander);
    world.update();
    EXPECT_EQ(destroyed.size(), 3u) << "nothing is deleted twice";
}

TEST_F(ObjectLifetimeTest, ShutdownDeletesChainsAndWhatDestructorsMakeEachOnce) {
    startLog();
    world.startUp();
    destroyed.clear();
    auto* tail = new Link;
    auto* middle = new Link(tail->getId());
    new Link(middle->getId(), true);
    world.scheduleDeletion(tail);
    world.shutDown();

    EXPECT_EQ(destroyed.size(), 4u) << "three links and the one made at shutdown";
    std::vector<int> sorted = destroyed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each once";
    EXPECT_EQ(world.copyObjects().getCount(), 0);
    EXPECT_FALSE(world.isStarted());
}

TEST_F(ObjectLifetimeTest, IdsAreNeverReusedAndFindOnlyLiveObjects) {
    startLog();
    std::map<int, Object*> live;
    std::vector<int> gone;
    int lastId = -1;
    // Rounds of filling the world and emptying half of it: thousands of ids.
    for (int round = 0; round < 6; ++round) {
        while (world.copyObjects().getCount() < MAX_OBJECTS) {
            Object* made = new Recorder;
            ASSERT_GT(made->getId(), lastId);
            lastId = made->getId();
            live[lastId] = made;
        }
        for (auto it = live.begin(); it != live.end();) {
            if (it->first % 2 == round % 2) {
                ASSERT_EQ(world.scheduleDeletion(it->first), 0);
                gone.push_back(it->first);
                it = live.erase(it);
            } else {
                ++it;
            }
        }
        world.update();
    }
    ASSERT_GT(lastId, 3000);
    for (const auto& [id, object] : live) {
        ASSERT_EQ(world.objectWithId(id), object) << id;
    }
    for (const int id : gone) {
        ASSERT_EQ(world.objectWithId(id), nullptr) << id;
    }
    EXPECT_EQ(world.objectWithId(-1), nullptr);
    EXPECT_EQ(world.objectWithId(lastId + 1), nullptr);

    // Scheduling by an id that is gone is refused, and touches nobody.
    const int count = world.copyObjects().getCount();
    EXPECT_EQ(world.scheduleDeletion(gone.front()), -1);
    world.update();
    EXPECT_EQ(world.copyObjects().getCount(), count);
    EXPECT_EQ(logLinesWith("WorldManager::scheduleDeletion(): No object with id=" +
                           std::to_string(gone.front()) + " in the world, not scheduled")
                  .size(),
              1u);
}

// Remembers whether it was destroyed, for an object the world refused.
class Watched : public Recorder {
public:
    explicit Watched(bool& destroyedFlag) : flag(destroyedFlag) {}
    ~Watched() override { flag = true; }

private:
    bool& flag;
};

TEST_F(ObjectLifetimeTest, AFullWorldRefusesANewObjectAloudAndTheEngineDeletesItAtTheEndOfThePass) {
    EngineReset::freshHeadlessEngine(recorder);
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    std::vector<Recorder*> inWorld;
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        inWorld.push_back(new Recorder);
    }
    // Made by a step handler, as a game would: it lives out the pass.
    bool leftOutDestroyed = false;
    Watched* leftOut = nullptr;
    inWorld.front()->onEvent = [&](const Event& event) {
        if (event.as<EventStep>() != nullptr && leftOut == nullptr) {
            leftOut = new Watched(leftOutDestroyed);
            EXPECT_EQ(world.scheduleDeletion(leftOut), -1);
            EXPECT_EQ(world.objectWithId(leftOut->getId()), nullptr);
        }
    };
    game.runPass();
    ASSERT_NE(leftOut, nullptr);
    EXPECT_TRUE(leftOutDestroyed);
    EXPECT_EQ(logLinesWith("WorldManager::addObject(): World full (1000 objects), object id=" +
                           std::to_string(MAX_OBJECTS) + " left out")
                  .size(),
              1u);
    EXPECT_EQ(world.copyObjects().getCount(), MAX_OBJECTS);

    // Some of the world's objects are scheduled when it shuts down: each is
    // deleted once (the sanitizers catch a second delete).
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(world.scheduleDeletion(inWorld[static_cast<std::size_t>(i * 7)]), 0);
    }
    game.shutDown();
    EXPECT_EQ(world.copyObjects().getCount(), 0);
    world.update(); // nothing scheduled is left to delete
}

} // namespace
} // namespace lx::test
