#include "program/Program.h"
#include "window/WindowTest.h"

#include "display/WindowAccess.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>

#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/FrameRecorder.h>
#include <lumivex/testing/PerCellReference.h>
#include <lumivex/testing/Presentation.h>

#include <SFML/Graphics/RenderWindow.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lx::test {
namespace {

using std::chrono::steady_clock;

// Run on both paths: frames drawn and shown where they changed, and drawn and
// shown whole, as where the graphics driver cannot show a part of the window.
class FrameSkipWindowTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    static DisplayManager& display() { return DisplayManager::getInstance(); }

    // The window's pixels as the X server shows them, once they equal
    // `expected` or after a short while: the picture reaches the screen a
    // little after the swap.
    static sf::Image screenShowing(const sf::Image& expected) {
        sf::Image shown = frameOnScreen();
        for (int attempt = 0; attempt < 50 && differenceOf(shown, expected).pixels != 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            shown = frameOnScreen();
        }
        return shown;
    }
};

// One pass's drawing: a score line, a well with a piece and its ghost, and a
// tile that changes colour and moves; or else a screen full of every kind of
// cell.
struct Scene {
    const char* what;
    Color tileColor = RED;
    float tileX = 44;
    // Bold 'W' and 'M' reach a few pixels past their cells, here into empty
    // ones, and a half-cell '@' lies over two.
    bool overhangingGlyphs = false;
    bool wholeScreen = false;
    // Draws exactly what the pass before drew.
    bool sameAsBefore = false;
    // A line of text at the top, drawn or not.
    bool banner = false;
};

void drawScene(DisplayManager& display, const Scene& scene) {
    if (scene.wholeScreen) {
        drawEveryKindOfCell(display);
        return;
    }
    display.drawString({2, 2}, "Score 0001200", ALIGN_LEFT, WHITE);
    for (int y = 5; y < 26; ++y) {
        display.drawCh({30, static_cast<float>(y)}, '|', GRAY);
        display.drawCh({51, static_cast<float>(y)}, '|', GRAY);
    }
    for (const float x : {40.0f, 42.0f}) {
        display.drawString({x, 10}, "[]", ALIGN_LEFT, CYAN);
        display.drawString({x, 24}, "[]", ALIGN_LEFT, FADED_CYAN);
    }
    display.drawCh({scene.tileX, 12}, 'X', scene.tileColor);
    if (scene.banner) {
        display.drawString({42, 0}, "PRESS ENTER TO START", ALIGN_CENTER, YELLOW);
    }
    if (scene.overhangingGlyphs) {
        display.drawCh({60, 8}, 'W', YELLOW);
        display.drawCh({62, 8}, 'M', ORANGE);
        display.drawCh({64.5f, 8}, '@', FADED_MAGENTA);
    }
}

TEST_P(FrameSkipWindowTest, ScreenHasTheCellByCellPixelsAfterEveryPassPaintedOrSkipped) {
    const std::vector<Scene> passes = {
        {"first frame"},
        {"unchanged", RED, 44, false, false, true},
        {"one cell changes colour", GREEN},
        {"a character moves", GREEN, 45},
        {"glyphs with overhang appear", GREEN, 45, true},
        {"the glyphs go", GREEN, 45},
        {"unchanged again", GREEN, 45, false, false, true},
        {"a banner appears", GREEN, 45, false, false, false, true},
        {"the banner goes", GREEN, 45},
        {"the banner comes back", GREEN, 45, false, false, false, true},
        {"the whole screen changes", GREEN, 45, false, true},
        {"the whole screen unchanged", GREEN, 45, false, true, true},
        {"back from the whole screen", GREEN, 44},
    };
    const bool partial = GetParam();
    setPartialPresentation(partial);
    openWindow();
    // A first swap leaves a cleared back buffer to draw the references on.
    ASSERT_EQ(display().swapBuffers(), 0);

    setPerCellReference(true);
    std::vector<sf::Image> references;
    for (const Scene& scene : passes) {
        drawScene(display(), scene);
        references.push_back(frameBeingDrawn());
        ASSERT_EQ(display().swapBuffers(), 0);
    }

    setPerCellReference(false);
    FrameRecorder::attach(&recorder);
    auto lastPainted = steady_clock::now();
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        const Scene& scene = passes[pass];
        SCOPED_TRACE(scene.what);
        const long paintedBefore = display().getFramesPainted();
        drawScene(display(), scene);
        const std::vector<DrawnCell> drawn = recorder.currentFrame();
        ASSERT_EQ(display().swapBuffers(), 0);
        const bool painted = display().getFramesPainted() > paintedBefore;
        const auto now = steady_clock::now();
        if (!scene.sameAsBefore) {
            EXPECT_TRUE(painted);
        } else if (now - lastPainted < std::chrono::milliseconds(400)) {
            // Later than that, the window may be repainted anyway.
            EXPECT_FALSE(painted);
        }
        if (painted) {
            lastPainted = now;
        }
        EXPECT_EQ(recorder.framesShown(), static_cast<int>(pass) + 1);
        EXPECT_EQ(recorder.lastFrame(), drawn);

        const PixelDifference difference = differenceOf(screenShowing(references[pass]), references[pass]);
        EXPECT_EQ(difference.pixels, 0)
            << "largest channel difference " << difference.largest << ", first at " << difference.first;
    }
    EXPECT_GT(inkIn(references[passes.size() - 2], sf::Color::White).pixels, 100000)
        << "the whole screen drew next to nothing";
    const PresentationCounts counts = presentationCounts();
    if (partial && counts.partialAvailable) {
        // The seven passes that change a few cells.
        EXPECT_EQ(counts.partialFrames, 7) << "frames that changed in a few cells were drawn whole";
        if (counts.areaMemoryAvailable) {
            // The banner comes back as it was, and the one-cell tile's area
            // with it.
            EXPECT_GE(counts.areasFromMemory, 1) << "an area drawn before was drawn again";
        }
    } else {
        EXPECT_EQ(counts.partialFrames, 0);
        EXPECT_EQ(counts.areasFromMemory, 0);
    }
}

// The real game, a few hundred passes of a game played with keys: whatever
// was drawn and shown only where it changed, the window ends up showing the
// last frame exactly as drawing it whole shows it.
TEST_F(FrameSkipWindowTest, AGameShownWhereItChangedEndsWithTheWholeFrameOnScreen) {
    startProgramInWindow();
    FrameRecorder::attach(&recorder);
    const auto tap = [](Key key) {
        InputManager::deliver(EventKeyboard(key, KEY_PRESSED));
        InputManager::deliver(EventKeyboard(key, KEY_RELEASED));
    };
    GameManager& game = GameManager::getInstance();
    game.runPasses(20);
    tap(ENTER);
    const std::vector<Key> keys = {LEFT_ARROW, LEFT_ARROW, E,        RIGHT_ARROW,
                                   Q,          DOWN_ARROW, UP_ARROW, RIGHT_ARROW};
    // In the window as it opens, then in a wider one with bars at its sides.
    for (const auto& [width, height] : {std::pair(1024u, 768u), std::pair(1280u, 720u)}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(runCommand("xdotool windowmove --sync " + windowIdText() + " 0 0 windowsize " +
                               windowIdText() + " " + std::to_string(width) + " " + std::to_string(height)));
        ASSERT_TRUE(pollInputUntil(
            [size = sf::Vector2u(width, height)] { return detail::displayWindow()->getSize() == size; }));
        setPerCellReference(false);
        const long partialBefore = presentationCounts().partialFrames;
        for (int pass = 0; pass < 240; ++pass) {
            if (pass % 6 == 0) {
                tap(keys[static_cast<std::size_t>(pass / 6) % keys.size()]);
            }
            game.runPasses(1);
        }
        const PresentationCounts counts = presentationCounts();
        if (counts.partialAvailable) {
            EXPECT_GT(counts.partialFrames - partialBefore, 20) << "the game's frames were drawn whole";
        }
        const sf::Image shown = frameOnScreen();
        const std::vector<DrawnCell> lastFrame = recorder.lastFrame();
        ASSERT_FALSE(lastFrame.empty());

        setPerCellReference(true);
        for (const DrawnCell& cell : lastFrame) {
            display().drawCh(cell.position, cell.ch, cell.color);
        }
        const PixelDifference difference = differenceOf(shown, frameBeingDrawn());
        EXPECT_EQ(difference.pixels, 0)
            << "largest channel difference " << difference.largest << ", first at " << difference.first;
        // The frame drawn for the reference is not shown.
        display().swapBuffers();
    }
    stopTumbra();
}

INSTANTIATE_TEST_SUITE_P(BothPaths, FrameSkipWindowTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& path) {
                             return path.param ? "ShownWhereChanged" : "ShownWhole";
                         });

} // namespace
} // namespace lx::test
