// The title menu's demo in the real window: it starts after the menu's wait,
// shows its line, and a key typed into the window ends it and does nothing
// else.
#include "MainMenu.h"
#include "TitleBanner.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/WorldManager.h>

namespace lx::test {
namespace {

class DemoWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startProgramInWindow();
    }

    static int countOf(const std::string& typeName) {
        int count = 0;
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            count += objects.at(i)->getType() == typeName ? 1 : 0;
        }
        return count;
    }
    static MainMenu* menu() {
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            if (objects.at(i)->getType() == "MainMenu") {
                return static_cast<MainMenu*>(objects.at(i));
            }
        }
        return nullptr;
    }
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

    bool typeKey(const std::string& name) const {
        return runCommand("xdotool windowfocus --sync " + windowIdText() + " key " + name);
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
    EXPECT_EQ(countOf("Tetronimo"), 1);
    EXPECT_GT(inkOfTheDemoLine(), 0) << "the DEMO line is on the screen";

    // Enter typed into the window ends the demo and starts no game.
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return !demoShowing(); }), 1);
    game.runPasses(2);
    EXPECT_EQ(countOf("Tetronimo"), 0);
    EXPECT_FALSE(menu()->getTitleTumbra()->isHidden());
    EXPECT_EQ(inkOfTheDemoLine(), 0);

    // The menu hears the next one.
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return countOf("Tetronimo") == 1; }), 1);
}

} // namespace
} // namespace lx::test
