#include "window/InputRecorder.h"
#include "window/WindowTest.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>

#include <gmock/gmock.h>

#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class InputWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        openWindow();
        ASSERT_EQ(InputManager::getInstance().startUp(), 0);
        recorder = new InputRecorder();
    }

    // Gives the window the keyboard focus and types through the X server's
    // test extension, as a real keyboard would.
    bool typeKeys(const std::string& keys) const {
        return runCommand("xdotool windowfocus --sync " + windowIdText() + " " + keys);
    }

    bool keysArrived(std::size_t count) const {
        return pollInputUntil([&] { return recorder->keys.size() >= count; });
    }

    InputRecorder* recorder = nullptr;
};

TEST_F(InputWindowTest, KeysArriveAsPressThenReleaseWithEngineCodes) {
    struct Case {
        const char* xName;
        Key expected;
    };
    const std::vector<Case> cases = {
        {"Left", LEFT_ARROW}, {"a", A},
        {"7", NUM7},          {"bracketleft", LEFT_BRACKET},
        {"grave", GRAVE},     {"apostrophe", APOSTROPHE},
        {"Prior", NO_KEY},    {"KP_Add", NO_KEY},
    };
    std::string names;
    std::vector<KeyRecord> expected;
    for (const Case& c : cases) {
        names += std::string(" ") + c.xName;
        expected.push_back({c.expected, KEY_PRESSED});
        expected.push_back({c.expected, KEY_RELEASED});
    }
    ASSERT_TRUE(typeKeys("key" + names));
    EXPECT_TRUE(keysArrived(expected.size()));
    EXPECT_THAT(recorder->keys, ElementsAreArray(expected));
}

TEST_F(InputWindowTest, HeldKeyGivesOnePressAndOneRelease) {
    // Held for longer than the server's auto-repeat delay.
    ASSERT_TRUE(typeKeys("keydown e sleep 1 keyup e"));
    EXPECT_TRUE(keysArrived(2));
    EXPECT_THAT(recorder->keys, ElementsAre(KeyRecord{E, KEY_PRESSED}, KeyRecord{E, KEY_RELEASED}));
}

TEST_F(InputWindowTest, FullScreenKeyReachesNoObjectPressedOrReleased) {
    const auto fullScreen = [] { return DisplayManager::getInstance().isFullScreen(); };
    // Released only once the window has gone full screen, to the window that
    // replaced the one that saw the press.
    ASSERT_TRUE(typeKeys("keydown F11"));
    ASSERT_TRUE(pollInputUntil(fullScreen));
    ASSERT_TRUE(typeKeys("keyup F11 key e"));
    EXPECT_TRUE(keysArrived(2));
    EXPECT_THAT(recorder->keys, ElementsAre(KeyRecord{E, KEY_PRESSED}, KeyRecord{E, KEY_RELEASED}));
    DisplayManager::getInstance().setFullScreen(false);
}

TEST_F(InputWindowTest, MouseMovesAndClicksArriveInCells) {
    const std::string id = windowIdText();
    // Away first, so that the move to (122, 48) is a move even when the
    // pointer was left there.
    ASSERT_TRUE(runCommand("xdotool mousemove --window " + id + " 5 5 mousemove --window " + id + " 122 48"));
    const float cellX = 122.0f / (1024.0f / 84.0f);
    const auto atTarget = [&](const MouseRecord& m) { return m.position == Vector(cellX, 2.0f); };
    EXPECT_TRUE(pollInputUntil([&] { return !recorder->mouse.empty() && atTarget(recorder->mouse.back()); }));
    ASSERT_FALSE(recorder->mouse.empty());
    EXPECT_EQ(recorder->mouse.back().action, MOUSE_MOVED);
    EXPECT_EQ(recorder->mouse.back().button, NO_BUTTON);
    EXPECT_NEAR(recorder->mouse.back().position.x, 10.0078f, 1e-4f);
    EXPECT_FLOAT_EQ(recorder->mouse.back().position.y, 2.0f);

    recorder->mouse.clear();
    // Left, right, middle and the first extra button; releases are ignored.
    ASSERT_TRUE(runCommand("xdotool click 1 click 3 click 2 click 8"));
    EXPECT_TRUE(pollInputUntil([&] { return recorder->mouse.size() >= 4; }));
    const Vector at(cellX, 2.0f);
    EXPECT_THAT(recorder->mouse, ElementsAre(MouseRecord{MOUSE_CLICKED, LEFT_BUTTON, at},
                                             MouseRecord{MOUSE_CLICKED, RIGHT_BUTTON, at},
                                             MouseRecord{MOUSE_CLICKED, MIDDLE_BUTTON, at},
                                             MouseRecord{MOUSE_CLICKED, NO_BUTTON, at}));
}

} // namespace
} // namespace lx::test
