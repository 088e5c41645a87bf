/*
 * Checks how the InputManager passes input on to the objects of the world and remembers which keys
 * are held. Most tests feed events in through the static deliver(), then look at what Recorder
 * objects received and at what isKeyDown() answers. The held keys live in the one shared manager,
 * so they last from one delivery to the next until a release, a loss of focus or an engine reset
 * clears them.
 */
#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/input/InputManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

class InputManagerTest : public EngineTest {};

// The log must be started first, or its messages could not be compared. The exact list also shows
// that pollInput() logs nothing without a window, while shutDown() still logs after the failed
// start.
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
    // The handler runs in the middle of the delivery and adds an object to the world. The null
    // check keeps it to one new object, which must not receive the event that was already under
    // way.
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

TEST_F(InputManagerTest, KeyStateFollowsTheDeliveredPressesAndReleases) {
    const InputManager& input = InputManager::getInstance();
    InputManager::deliver(EventKeyboard(LEFT_ARROW, KEY_PRESSED));
    InputManager::deliver(EventKeyboard(DOWN_ARROW, KEY_PRESSED));
    // NO_KEY can be delivered like a key but must never count as held, so the state has to leave
    // it out.
    InputManager::deliver(EventKeyboard(NO_KEY, KEY_PRESSED));
    EXPECT_TRUE(input.isKeyDown(LEFT_ARROW));
    EXPECT_TRUE(input.isKeyDown(DOWN_ARROW));
    EXPECT_FALSE(input.isKeyDown(RIGHT_ARROW));
    EXPECT_FALSE(input.isKeyDown(NO_KEY));
    InputManager::deliver(EventKeyboard(LEFT_ARROW, KEY_RELEASED));
    EXPECT_FALSE(input.isKeyDown(LEFT_ARROW));
    EXPECT_TRUE(input.isKeyDown(DOWN_ARROW));
}

// Keys released in another window are never reported: the loss of focus
// releases them, each by an event of its own, before the loss is announced.
TEST_F(InputManagerTest, FocusLossReleasesEveryHeldKeyThenAnnouncesItself) {
    auto* object = new Recorder();
    std::vector<std::string> seen;
    object->onEvent = [&](const Event& event) {
        if (const auto* key = event.as<EventKeyboard>()) {
            seen.push_back(std::to_string(key->getKey()) +
                           (key->getKeyboardAction() == KEY_PRESSED ? " pressed" : " released"));
        } else if (const auto* focus = event.as<EventFocus>()) {
            seen.push_back(focus->isLost() ? "focus lost" : "focus gained");
        }
    };
    InputManager::deliver(EventKeyboard(A, KEY_PRESSED));
    InputManager::deliver(EventKeyboard(DOWN_ARROW, KEY_PRESSED));
    InputManager::deliver(EventKeyboard(B, KEY_PRESSED));
    InputManager::deliver(EventKeyboard(B, KEY_RELEASED));
    // Forgets the presses and the release of B, so that the list holds only what the two focus
    // events bring about.
    seen.clear();
    InputManager::deliver(EventFocus(false));
    InputManager::deliver(EventFocus(true));
    // Only A (7) and DOWN_ARROW (34) are still held; B was let go before and must not be released
    // twice.
    EXPECT_THAT(seen, ElementsAre("7 released", "34 released", "focus lost", "focus gained"));
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(A));
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(DOWN_ARROW));
    EXPECT_EQ(object->count(FOCUS_EVENT), 2);
}

// A key left held must not leak through a reset, or one test's presses would show up in the next.
TEST_F(InputManagerTest, FreshEngineHoldsNoKey) {
    InputManager::deliver(EventKeyboard(Z, KEY_PRESSED));
    EngineReset::freshEngine();
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(Z));
}

} // namespace
} // namespace lx::test
