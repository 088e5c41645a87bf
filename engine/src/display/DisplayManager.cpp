#include <lumivex/display/DisplayManager.h>

#include "core/FileChecks.h"
#include "core/FreshState.h"
#include "display/CellBatch.h"
#include "display/DisplayHooks.h"
#include "display/FrameCell.h"
#include "display/FrameMemory.h"
#include "display/WindowAccess.h"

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

// Where the picture lies in the window: its own pixels times `scale`, moved
// by the offsets of the bars on the left and at the top.
struct PictureLayout {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

sf::Vector2f toWindow(const PictureLayout& layout, float pictureX, float pictureY) {
    return {layout.offsetX + pictureX * layout.scale, layout.offsetY + pictureY * layout.scale};
}

sf::FloatRect toWindow(const PictureLayout& layout, sf::FloatRect rect) {
    const sf::Vector2f topLeft = toWindow(layout, rect.left, rect.top);
    return {topLeft.x, topLeft.y, rect.width * layout.scale, rect.height * layout.scale};
}

} // namespace

struct DisplayManager::Impl {
    std::unique_ptr<sf::Font> font;
    // False after a failed load: a font without a face would still paint a
    // small dot for every character.
    bool fontLoaded = false;
    std::unique_ptr<sf::RenderWindow> window;
    int horizontalPixels = 1024;
    int verticalPixels = 768;
    int horizontalChars = 84;
    int verticalChars = 32;
    Rgba backgroundColor{0, 0, 0, 255};
    std::string windowTitle = WINDOW_TITLE;
    PictureLayout layout;

    // Made on first use and only reconfigured afterwards, so that drawing a
    // character allocates nothing.
    std::unique_ptr<sf::RectangleShape> cellShape;
    std::unique_ptr<sf::Text> glyph;
    // The frame's characters, drawn with one call at the swap.
    CellBatch batch;
    // The cells of the frame on screen and of the one being drawn.
    FrameMemory frameMemory;
    // How many cells of the frame being drawn are already in the back buffer
    // (drawn cell by cell, or put there by drawPending).
    std::size_t cellsInWindow = 0;
    // The back buffer holds more than the cleared background.
    bool backBufferDirty = false;
    bool skipUnchangedFrames = true;
    long framesPainted = 0;
    // The colour last painted, which a value outside the table keeps.
    Color lastColor = COLOR_NONE;

    float charWidth() const {
        return static_cast<float>(horizontalPixels) / static_cast<float>(horizontalChars);
    }
    float charHeight() const {
        return static_cast<float>(verticalPixels) / static_cast<float>(verticalChars);
    }
    // The character size in the picture's own pixels.
    double glyphSize() const {
        return std::min(static_cast<double>(charWidth()), static_cast<double>(charHeight())) * 1.8;
    }
    // The character size at which glyphs are rasterised for the window.
    unsigned int scaledGlyphSize() const {
        return static_cast<unsigned int>(glyphSize() * static_cast<double>(layout.scale));
    }

    bool createWindow();
    void prepareGlyphs();
    void drawCellBackground(float pixelX, float pixelY);
    void drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink);
    void batchCell(const FrameCell& cell);
    void presentFrame();
    void dropFrame();
    void drawPending();
    void clearBackBuffer() {
        window->clear(sf::Color::Black);
        backBufferDirty = false;
    }
};

namespace {

DisplayManager::Impl* displayState = nullptr;

} // namespace

DisplayManager::DisplayManager() : impl(std::make_unique<Impl>()) {
    displayState = impl.get();
    // Unlike shutDown, quiet, and it forgets the settings a game made.
    detail::setFreshHook(detail::FreshStep::DISPLAY, [] {
        DisplayManager& display = getInstance();
        display.closeWindow();
        headless = false;
        display.impl->lastColor = COLOR_NONE;
        perCellDrawing = false;
        display.impl->skipUnchangedFrames = true;
        display.impl->windowTitle = WINDOW_TITLE;
        display.setStarted(false);
    });
}

DisplayManager::~DisplayManager() { displayState = nullptr; }

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

bool DisplayManager::hasWindow() const { return impl->window != nullptr; }
void DisplayManager::setSkipUnchangedFrames(bool skip) { impl->skipUnchangedFrames = skip; }
long DisplayManager::getFramesPainted() const { return impl->framesPainted; }
const std::string& DisplayManager::getWindowTitle() const { return impl->windowTitle; }
int DisplayManager::getHorizontalChars() const { return impl->horizontalChars; }
int DisplayManager::getVerticalChars() const { return impl->verticalChars; }
int DisplayManager::getHorizontalPixels() const { return impl->horizontalPixels; }
int DisplayManager::getVerticalPixels() const { return impl->verticalPixels; }
float DisplayManager::charWidth() const { return impl->charWidth(); }
float DisplayManager::charHeight() const { return impl->charHeight(); }
bool DisplayManager::hasFont() const { return impl->fontLoaded; }

int DisplayManager::startUp() {
    const LogManager& log = LogManager::getInstance();
    if (impl->window) {
        log.writeLog("DisplayManager::startUp(): Window already created.");
        return 0;
    }
    impl->createWindow();
    impl->backgroundColor = Rgba{0, 0, 0, 255};
    if (!impl->font) {
        impl->font = std::make_unique<sf::Font>();
    }
    const std::string fontPath = DataPaths::resolveEngineFile(FONT_FILE_NAME);
    impl->fontLoaded = detail::isReadableRegularFile(fontPath) && impl->font->loadFromFile(fontPath);
    impl->prepareGlyphs();
    if (!impl->fontLoaded) {
        log.writeLog("DisplayManager::startUp(): Error loading font file '%s'.", fontPath.c_str());
        return -1;
    }
    if (!impl->window) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate RenderWindow.");
        return -1;
    }
    setStarted(true);
    log.writeLog("DisplayManager::startUp(): Window created.");
    return 0;
}

bool DisplayManager::Impl::createWindow() {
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

void DisplayManager::Impl::prepareGlyphs() {
    // Glyphs live in textures, which need the window's graphics context.
    batch.prepare(fontLoaded && window ? font.get() : nullptr, scaledGlyphSize());
}

void DisplayManager::setWindowTitle(const std::string& title) {
    impl->windowTitle = title;
    if (impl->window) {
        impl->window->setTitle(impl->windowTitle);
    }
}

void DisplayManager::setFullScreen(bool) {}

bool DisplayManager::isFullScreen() const { return false; }

void DisplayManager::shutDown() {
    LogManager::getInstance().writeLog("DisplayManager::shutDown()");
    closeWindow();
    setStarted(false);
}

void DisplayManager::closeWindow() {
    if (impl->window) {
        impl->window->close();
        impl->window.reset();
    }
    // What was drawn for this window is not drawn into the next, which shows
    // nothing yet. The text and rectangle belong to no window; they can stay.
    impl->batch.clear();
    impl->frameMemory.forget();
    impl->cellsInWindow = 0;
    impl->backBufferDirty = false;
    impl->framesPainted = 0;
}

int DisplayManager::drawCh(Vector where, char ch, Color color) {
    Impl& state = *impl;
    if (isDrawableColor(color)) {
        state.lastColor = color;
    }
    const FrameCell cell{where, ch, state.lastColor};
    if (drawObserver != nullptr) {
        drawObserver->cellDrawn(cell);
    }
    if (!state.window) {
        if (drawObserver != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog(2, "DisplayManager::drawCh(): No window allocated.");
        return -1;
    }
    state.frameMemory.add(cell);
    const float pixelX = where.x * state.charWidth();
    const float pixelY = where.y * state.charHeight();
    LogManager::getInstance().writeLog(
        3, "DisplayManager::drawCh(): Drew char '%c' at spaces (%.1f,%.1f) -> pixels (%.1f,%.1f)", ch,
        static_cast<double>(where.x), static_cast<double>(where.y), static_cast<double>(pixelX),
        static_cast<double>(pixelY));
    // A batched cell waits for the swap, which paints the frame only when it
    // differs from the one on screen.
    if (perCellDrawing) {
        state.drawCellBackground(pixelX, pixelY);
        // Without a font only the background cells can be drawn.
        if (state.fontLoaded) {
            state.drawGlyph(pixelX, pixelY, ch, toSfml(colorToRgba(state.lastColor)));
        }
        state.cellsInWindow = state.frameMemory.frameBeingDrawn().size();
        state.backBufferDirty = true;
    }
    return 0;
}

void DisplayManager::Impl::batchCell(const FrameCell& cell) {
    const float pixelX = cell.position.x * charWidth();
    const float pixelY = cell.position.y * charHeight();
    batch.addRectangle(toWindow(layout, cellBackground(pixelX, pixelY, charWidth(), charHeight())),
                       toSfml(backgroundColor));
    if (fontLoaded) {
        const sf::Vector2f origin = toWindow(layout, pixelX, pixelY);
        batch.addGlyph(origin.x, origin.y, cell.ch, toSfml(colorToRgba(cell.color)));
    }
}

void DisplayManager::Impl::drawCellBackground(float pixelX, float pixelY) {
    if (!cellShape) {
        cellShape = std::make_unique<sf::RectangleShape>();
    }
    const sf::FloatRect cell = toWindow(layout, cellBackground(pixelX, pixelY, charWidth(), charHeight()));
    cellShape->setSize(sf::Vector2f(cell.width, cell.height));
    cellShape->setFillColor(toSfml(backgroundColor));
    cellShape->setPosition(cell.left, cell.top);
    window->draw(*cellShape);
}

void DisplayManager::Impl::drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink) {
    if (!glyph) {
        glyph = std::make_unique<sf::Text>("", *font, INITIAL_CHARACTER_SIZE);
    }
    glyph->setString(sf::String(ch, std::locale()));
    glyph->setStyle(sf::Text::Bold);
    glyph->setCharacterSize(scaledGlyphSize());
    glyph->setFillColor(ink);
    glyph->setPosition(toWindow(layout, pixelX, pixelY));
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
    Impl& state = *impl;
    if (!state.window) {
        if (drawObserver != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog("DisplayManager::swapBuffers(): No window allocated.");
        return -1;
    }
    const std::int64_t now = nowMicroseconds();
    if (state.skipUnchangedFrames && !state.frameMemory.mustShow(now)) {
        state.dropFrame();
        return 0;
    }
    state.presentFrame();
    state.frameMemory.shown(now);
    return 0;
}

void DisplayManager::Impl::presentFrame() {
    drawPending();
    window->display();
    // After the swap the back buffer holds nothing that can be relied on.
    clearBackBuffer();
    cellsInWindow = 0;
    ++framesPainted;
}

void DisplayManager::Impl::dropFrame() {
    // The window goes on showing the same pixels. The back buffer is cleared
    // only when something was drawn into it, which a batched frame does not
    // do before the swap: then a skipped frame costs the window nothing.
    if (backBufferDirty) {
        clearBackBuffer();
    }
    frameMemory.skipped();
    cellsInWindow = 0;
}

void DisplayManager::repaintNextFrame() { impl->frameMemory.requestRepaint(); }

int DisplayManager::drawPending() {
    if (!impl->window) {
        return -1;
    }
    impl->drawPending();
    return 0;
}

void DisplayManager::Impl::drawPending() {
    const std::vector<FrameCell>& cells = frameMemory.frameBeingDrawn();
    for (std::size_t i = cellsInWindow; i < cells.size(); ++i) {
        batchCell(cells[i]);
    }
    cellsInWindow = cells.size();
    if (!batch.empty()) {
        batch.drawTo(*window);
        backBufferDirty = true;
    }
}

namespace detail {

void setDrawObserver(DrawObserver* observer) { drawObserver = observer; }

void setDisplayHeadless(bool isHeadless) { headless = isHeadless; }

sf::RenderWindow* displayWindow() { return displayState != nullptr ? displayState->window.get() : nullptr; }

Vector windowPointToCell(int windowX, int windowY) {
    const DisplayManager::Impl& state = *displayState;
    const PictureLayout& layout = state.layout;
    const float pictureX = (static_cast<float>(windowX) - layout.offsetX) / layout.scale;
    const float pictureY = (static_cast<float>(windowY) - layout.offsetY) / layout.scale;
    return {pictureX / state.charWidth(), pictureY / state.charHeight()};
}

void setPerCellDrawing(bool perCell) {
    DisplayManager::getInstance().drawPending();
    perCellDrawing = perCell;
}

} // namespace detail
} // namespace lx
