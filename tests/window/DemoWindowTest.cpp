// The title menu's demo in the real window: it starts after the menu's wait,
// shows its line, and a key typed into the window ends it and does nothing
// else.
#include "screens/MainMenu.h"
#include "screens/TitleBanner.h"
#include "support/Bot.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>

namespace lx::test {
namespace {

class DemoWindowTest : public ProgramWindowTest {
protected:
    static int pieces() { return GameObjects::find().pieces; }
    static MainMenu* menu() { return GameObjects::find().menu; }
    static bool demoShowing() { return menu() != nullptr && menu()->getDemo() != nullptr; }

    // The painted pixels of the "DEMO" line's cells on the bottom row, as the
    // screen shows them.
    static int inkOfTheDemoLine() {
        const DisplayManager& display = DisplayManager::getInstance();
        const float width = display.charWidth();
        const float height = display.charHeight();
        const PixelRect cells{40 * width, 31 * height, 44 * width, 32 * height};
        return inkIn(inside(frameOnScreen(), cells), sf::Color::White).pixels;
    }
};

TEST_F(DemoWindowTest, TheMenuPlaysTheDemoAfterItsWaitAndAKeyTypedIntoTheWindowEndsIt) {
    GameManager& game = GameManager::getInstance();
    EXPECT_EQ(inkOfTheDemoLine(), 0);
    // Counted passes, not time: no need to wait thirty seconds here.
    for (int pass = 0; pass < MainMenu::passesBeforeDemo() && !demoShowing(); ++pass) {
        game.runPasses(1);
    }
    ASSERT_TRUE(demoShowing());
    game.runPasses(60);
    EXPECT_EQ(pieces(), 1);
    EXPECT_GT(inkOfTheDemoLine(), 0) << "the DEMO line is on the screen";

    // Enter typed into the window ends the demo and starts no game.
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return !demoShowing(); }), 1);
    game.runPasses(2);
    EXPECT_EQ(pieces(), 0);
    EXPECT_FALSE(menu()->getTitleTumbra()->isHidden());
    EXPECT_EQ(inkOfTheDemoLine(), 0);

    // The menu hears the next one.
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return pieces() == 1; }), 1);
}

} // namespace
} // namespace lx::test
