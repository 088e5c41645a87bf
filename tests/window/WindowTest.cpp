/*
 * Drives the engine through a real X window and reads the outcome back as pixels. Set-up takes a
 * connection to the X server first and the engine second, and tear-down lets go of them in the
 * opposite order. A test then opens the window or starts the whole program, sends keys through the
 * X server with xdotool, and waits in loops that a deadline bounds. Frames come back as images
 * from the back buffer or from the server, and the free functions towards the end crop, measure
 * and compare such images.
 */
#include "window/WindowTest.h"

#include "program/Program.h"

#include "display/WindowAccess.h"

#include "support/GraphicsDrivers.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace lx::test {
namespace {

// Debian's own interpreter: it has the X library bindings the close script
// needs, which another python3 earlier on the PATH may lack.
constexpr const char* SYSTEM_PYTHON = "/usr/bin/python3";

// Moves the masked bits down to bit 0 without scaling them, so the result is a full colour byte
// only for a mask of eight adjacent bits. Pixel 0x123456 with mask 0xff00 gives a shift of 8 and
// the value 0x34.
int channel(unsigned long pixel, unsigned long mask) {
    // With no bit set, the loop below would never find its end and would shift past the width of
    // the type.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    return static_cast<int>((pixel & mask) >> shift);
}

// An X server resets itself whenever its last client leaves, and refuses
// connections while it does; the window library ends the process when its
// connection is refused. One connection held for the whole test keeps the
// server from resetting under it (after another test process has left, the
// first attempts may still meet the reset).
::Display* serverKeeper = nullptr;

bool holdServer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The attempt comes before the deadline check, so at least one is made, and one that succeeds
    // late still counts.
    while ((serverKeeper = XOpenDisplay(nullptr)) == nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return serverKeeper != nullptr;
}

// The null check makes this harmless after a skipped test or a failed connection, and clearing the
// pointer makes a second call do nothing.
void releaseServer() {
    if (serverKeeper != nullptr) {
        XCloseDisplay(serverKeeper);
        serverKeeper = nullptr;
    }
}

} // namespace

void WindowTest::SetUp() {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no X display (DISPLAY is unset): run under xvfb-run";
    }
    // A failure returns from here with engineSetUp still false, so TearDown, which GoogleTest runs
    // even then, leaves the engine alone.
    ASSERT_TRUE(holdServer()) << "the X display " << std::getenv("DISPLAY") << " cannot be reached";
    EngineTest::SetUp();
    engineSetUp = true;
    FrameRecorder::attach(nullptr);
    // This throws if workDir already holds the name, but a missing font goes unnoticed here, since
    // a link may point at nothing.
    std::filesystem::create_symlink(std::filesystem::path(LX_RUNTIME_DIR) / FONT_FILE_NAME,
                                    workDir / FONT_FILE_NAME);
}

void WindowTest::TearDown() {
    // A test skipped or stopped before the engine was set up has nothing to undo there.
    if (engineSetUp) {
        keepGraphicsDriversLoaded();
        EngineTest::TearDown();
    }
    // Comes last so that the connection outlives the engine's tear-down, and stands outside the
    // condition because it copes with a null pointer itself.
    releaseServer();
}

void WindowTest::startProgramInWindow() {
    for (const char* folder : {"sprites", "sounds", "replays"}) {
        // These are links and not copies: whatever the program writes below them lands in the
        // run-time folder itself.
        std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / folder,
                                                  workDir / folder);
    }
    ASSERT_TRUE(startTumbra());
    ASSERT_TRUE(DisplayManager::getInstance().hasWindow());
}

void ProgramWindowTest::SetUp() {
    WindowTest::SetUp();
    // A skip or a fatal assertion returns only from the function it stands in, so without this
    // check the program would start with no display.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    startProgramInWindow();
}

// A failed assertion ends this function but not its caller, which has to check for a fatal failure
// before it uses the window.
void WindowTest::openWindow() {
    startLog();
    ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
    ASSERT_TRUE(DisplayManager::getInstance().hasWindow());
}

// Needs an open window, as the pointer is used unchecked.
unsigned long WindowTest::windowId() { return detail::displayWindow()->getSystemHandle(); }

std::string WindowTest::windowIdText() { return std::to_string(windowId()); }

// Focus and key go in one xdotool call, and --sync holds the key back until the focus has arrived.
// True means that xdotool succeeded, not that the engine has read the key; that takes a later
// input poll.
bool WindowTest::typeKey(const std::string& name, const std::string& action) {
    return runCommand("xdotool windowfocus --sync " + windowIdText() + " " + action + " " + name);
}

std::string WindowTest::closeCommand(unsigned long id) {
    return std::string(SYSTEM_PYTHON) + " " + LX_SOURCE_DIR + "/tests/window/send_close.py " +
           std::to_string(id);
}

sf::Image WindowTest::frameBeingDrawn() {
    DisplayManager::getInstance().drawPending();
    sf::RenderWindow& window = *detail::displayWindow();
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    // The texture must be at least as large as the window it copies from, hence its creation at
    // the window's own size.
    texture.update(window);
    return texture.copyToImage();
}

// Uses a connection of its own, closed again before returning. If the connection or the image
// can't be had, the result is an empty image of size 0 by 0.
sf::Image WindowTest::frameOnScreen() {
    sf::Image image;
    ::Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return image;
    }
    const sf::Vector2u size = detail::displayWindow()->getSize();
    const unsigned int width = size.x;
    const unsigned int height = size.y;
    XImage* shot = XGetImage(connection, windowId(), 0, 0, width, height, AllPlanes, ZPixmap);
    if (shot != nullptr) {
        image.create(width, height);
        for (unsigned int y = 0; y < height; ++y) {
            for (unsigned int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(shot, static_cast<int>(x), static_cast<int>(y));
                image.setPixel(x, y,
                               sf::Color(static_cast<sf::Uint8>(channel(pixel, shot->red_mask)),
                                         static_cast<sf::Uint8>(channel(pixel, shot->green_mask)),
                                         static_cast<sf::Uint8>(channel(pixel, shot->blue_mask))));
            }
        }
        // Frees the pixel data together with the structure, so it has to wait until the last pixel
        // is read.
        XDestroyImage(shot);
    }
    XCloseDisplay(connection);
    return image;
}

// At the limit `timeout` exits with a status other than 0, so a command that hangs counts as
// failed. In a compound command the limit covers only the first part.
bool runCommand(const std::string& command) {
    // A tool waiting for something that never comes (a focus, a window) must
    // not hold the test up for good.
    return std::system(("timeout 10 " + command).c_str()) == 0;
}

// Polls, then asks, then looks at the clock: even a zero timeout gets one poll, and a condition
// met by the last poll still counts.
bool WindowTest::pollInputUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        InputManager::getInstance().pollInput();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Asks before the first pass, so a condition that already holds gives 0. The clock is read only
// between passes, so a slow pass can overrun the limit.
int WindowTest::passesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int count = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        GameManager::getInstance().runPasses(1);
        ++count;
    }
    return count;
}

// The cell sits a tenth of a character left of the text grid and a fifth of one below it. With
// characters of 10 by 20 pixels, cell (2, 3) gives left 19, top 64, right 29 and bottom 84.
PixelRect backgroundCellOf(float cellX, float cellY) {
    const DisplayManager& display = DisplayManager::getInstance();
    const float width = display.charWidth();
    const float height = display.charHeight();
    const float left = cellX * width - width / 10.0f;
    const float top = cellY * height + height / 5.0f;
    return {left, top, left + width, top + height};
}

// Rounds inwards so that partly covered edge pixels drop out: left 19.2 and right 29.6 keep
// columns 20 to 28, a width of 9. The rectangle must hold at least one whole pixel each way, as
// the sizes are cast to unsigned.
sf::Image inside(const sf::Image& image, PixelRect rect) {
    const int left = static_cast<int>(std::ceil(rect.left));
    const int top = static_cast<int>(std::ceil(rect.top));
    const int width = static_cast<int>(std::floor(rect.right)) - left;
    const int height = static_cast<int>(std::floor(rect.bottom)) - top;
    sf::Image part;
    part.create(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    part.copy(image, 0, 0, sf::IntRect(left, top, width, height));
    return part;
}

Ink inkIn(const sf::Image& image, sf::Color hue) {
    Ink ink;
    const int hueMax = std::max({hue.r, hue.g, hue.b});
    // Starting at the far edge lets the first painted pixel pull left and top in. An all-black
    // image keeps these values with right and bottom 0 and allShadesOf true, so look at `pixels`
    // first.
    ink.left = static_cast<int>(image.getSize().x);
    ink.top = static_cast<int>(image.getSize().y);
    for (unsigned int y = 0; y < image.getSize().y; ++y) {
        for (unsigned int x = 0; x < image.getSize().x; ++x) {
            const sf::Color pixel = image.getPixel(x, y);
            const int pixelMax = std::max({pixel.r, pixel.g, pixel.b});
            if (pixelMax == 0) {
                continue;
            }
            ++ink.pixels;
            ink.left = std::min(ink.left, static_cast<int>(x));
            ink.top = std::min(ink.top, static_cast<int>(y));
            ink.right = std::max(ink.right, static_cast<int>(x) + 1);
            ink.bottom = std::max(ink.bottom, static_cast<int>(y) + 1);
            if (pixelMax > std::max({ink.brightest.r, ink.brightest.g, ink.brightest.b})) {
                ink.brightest = pixel;
            }
            // A shade of the hue over black keeps its channels in proportion.
            const double scale = hueMax == 0 ? 0.0 : static_cast<double>(pixelMax) / hueMax;
            // For hue (200, 100, 0) a pixel whose largest channel is 100 has scale 0.5 and should
            // be near (100, 50, 0); a channel more than 3 away fails.
            const auto off = [scale](int value, int hueValue) {
                return std::abs(value - static_cast<int>(hueValue * scale + 0.5)) > 3;
            };
            if (off(pixel.r, hue.r) || off(pixel.g, hue.g) || off(pixel.b, hue.b)) {
                ink.allShadesOf = false;
            }
        }
    }
    return ink;
}

void drawEveryKindOfCell(DisplayManager& display) {
    const int columns = display.getHorizontalChars();
    const auto cellAt = [columns](int index, int firstRow) {
        return Vector(static_cast<float>(index % columns), static_cast<float>(firstRow + index / columns));
    };
    constexpr int COLOURS = 22; // -1 to 20; 20 keeps the previous colour
    // The colour runs from -1 to 20 and starts over at byte 22. At 80 columns the 256 characters
    // fill rows 0 to 3, just above the next block.
    for (int byte = 0; byte < 256; ++byte) {
        display.drawCh(cellAt(byte, 0), static_cast<char>(byte), static_cast<Color>(byte % COLOURS - 1));
    }
    constexpr int PRINTABLE = '~' - ' ' + 1;
    // Goes through all 95 characters in one colour before taking the next. At 80 columns the 2090
    // cells reach row 30, so the drawing below partly lies over them.
    for (int i = 0; i < PRINTABLE * COLOURS; ++i) {
        display.drawCh(cellAt(i, 4), static_cast<char>(' ' + i % PRINTABLE),
                       static_cast<Color>(i / PRINTABLE - 1));
    }
    const std::string line = "Overlapping neighbours #@$%&WM 0123456789";
    display.drawString({0, 28}, line, ALIGN_LEFT, RED);
    display.drawString({0.5f, 28}, line, ALIGN_LEFT, FADED_BLUE);
    display.drawString({0, 28.5f}, line, ALIGN_LEFT, YELLOW);
    // The line above has 41 characters, so starting at column 44 keeps this block clear of it. The
    // test on x + y leaves diagonal gaps, such as (44, 28).
    for (int x = 44; x < columns; ++x) {
        for (int y = 28; y < 32; ++y) {
            if ((x + y) % 3 != 0) {
                display.drawCh({static_cast<float>(x), static_cast<float>(y)}, '#', GRAY);
            }
        }
    }
    // Stopping before the last column keeps the 'O', shifted by half a cell, within the grid.
    for (int x = 44; x < columns - 1; x += 2) {
        display.drawCh({static_cast<float>(x) + 0.5f, 29.5f}, 'O', FADED_ORANGE);
        display.drawCh({static_cast<float>(x), 31}, 'X', CYAN);
    }
}

// Walks the size of `a`, so `b` must be no smaller. A pixel counts by its largest channel
// difference: (10, 20, 30) against (12, 20, 25) gives 5. `first` is the first such pixel row by
// row, as "x, y".
PixelDifference differenceOf(const sf::Image& a, const sf::Image& b) {
    PixelDifference difference;
    for (unsigned int y = 0; y < a.getSize().y; ++y) {
        for (unsigned int x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            const int channel = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (channel == 0) {
                continue;
            }
            if (difference.pixels++ == 0) {
                difference.first = std::to_string(x);
                difference.first.append(", ").append(std::to_string(y));
            }
            difference.largest = std::max(difference.largest, channel);
        }
    }
    return difference;
}

} // namespace lx::test
