#include "window/WindowTest.h"

#include "display/WindowAccess.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/PerCellReference.h>

#include <SFML/Graphics/RenderWindow.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>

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
};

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

TEST_F(DisplayWindowTest, CharactersAppearInTheirOwnCellInTheirColours) {
    struct Case {
        const char* what;
        Vector cell;
        char ch;
        Color color;
        sf::Color expected;
    };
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
        EXPECT_NEAR(ink.brightest.r, c.expected.r, 2);
        EXPECT_NEAR(ink.brightest.g, c.expected.g, 2);
        EXPECT_NEAR(ink.brightest.b, c.expected.b, 2);
        ASSERT_EQ(display().swapBuffers(), 0);
    }
}

TEST_F(DisplayWindowTest, ColourOutOfRangeDrawsInThePreviousCharactersColour) {
    openWindow();
    display().drawCh({5, 5}, 'A', GREEN);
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
    EXPECT_GT(inkIn(reference, sf::Color::White).pixels, 100000) << "the frame drew next to nothing";

    const PixelDifference difference = differenceOf(reference, batched);
    EXPECT_EQ(difference.pixels, 0) << "largest channel difference " << difference.largest << ", first at "
                                    << difference.first;
    ASSERT_EQ(display().swapBuffers(), 0);
}

TEST_F(DisplayWindowTest, MissingFontKeepsTheWindowOpenAndDrawsOnlyBackgrounds) {
    std::filesystem::remove(workDir / FONT_FILE_NAME);
    startLog();
    EXPECT_EQ(display().startUp(), -1);
    EXPECT_EQ(logLinesWith("DisplayManager::startUp(): Error loading font file 'lx-font.ttf'.").size(), 1u);
    EXPECT_FALSE(display().isStarted());
    ASSERT_TRUE(display().hasWindow());
    EXPECT_TRUE(detail::displayWindow()->isOpen());

    EXPECT_EQ(display().drawString({10, 10}, "Tumbra", ALIGN_LEFT, RED), 0);
    EXPECT_EQ(inkIn(frameBeingDrawn(), sf::Color::Red).pixels, 0) << "a glyph was drawn without a font";
    EXPECT_EQ(display().swapBuffers(), 0);
}

} // namespace
} // namespace lx::test
