#pragma once

#include "support/EngineTest.h"

#include <lumivex/display/DisplayManager.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <functional>
#include <string>

namespace lx::test {

// A test through the real window: needs an X display (./check runs these
// under Xvfb) and is skipped when DISPLAY is unset. The font is linked into
// the test's working directory, and nothing is recorded instead of drawn.
class WindowTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the log and the window; fails the test when no window opens.
    void openWindow();
    // Starts the whole program in the window as its entry does, with the
    // game's data linked from the run-time folder into the test's folder.
    void startProgramInWindow();

    // The X id of the display manager's window.
    static unsigned long windowId();

    // Reads back the frame being drawn (the window's back buffer), with the
    // characters batched so far drawn into it.
    static sf::Image frameBeingDrawn();
    // Reads the pixels the window shows on the screen, from the X server.
    static sf::Image frameOnScreen();

    // The X id as xdotool and the close script take it.
    static std::string windowIdText();
    // Gives the window the keyboard focus, then sends key `name` through
    // the X server: `action` is xdotool's "key" (down and up), "keydown"
    // or "keyup".
    static bool typeKey(const std::string& name, const std::string& action = "key");
    // The command that asks window `id` to close as a window manager does.
    static std::string closeCommand(unsigned long id);

    // Polls the window's input until `done` answers true or `timeout` ends.
    static bool pollInputUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // Runs loop passes, each polling the window's input, until `done` holds
    // or 30 s are up. How many passes ran, or -1 on the time-out. Drawing
    // through the software renderer on a busy machine can take a good part
    // of a second per pass.
    static int passesUntil(const std::function<bool()>& done);

private:
    bool engineSetUp = false;
};

// The whole program started in the real window, as its entry starts it.
class ProgramWindowTest : public WindowTest {
protected:
    void SetUp() override;
};

// Runs a shell command, for at most ten seconds; true when it exits with
// status 0.
bool runCommand(const std::string& command);

// Pixel-space rectangle, half open: [left, right) x [top, bottom).
struct PixelRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The opaque background cell drawn behind the character at cell (x, y).
PixelRect backgroundCellOf(float cellX, float cellY);

// The part of an image that lies wholly inside a pixel rectangle.
sf::Image inside(const sf::Image& image, PixelRect rect);

// What was painted, as read back from a frame: the smallest rectangle that
// holds every non-black pixel, how many there are, and the brightest one.
struct Ink {
    int pixels = 0;
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last column
    int bottom = 0; // one past the last row
    sf::Color brightest = sf::Color::Black;
    // True when every painted pixel is a darker shade of `hue` over black
    // (each channel in the same proportion, within rounding).
    bool allShadesOf = true;
};

// Scans the whole image for non-black pixels, checking them against `hue`.
Ink inkIn(const sf::Image& image, sf::Color hue);

// Draws a frame with every way of drawing a character: every 8-bit character
// over the colours, every printable character in every colour (faded and out
// of range included), neighbours overlapping by half a cell across and down,
// and two layers with gaps: gaps in the upper layer let the lower show, gaps
// in the lower one leave black under a half-cell upper character.
void drawEveryKindOfCell(DisplayManager& display);

// How two images of the same size differ, colour channels only.
struct PixelDifference {
    int pixels = 0;
    int largest = 0; // the largest difference of one channel
    std::string first;
};

PixelDifference differenceOf(const sf::Image& a, const sf::Image& b);

} // namespace lx::test
