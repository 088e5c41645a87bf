#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

class InputManagerTest : public EngineTest {};

TEST_F(InputManagerTest, WithoutWindowStartUpFailsAndPollingDoesNothing) {
    startLog();
    auto* object = new Recorder();
    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.startUp(), -1);
    EXPECT_FALSE(input.isStarted());
    input.pollInput();
    input.shutDown();
    EXPECT_TRUE(object->received.empty());
    EXPECT_THAT(logMessages(),
                ElementsAre("LogManager started", "InputManager::startUp()",
                            "InputManager::startUp(): No window created.", "InputManager::shutDown()"));
}

TEST_F(InputManagerTest, DeliverReachesEveryObjectPresentWhenDeliveryStarts) {
    auto* first = new Recorder(1);
    auto* second = new Recorder(0);
    Recorder* bornDuringDelivery = nullptr;
    first->onEvent = [&](const Event&) {
        if (bornDuringDelivery == nullptr) {
            bornDuringDelivery = new Recorder();
        }
    };
    InputManager::deliver(EventKeyboard(A, KEY_PRESSED));
    EXPECT_THAT(first->received, ElementsAre(KEYBOARD_EVENT));
    EXPECT_THAT(second->received, ElementsAre(KEYBOARD_EVENT));
    ASSERT_NE(bornDuringDelivery, nullptr);
    EXPECT_TRUE(bornDuringDelivery->received.empty());
}

} // namespace
} // namespace lx::test
