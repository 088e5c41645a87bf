#include <lumivex/display/DisplayManager.h>

#include "core/FileChecks.h"
#include "core/FreshState.h"
#include "display/CellBatch.h"
#include "display/DisplayHooks.h"
#include "display/DrawnCell.h"
#include "display/FrameMemory.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>

#include <SFML/Graphics.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <locale>

namespace lx {
namespace {

detail::DrawObserver* drawObserver = nullptr;
bool headless = false;
bool perCellDrawing = false;

constexpr unsigned int BITS_PER_PIXEL = 32;
constexpr unsigned int INITIAL_CHARACTER_SIZE = 30;

sf::Color toSfml(Rgba color) { return {color.r, color.g, color.b, color.a}; }

std::int64_t nowMicroseconds() {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
}

// The opaque cell behind a character drawn at (pixelX, pixelY): nudged left
// and down so the glyph's ink sits in the middle of it.
sf::FloatRect cellBackground(float pixelX, float pixelY, float width, float height) {
    return {pixelX - width / 10.0f, pixelY + height / 5.0f, width, height};
}

// The window library ends the process when it cannot reach a display, so ask
// the X server first and treat "no display" as a window that failed to open.
// The probe stays connected until the window has its own connection: an X
// server whose last client leaves resets itself and drops connections made
// meanwhile, which would again end the process.
class DisplayProbe {
public:
    DisplayProbe() : connection(XOpenDisplay(nullptr)) {}
    ~DisplayProbe() {
        if (connection != nullptr) {
            XCloseDisplay(connection);
        }
    }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool reachable() const { return connection != nullptr; }

private:
    ::Display* connection;
};

} // namespace

DisplayManager::DisplayManager()
    : batch(std::make_unique<CellBatch>()), frameMemory(std::make_unique<FrameMemory>()) {
    // Unlike shutDown, quiet, and it forgets the settings a game made.
    detail::setFreshHook(detail::FreshStep::DISPLAY, [] {
        DisplayManager& display = getInstance();
        display.closeWindow();
        headless = false;
        display.lastColor = COLOR_NONE;
        perCellDrawing = false;
        display.skipUnchangedFrames = true;
        display.windowTitle = WINDOW_TITLE;
        display.setStarted(false);
    });
}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

float DisplayManager::charWidth() const {
    return static_cast<float>(horizontalPixels) / static_cast<float>(horizontalChars);
}

float DisplayManager::charHeight() const {
    return static_cast<float>(verticalPixels) / static_cast<float>(verticalChars);
}

unsigned int DisplayManager::glyphSize() const {
    const double cellSize = std::min(static_cast<double>(charWidth()), static_cast<double>(charHeight()));
    return static_cast<unsigned int>(cellSize * 1.8);
}

int DisplayManager::startUp() {
    const LogManager& log = LogManager::getInstance();
    if (window) {
        log.writeLog("DisplayManager::startUp(): Window already created.");
        return 0;
    }
    createWindow();
    backgroundColor = Rgba{0, 0, 0, 255};
    if (!font) {
        font = std::make_unique<sf::Font>();
    }
    const std::string fontPath = DataPaths::resolveEngineFile(FONT_FILE_NAME);
    fontLoaded = detail::isReadableRegularFile(fontPath) && font->loadFromFile(fontPath);
    // Glyphs live in textures, which need the window's graphics context.
    batch->prepare(fontLoaded && window ? font.get() : nullptr, glyphSize());
    if (!fontLoaded) {
        log.writeLog("DisplayManager::startUp(): Error loading font file '%s'.", fontPath.c_str());
        return -1;
    }
    if (!window) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate RenderWindow.");
        return -1;
    }
    setStarted(true);
    log.writeLog("DisplayManager::startUp(): Window created.");
    return 0;
}

bool DisplayManager::createWindow() {
    if (headless) {
        return false;
    }
    const DisplayProbe probe;
    if (!probe.reachable()) {
        return false;
    }
    const sf::VideoMode mode(static_cast<unsigned int>(horizontalPixels),
                             static_cast<unsigned int>(verticalPixels), BITS_PER_PIXEL);
    window = std::make_unique<sf::RenderWindow>(mode, windowTitle, sf::Style::Titlebar);
    if (!window->isOpen()) {
        window.reset();
        return false;
    }
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    return true;
}

void DisplayManager::setWindowTitle(const std::string& title) {
    windowTitle = title;
    if (window) {
        window->setTitle(windowTitle);
    }
}

void DisplayManager::shutDown() {
    LogManager::getInstance().writeLog("DisplayManager::shutDown()");
    closeWindow();
    setStarted(false);
}

void DisplayManager::closeWindow() {
    if (window) {
        window->close();
        window.reset();
    }
    // What was drawn for this window is not drawn into the next, which shows
    // nothing yet. The text and rectangle belong to no window; they can stay.
    batch->clear();
    frameMemory->forget();
    cellsInWindow = 0;
    backBufferDirty = false;
    framesPainted = 0;
}

int DisplayManager::drawCh(Vector where, char ch, Color color) {
    if (isDrawableColor(color)) {
        lastColor = color;
    }
    if (drawObserver != nullptr) {
        drawObserver->cellDrawn(DrawnCell{where, ch, lastColor});
    }
    if (!window) {
        if (drawObserver != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog(2, "DisplayManager::drawCh(): No window allocated.");
        return -1;
    }
    frameMemory->add(DrawnCell{where, ch, lastColor});
    const float pixelX = where.x * charWidth();
    const float pixelY = where.y * charHeight();
    LogManager::getInstance().writeLog(
        3, "DisplayManager::drawCh(): Drew char '%c' at spaces (%.1f,%.1f) -> pixels (%.1f,%.1f)", ch,
        static_cast<double>(where.x), static_cast<double>(where.y), static_cast<double>(pixelX),
        static_cast<double>(pixelY));
    // A batched cell waits for the swap, which paints the frame only when it
    // differs from the one on screen.
    if (perCellDrawing) {
        drawCellBackground(pixelX, pixelY);
        // Without a font only the background cells can be drawn.
        if (fontLoaded) {
            drawGlyph(pixelX, pixelY, ch, toSfml(colorToRgba(lastColor)));
        }
        cellsInWindow = frameMemory->frameBeingDrawn().size();
        backBufferDirty = true;
    }
    return 0;
}

void DisplayManager::batchCell(const DrawnCell& cell) {
    const float pixelX = cell.position.x * charWidth();
    const float pixelY = cell.position.y * charHeight();
    batch->addRectangle(cellBackground(pixelX, pixelY, charWidth(), charHeight()), toSfml(backgroundColor));
    if (fontLoaded) {
        batch->addGlyph(pixelX, pixelY, cell.ch, toSfml(colorToRgba(cell.color)));
    }
}

void DisplayManager::drawCellBackground(float pixelX, float pixelY) {
    if (!cellShape) {
        cellShape = std::make_unique<sf::RectangleShape>();
    }
    const sf::FloatRect cell = cellBackground(pixelX, pixelY, charWidth(), charHeight());
    cellShape->setSize(sf::Vector2f(cell.width, cell.height));
    cellShape->setFillColor(toSfml(backgroundColor));
    cellShape->setPosition(cell.left, cell.top);
    window->draw(*cellShape);
}

void DisplayManager::drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink) {
    if (!glyph) {
        glyph = std::make_unique<sf::Text>("", *font, INITIAL_CHARACTER_SIZE);
    }
    glyph->setString(sf::String(ch, std::locale()));
    glyph->setStyle(sf::Text::Bold);
    glyph->setCharacterSize(glyphSize());
    glyph->setFillColor(ink);
    glyph->setPosition(pixelX, pixelY);
    window->draw(*glyph);
}

int DisplayManager::drawString(Vector where, const std::string& text, Alignment alignment, Color color) {
    const auto length = static_cast<float>(text.size());
    float x = where.x;
    if (alignment == ALIGN_CENTER) {
        x -= static_cast<float>(text.size() / 2);
    } else if (alignment == ALIGN_RIGHT) {
        x -= length;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        drawCh(Vector(x + static_cast<float>(i), where.y), text[i], color);
    }
    return 0;
}

int DisplayManager::swapBuffers() {
    if (drawObserver != nullptr) {
        drawObserver->frameSwapped();
    }
    if (!window) {
        if (drawObserver != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog("DisplayManager::swapBuffers(): No window allocated.");
        return -1;
    }
    const std::int64_t now = nowMicroseconds();
    if (skipUnchangedFrames && !frameMemory->mustShow(now)) {
        dropFrame();
        return 0;
    }
    presentFrame();
    frameMemory->shown(now);
    return 0;
}

void DisplayManager::presentFrame() {
    drawPending();
    window->display();
    // After the swap the back buffer holds nothing that can be relied on.
    window->clear(toSfml(backgroundColor));
    backBufferDirty = false;
    cellsInWindow = 0;
    ++framesPainted;
}

void DisplayManager::dropFrame() {
    // The window goes on showing the same pixels. The back buffer is cleared
    // only when something was drawn into it, which a batched frame does not
    // do before the swap: then a skipped frame costs the window nothing.
    if (backBufferDirty) {
        window->clear(toSfml(backgroundColor));
        backBufferDirty = false;
    }
    frameMemory->skipped();
    cellsInWindow = 0;
}

void DisplayManager::repaintNextFrame() { frameMemory->requestRepaint(); }

int DisplayManager::drawPending() {
    if (!window) {
        return -1;
    }
    const std::vector<DrawnCell>& cells = frameMemory->frameBeingDrawn();
    for (std::size_t i = cellsInWindow; i < cells.size(); ++i) {
        batchCell(cells[i]);
    }
    cellsInWindow = cells.size();
    if (!batch->empty()) {
        batch->drawTo(*window);
        backBufferDirty = true;
    }
    return 0;
}

namespace detail {

void setDrawObserver(DrawObserver* observer) { drawObserver = observer; }

void setDisplayHeadless(bool isHeadless) { headless = isHeadless; }
bool isWindowOptional() { return headless || drawObserver != nullptr; }

void setPerCellDrawing(bool perCell) {
    DisplayManager::getInstance().drawPending();
    perCellDrawing = perCell;
}

} // namespace detail
} // namespace lx
