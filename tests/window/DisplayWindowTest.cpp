/*
 * Checks what the display paints by reading pixels back, both from the frame still being drawn and
 * from the screen. A typical test opens the window, draws characters, measures their ink in a
 * given colour and compares it with the cell geometry; swapBuffers then shows the frame and clears
 * the next one, so the unshown frame has to be read before the swap. Changes that pass through the
 * X server, such as resizes, titles and mapping, arrive late and are awaited by polling input.
 */
#include "window/WindowTest.h"

#include "display/WindowAccess.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/PerCellReference.h>
#include <lumivex/testing/Presentation.h>

#include <SFML/Graphics/RenderWindow.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {
namespace {

class DisplayWindowTest : public WindowTest {
protected:
    static DisplayManager& display() { return DisplayManager::getInstance(); }

    static sf::Vector2u windowSize() { return detail::displayWindow()->getSize(); }

    // Resizes the window as a user dragging its frame would, and waits for
    // the display to hear of it. The window goes to the screen's corner
    // first, so that all of it can be read back.
    static bool resizeWindowTo(unsigned int width, unsigned int height) {
        // False when xdotool fails or when the new size is not seen in time, so callers assert on
        // it before they measure anything.
        const sf::Vector2u wanted(width, height);
        return runCommand("xdotool windowmove --sync " + windowIdText() + " 0 0 windowsize " +
                          windowIdText() + " " + std::to_string(width) + " " + std::to_string(height)) &&
               pollInputUntil([wanted] { return windowSize() == wanted; });
    }

    // A white '#' in every cell, shown; then what the screen shows once the
    // frame has reached it.
    static sf::Image showCellsEverywhere() {
        for (int y = 0; y < display().getVerticalChars(); ++y) {
            for (int x = 0; x < display().getHorizontalChars(); ++x) {
                display().drawCh({static_cast<float>(x), static_cast<float>(y)}, '#', WHITE);
            }
        }
        EXPECT_EQ(display().swapBuffers(), 0);
        sf::Image shown = frameOnScreen();
        // The screen may still show an older frame right after the swap. With 84 x 32 = 2688
        // cells, 100000 pixels is about 37 for each cell, far more than a partly drawn frame of a
        // few rows. If the wait runs out, the last image read is returned and the caller's
        // expectations judge it.
        pollInputUntil([&shown] {
            shown = frameOnScreen();
            return inkIn(shown, sf::Color::White).pixels > 100000;
        });
        return shown;
    }
};

// Where the 4:3 picture lies in a window of another shape.
struct PictureArea {
    // In window pixels, with `right` and `bottom` being the near edge plus the picture's size: 960
    // x 720 placed at 160, 0 gives 1120 and 720. `scale` is relative to a 1024 x 768 picture, here
    // 0.9375.
    int left, top, right, bottom;
    double scale;
};

// The ink of a '#' in every cell reaches from the first column to the last
// and from the top row to the bottom one, and never onto the bars.
void expectInkFills(const sf::Image& shown, const PictureArea& picture) {
    const Ink ink = inkIn(shown, sf::Color::White);
    const double cellWidth = 1024.0 / 84.0 * picture.scale;
    const double cellHeight = 24.0 * picture.scale;
    EXPECT_GE(ink.left, picture.left) << "ink on the left bar";
    EXPECT_LE(ink.right, picture.right) << "ink on the right bar";
    EXPECT_GE(ink.top, picture.top) << "ink on the top bar";
    EXPECT_LE(ink.bottom, picture.bottom) << "ink on the bottom bar";
    // At scale 0.9375 a cell is 11.43 x 22.5 pixels. For a picture from 160 to 1120 the ink must
    // then start before 171 and reach past 1120 - 22 = 1098, as two cells of slack are left on the
    // right and one on the other sides.
    EXPECT_LT(ink.left, picture.left + static_cast<int>(cellWidth))
        << "the first column is not at the picture's edge";
    EXPECT_GT(ink.right, picture.right - static_cast<int>(2 * cellWidth)) << "the last column falls short";
    EXPECT_LT(ink.top, picture.top + static_cast<int>(cellHeight))
        << "the top row is not at the picture's edge";
    EXPECT_GT(ink.bottom, picture.bottom - static_cast<int>(cellHeight)) << "the bottom row falls short";
}

// Asks the X server over a connection of its own, so the answer is what other clients see and not
// what the display remembers. It is empty when there is no connection or no name.
std::string windowTitle(unsigned long id) {
    std::string title;
    ::Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return title;
    }
    char* name = nullptr;
    if (XFetchName(connection, id, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    XCloseDisplay(connection);
    return title;
}

// WM_CLASS as "instance/class".
std::string windowClass(unsigned long id) {
    std::string both;
    ::Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return both;
    }
    XClassHint hint{};
    if (XGetClassHint(connection, id, &hint) != 0) {
        // Xlib allocates the two strings separately and leaves them to the caller, so they are
        // copied into `both` before each is freed.
        both = std::string(hint.res_name != nullptr ? hint.res_name : "") + "/" +
               (hint.res_class != nullptr ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(connection);
    return both;
}

TEST_F(DisplayWindowTest, CharactersAppearInTheirOwnCellInTheirColours) {
    struct Case {
        const char* what;
        Vector cell;
        char ch;
        Color color;
        sf::Color expected;
    };
    // The corner cells 0, 0 and 83, 31 would show a wrong grid size or offset, and column 20.5
    // shows that positions are not rounded to whole cells. Half of 255 over black is 127.5, hence
    // the 128 of the faded case.
    const std::vector<Case> cases = {
        {"top-left cell", {0, 0}, '#', ORANGE, {255, 165, 0}},
        {"inner cell", {10, 5}, 'W', RED, {255, 0, 0}},
        {"bottom-right cell", {83, 31}, 'M', CYAN, {0, 255, 255}},
        {"half a cell across", {20.5f, 7}, 'H', GREEN, {0, 255, 0}},
        {"faded colour, half opacity over the black cell", {40, 16}, '@', FADED_MAGENTA, {128, 0, 128}},
        {"default colour", {60, 20}, 'X', COLOR_NONE, {255, 255, 255}},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(display().drawCh(c.cell, c.ch, c.color), 0);
        const Ink ink = inkIn(frameBeingDrawn(), c.expected);
        const PixelRect cell = backgroundCellOf(c.cell.x, c.cell.y);
        EXPECT_GT(ink.pixels, 30);
        // The glyph sits on its background cell; the bold face may reach a
        // pixel above it and a few pixels past its right edge.
        EXPECT_GE(ink.left, std::floor(cell.left));
        EXPECT_LE(ink.right, std::ceil(cell.right) + 3);
        EXPECT_GE(ink.top, std::floor(cell.top) - 1);
        EXPECT_LE(ink.bottom, std::ceil(cell.bottom));
        EXPECT_TRUE(ink.allShadesOf);
        // Smoothed glyph edges are darker than the colour itself, so the brightest pixel is the
        // one compared.
        EXPECT_NEAR(ink.brightest.r, c.expected.r, 2);
        EXPECT_NEAR(ink.brightest.g, c.expected.g, 2);
        EXPECT_NEAR(ink.brightest.b, c.expected.b, 2);
        // Clears the frame, so that the next case measures its own glyph alone.
        ASSERT_EQ(display().swapBuffers(), 0);
    }
}

TEST_F(DisplayWindowTest, ColourOutOfRangeDrawsInThePreviousCharactersColour) {
    openWindow();
    display().drawCh({5, 5}, 'A', GREEN);
    // The swap removes the 'A' from the frame, so green ink found later can only come from the
    // 'B'. The remembered colour has to survive the swap.
    display().swapBuffers();
    display().drawCh({30, 10}, 'B', static_cast<Color>(25));
    const Ink ink = inkIn(frameBeingDrawn(), sf::Color::Green);
    EXPECT_GT(ink.pixels, 30);
    EXPECT_TRUE(ink.allShadesOf);
    EXPECT_EQ(ink.brightest, sf::Color::Green);
}

TEST_F(DisplayWindowTest, LaterCharacterWipesTheCellItIsDrawnIn) {
    openWindow();
    const Vector cell{20, 10};
    const PixelRect background = backgroundCellOf(cell.x, cell.y);
    display().drawCh(cell, '#', WHITE);
    ASSERT_GT(inkIn(inside(frameBeingDrawn(), background), sf::Color::White).pixels, 30);

    // A '.' covers little of what a '#' covers, so without the wipe white pixels would remain
    // around it. Only the inside of the cell is examined, because a glyph may reach slightly past
    // its background.
    display().drawCh(cell, '.', RED);
    const Ink left = inkIn(inside(frameBeingDrawn(), background), sf::Color::Red);
    EXPECT_GT(left.pixels, 0);
    EXPECT_TRUE(left.allShadesOf) << "something of the white '#' is left under the red '.'";
}

TEST_F(DisplayWindowTest, SwapBuffersShowsTheFrameAndClearsTheNext) {
    openWindow();
    display().drawCh({30, 12}, 'W', YELLOW);
    display().drawCh({31, 12}, 'M', YELLOW);
    const Ink drawn = inkIn(frameBeingDrawn(), sf::Color::Yellow);
    ASSERT_GT(drawn.pixels, 60);

    ASSERT_EQ(display().swapBuffers(), 0);
    Ink shown = inkIn(frameOnScreen(), sf::Color::Yellow);
    // The screen can lag behind the swap, so it is read again until the ink matches. The limit of
    // 50 turns a frame that never arrives into a failed expectation instead of an endless loop.
    for (int attempt = 0; attempt < 50 && shown.pixels != drawn.pixels; ++attempt) {
        shown = inkIn(frameOnScreen(), sf::Color::Yellow);
    }
    EXPECT_EQ(shown.pixels, drawn.pixels);
    EXPECT_EQ(shown.left, drawn.left);
    EXPECT_EQ(shown.top, drawn.top);
    EXPECT_EQ(shown.right, drawn.right);
    EXPECT_EQ(shown.bottom, drawn.bottom);
    EXPECT_EQ(inkIn(frameBeingDrawn(), sf::Color::Yellow).pixels, 0) << "the next frame was not cleared";
}

TEST_F(DisplayWindowTest, WindowIs1024By768TitledLumivexAndOpensOnce) {
    openWindow();
    const sf::RenderWindow* window = detail::displayWindow();
    EXPECT_EQ(window->getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(windowTitle(windowId()), "Lumivex");

    const unsigned long firstId = windowId();
    // A repeated start succeeds but must keep the same window object and the same X window; the
    // log lines below tell the two calls apart.
    EXPECT_EQ(display().startUp(), 0);
    EXPECT_EQ(detail::displayWindow(), window);
    EXPECT_EQ(windowId(), firstId);
    EXPECT_EQ(logLinesWith("DisplayManager::startUp(): Window created.").size(), 1u);
    EXPECT_EQ(logLinesWith("DisplayManager::startUp(): Window already created.").size(), 1u);
}

TEST_F(DisplayWindowTest, ATitleSetBeforeStartUpNamesTheWindowAndALaterOneRenamesIt) {
    display().setWindowTitle("Maze Chase");
    openWindow();
    EXPECT_EQ(windowTitle(windowId()), "Maze Chase");
    display().setWindowTitle("Maze Chase: paused");
    // The rename reaches the X server with the window's next request.
    EXPECT_TRUE(pollInputUntil([] { return windowTitle(windowId()) == "Maze Chase: paused"; }));
}

TEST_F(DisplayWindowTest, AGameNamesItsWindowsTitleAndClassBeforeStartUpAndKeepsThemInFullScreen) {
    display().setWindowName("Tumbra", "tumbra");
    openWindow();
    EXPECT_EQ(windowTitle(windowId()), "Tumbra");
    EXPECT_TRUE(pollInputUntil([] { return windowClass(windowId()) == "tumbra/tumbra"; }))
        << windowClass(windowId());
    // Full screen is a new X window.
    display().setFullScreen(true);
    // The id is looked up afresh in each of these checks, since one kept from before the switch
    // would name the old window.
    EXPECT_EQ(windowTitle(windowId()), "Tumbra");
    EXPECT_TRUE(pollInputUntil([] { return windowClass(windowId()) == "tumbra/tumbra"; }))
        << windowClass(windowId());
}

// Unmapped, as a minimised window or one on another desktop is, the window is
// neither drawn nor shown; mapped again, it is painted whole once.
TEST_F(DisplayWindowTest, AHiddenWindowPaintsNothingAndIsPaintedWholeWhenSeenAgain) {
    openWindow();
    int frame = 0;
    // A frame that differs from the last one.
    const auto swapAFrame = [&frame] {
        // Moves the '#' one column along at each call, wrapping from 79 to 0, so no two frames in
        // a row are alike and none can be skipped as unchanged.
        display().drawCh({static_cast<float>(frame % 80), 5}, '#', WHITE);
        ++frame;
        return display().swapBuffers();
    };
    const auto swapUntil = [&swapAFrame](bool seen) {
        // Swaps a frame at each poll and stops at the first one after which the display reports
        // the wanted state.
        return pollInputUntil([&swapAFrame, seen] {
            swapAFrame();
            return display().isWindowSeen() == seen;
        });
    };
    ASSERT_EQ(swapAFrame(), 0);
    ASSERT_TRUE(display().isWindowSeen());

    ASSERT_TRUE(runCommand("xdotool windowunmap --sync " + windowIdText()));
    ASSERT_TRUE(swapUntil(false)) << "the display never heard that the window went";
    // Taken only once the display knows it is hidden, because frames swapped before that may still
    // have been painted.
    const long painted = display().getFramesPainted();
    const PresentationCounts before = presentationCounts();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(swapAFrame(), 0);
    }
    EXPECT_EQ(display().getFramesPainted(), painted);
    EXPECT_EQ(presentationCounts().pixelsPresented, before.pixelsPresented);

    ASSERT_TRUE(runCommand("xdotool windowmap --sync " + windowIdText()));
    ASSERT_TRUE(swapUntil(true)) << "the display never heard that the window came back";
    // swapUntil stopped at the first swap that found the window seen, so that frame is the only
    // one painted since the count was taken.
    EXPECT_EQ(display().getFramesPainted(), painted + 1);
    EXPECT_EQ(presentationCounts().wholeFrames, before.wholeFrames + 1) << "painted whole";
    // What the frame drew reaches the screen.
    EXPECT_TRUE(pollInputUntil([] { return inkIn(frameOnScreen(), sf::Color::White).pixels > 0; }));
}

TEST_F(DisplayWindowTest, BatchedFrameHasTheSamePixelsAsDrawingCellByCell) {
    openWindow();
    setPerCellReference(true);
    drawEveryKindOfCell(display());
    const sf::Image reference = frameBeingDrawn();
    ASSERT_EQ(display().swapBuffers(), 0);

    setPerCellReference(false);
    drawEveryKindOfCell(display());
    const sf::Image batched = frameBeingDrawn();
    ASSERT_EQ(batched.getSize(), reference.getSize());
    // Two empty frames would match as well, so the reference must hold plenty of ink before the
    // comparison means anything.
    EXPECT_GT(inkIn(reference, sf::Color::White).pixels, 100000) << "the frame drew next to nothing";

    const PixelDifference difference = differenceOf(reference, batched);
    EXPECT_EQ(difference.pixels, 0) << "largest channel difference " << difference.largest << ", first at "
                                    << difference.first;
    ASSERT_EQ(display().swapBuffers(), 0);
}

TEST_F(DisplayWindowTest, PictureKeepsItsShapeCentredBetweenBlackBarsInAWiderWindow) {
    openWindow();
    showCellsEverywhere();
    // Counted after the first full frame. The same cells are drawn again after the resize, so the
    // count rises only if the new size forces a repaint.
    const long paintedBefore = display().getFramesPainted();

    // 1280 x 720 holds the picture at 960 x 720, with bars 160 pixels wide.
    ASSERT_TRUE(resizeWindowTo(1280, 720));
    const PictureArea picture{160, 0, 1120, 720, 720.0 / 768.0};
    const sf::Image shown = showCellsEverywhere();
    EXPECT_GT(display().getFramesPainted(), paintedBefore) << "the same frame was skipped after the resize";
    expectInkFills(shown, picture);

    // The mouse reports cells through the bars.
    struct Point {
        int x, y;
        float cellX, cellY;
    };
    const float cellWidth = static_cast<float>(picture.scale) * 1024.0f / 84.0f;
    const float cellHeight = static_cast<float>(picture.scale) * 24.0f;
    // Cells here are 960 / 84 = 11.43 pixels wide and 22.5 high. The middle point gives (640 -
    // 160) / 11.43 = 42 and 360 / 22.5 = 16; the window's corner lies on the bar and gives column
    // -14, so positions outside the picture are not clamped.
    for (const Point& p : std::vector<Point>{{160, 0, 0, 0},
                                             {1119, 719, 84.0f - 1.0f / cellWidth, 32.0f - 1.0f / cellHeight},
                                             {640, 360, 42, 16},
                                             {0, 0, -160.0f / cellWidth, 0}}) {
        const Vector cell = detail::windowPointToCell(p.x, p.y);
        EXPECT_NEAR(cell.x, p.cellX, 0.01) << "window point " << p.x << ", " << p.y;
        EXPECT_NEAR(cell.y, p.cellY, 0.01) << "window point " << p.x << ", " << p.y;
    }

    // Characters are drawn at the scaled size, and batched they still match
    // drawing cell by cell.
    setPerCellReference(true);
    drawEveryKindOfCell(display());
    const sf::Image reference = frameBeingDrawn();
    ASSERT_EQ(display().swapBuffers(), 0);
    setPerCellReference(false);
    drawEveryKindOfCell(display());
    const PixelDifference difference = differenceOf(reference, frameBeingDrawn());
    EXPECT_EQ(difference.pixels, 0) << "first at " << difference.first;
    ASSERT_EQ(display().swapBuffers(), 0);
}

TEST_F(DisplayWindowTest, FullScreenTakesTheDesktopAndGivesTheWindowItsSizeBack) {
    openWindow();
    // A size other than the initial 1024 x 768, so that getting it back proves it was remembered.
    ASSERT_TRUE(resizeWindowTo(800, 600));
    EXPECT_FALSE(display().isFullScreen());

    const sf::Vector2u desktop(sf::VideoMode::getDesktopMode().width, sf::VideoMode::getDesktopMode().height);
    ASSERT_TRUE(typeKey("F11"));
    ASSERT_TRUE(pollInputUntil([desktop] { return display().isFullScreen() && windowSize() == desktop; }))
        << "the window is " << windowSize().x << " x " << windowSize().y;
    // The picture fills the width and is centred between bars above and below.
    const double scale = std::min(desktop.x / 1024.0, desktop.y / 768.0);
    const auto width = static_cast<int>(1024 * scale);
    const auto height = static_cast<int>(768 * scale);
    const int left = (static_cast<int>(desktop.x) - width) / 2;
    const int top = (static_cast<int>(desktop.y) - height) / 2;
    expectInkFills(showCellsEverywhere(), {left, top, left + width, top + height, scale});

    ASSERT_TRUE(typeKey("alt+Return"));
    ASSERT_TRUE(pollInputUntil([] {
        return !display().isFullScreen() && windowSize() == sf::Vector2u(800, 600);
    })) << "the window is "
        << windowSize().x << " x " << windowSize().y;
    ASSERT_TRUE(typeKey("F11"));
    ASSERT_TRUE(pollInputUntil([] { return display().isFullScreen(); }));
    // Leaving by call and not by key: the old size is expected as soon as the call returns, with
    // no polling.
    display().setFullScreen(false);
    EXPECT_EQ(windowSize(), sf::Vector2u(800, 600));
    // 800 x 600 is 4:3 like the picture, so there are no bars and the scale is 0.78125 both ways.
    expectInkFills(showCellsEverywhere(), {0, 0, 800, 600, 800.0 / 1024.0});
}

TEST_F(DisplayWindowTest, MissingFontKeepsTheWindowOpenAndDrawsOnlyBackgrounds) {
    // The font has to be gone before startUp looks for it. The failed start leaves isStarted false
    // while the window exists, so the two must not be taken for the same thing.
    std::filesystem::remove(workDir / FONT_FILE_NAME);
    startLog();
    EXPECT_EQ(display().startUp(), -1);
    EXPECT_EQ(logLinesWith("DisplayManager::startUp(): Error loading font file 'lx-font.ttf'.").size(), 1u);
    EXPECT_FALSE(display().isStarted());
    ASSERT_TRUE(display().hasWindow());
    EXPECT_TRUE(detail::displayWindow()->isOpen());

    // Drawing and swapping still return 0 without a font, so a caller does not learn from them
    // that the text is missing.
    EXPECT_EQ(display().drawString({10, 10}, "Tumbra", ALIGN_LEFT, RED), 0);
    EXPECT_EQ(inkIn(frameBeingDrawn(), sf::Color::Red).pixels, 0) << "a glyph was drawn without a font";
    EXPECT_EQ(display().swapBuffers(), 0);
}

} // namespace
} // namespace lx::test
