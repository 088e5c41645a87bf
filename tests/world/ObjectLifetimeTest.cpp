#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/EngineReset.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <memory>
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

TEST_F(ObjectLifetimeTest, AFullWorldRefusesANewObjectAloudAndShutdownDeletesEveryObjectOnce) {
    startLog();
    world.startUp();
    std::vector<Recorder*> inWorld;
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        inWorld.push_back(new Recorder);
    }
    // Refused, so never the world's: the test keeps and deletes it.
    const std::unique_ptr<Recorder> leftOut = std::make_unique<Recorder>();
    EXPECT_FALSE(world.copyObjects().contains(leftOut.get()));
    EXPECT_EQ(
        logLinesWith("WorldManager::addObject(): World full (1000 objects), object id=1000 left out").size(),
        1u);
    EXPECT_EQ(world.scheduleDeletion(leftOut.get()), -1);

    const EventStep step(0);
    world.sendEvent(&step);
    EXPECT_TRUE(leftOut->received.empty());

    // Some of the world's objects are scheduled when it shuts down: each is
    // deleted once (the sanitizers catch a second delete).
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(world.scheduleDeletion(inWorld[static_cast<std::size_t>(i * 7)]), 0);
    }
    world.shutDown();
    EXPECT_EQ(world.copyObjects().getCount(), 0);
    EXPECT_EQ(logLinesWith("WorldManager::shutDown(): Need to clear 1000 items.").size(), 1u);
    world.update(); // nothing scheduled is left to delete
}

} // namespace
} // namespace lx::test
