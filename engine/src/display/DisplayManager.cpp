#include <lumivex/display/DisplayManager.h>

#include "core/FileChecks.h"
#include "core/FreshState.h"
#include "display/AreaMemory.h"
#include "display/CellBatch.h"
#include "display/DamageFinder.h"
#include "display/DisplayHooks.h"
#include "display/FrameCell.h"
#include "display/FrameMemory.h"
#include "display/PartialPaint.h"
#include "display/SubBufferPresenter.h"
#include "display/WindowAccess.h"
#include "display/WindowPixels.h"
#include "display/WindowWatcher.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>

#include <SFML/Graphics.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <locale>
#include <utility>

namespace lx {
namespace {

detail::DrawObserver* drawObserver = nullptr;
bool headless = false;
bool perCellDrawing = false;
bool partialPresentationAllowed = true;

constexpr unsigned int BITS_PER_PIXEL = 32;
constexpr unsigned int INITIAL_CHARACTER_SIZE = 30;

sf::Color toSfml(Rgba color) { return {color.r, color.g, color.b, color.a}; }

// An area's pixels as read back from the back buffer; moved into memory
// shared with the X server the first time they are shown again, so that
// showing them once more sends the server a few bytes.
struct KeptPixels {
    std::vector<std::uint32_t> own;
    SharedPixels shared;
};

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
    // The picture's edges in the window, whole pixels.
    sf::FloatRect area;
    // The window is the picture's own size.
    bool ownSize = true;
};

// The batch and the cell-by-cell drawing add a glyph's corners to its
// position in different orders (the batch before drawing, a text through
// its transform), so they could round differently and, through the glyph's
// filtering, differ by a level in a few pixels. Both land on exactly the same
// values when the projection's scale is a power of two and every position is
// a multiple of 1/256 of a pixel: each sum is then exact in floating point.
// A scaled picture goes further, to whole pixels, so that glyphs stay sharp.
constexpr float POSITION_STEPS_PER_PIXEL = 256.0f;

float onWindow(const PictureLayout& layout, float offset, float pictureCoordinate) {
    const float position = offset + pictureCoordinate * layout.scale;
    if (layout.ownSize) {
        return std::round(position * POSITION_STEPS_PER_PIXEL) / POSITION_STEPS_PER_PIXEL;
    }
    return std::round(position);
}

sf::Vector2f toWindow(const PictureLayout& layout, float pictureX, float pictureY) {
    return {onWindow(layout, layout.offsetX, pictureX), onWindow(layout, layout.offsetY, pictureY)};
}

sf::FloatRect toWindow(const PictureLayout& layout, sf::FloatRect rect) {
    const sf::Vector2f topLeft = toWindow(layout, rect.left, rect.top);
    const sf::Vector2f bottomRight = toWindow(layout, rect.left + rect.width, rect.top + rect.height);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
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
    // Empty: the window library's own.
    std::string windowClass;
    // Whether anybody can see the window, and when it lost its pixels.
    WindowWatcher watcher;
    PictureLayout layout;
    bool fullScreen = false;
    // The window's size before it went full screen, which it gets back.
    sf::Vector2u windowedSize;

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
    // Shows parts of the back buffer, where the driver can.
    SubBufferPresenter presenter;
    // The back buffer holds exactly the frame on screen, drawn whole, so a
    // frame that differs from it in a few places is drawn and shown there
    // alone.
    bool backBufferKept = false;
    DamageFinder damage{horizontalChars, verticalChars};
    std::vector<PixelArea> damagedAreas;
    // Changed areas drawn before from the same cells are shown from memory,
    // put into the window through the X server: with a software renderer,
    // drawing even a few characters wakes its threads and waits for them.
    // The memory goes first: what it shares belongs to the window's
    // connection.
    WindowPixels windowPixels;
    AreaMemory<KeptPixels> areaMemory;
    // Some area on screen was put there from memory: the back buffer no
    // longer holds what the window shows.
    bool screenFromMemory = false;
    // Scratch lists of a partial frame, kept for their memory.
    std::vector<FrameCell> areaCells;
    std::vector<std::pair<PixelArea, std::vector<FrameCell>>> areasDrawn;
    std::vector<std::uint32_t> pixelsRead;
    detail::PresentationCounts counts;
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
    void setUpWindow();
    void recreateWindow(const sf::VideoMode& mode, sf::Uint32 style);
    void fitPicture(sf::Vector2u windowSize);
    void prepareGlyphs();
    void drawCellBackground(float pixelX, float pixelY);
    void drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink);
    void batchCell(const FrameCell& cell);
    void batchBars();
    void presentFrame();
    void dropFrame();
    void drawPending();
    void clearBackBuffer() {
        window->clear(sf::Color::Black);
        backBufferDirty = false;
        backBufferKept = false;
    }
    // Before anything of a new frame is drawn over the kept one outside
    // the partial path: the frame is then drawn whole on a cleared buffer.
    void stopKeepingBackBuffer() {
        if (backBufferKept) {
            clearBackBuffer();
        }
    }
    bool presentsPartially() const {
        return presenter.available() && partialPresentationAllowed && !perCellDrawing;
    }
    bool showsAreasFromMemory() const { return windowPixels.available(); }
    PixelArea wholeWindow() const {
        const sf::Vector2u size = window->getSize();
        return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    }
    void paint(FrameMemory::Showing showing);
    void paintWhole();
    bool paintDamage();
    void gatherCellsReaching(const PixelArea& area);
    void drawArea(const PixelArea& area, int windowHeight);
    bool showFromMemory(const PixelArea& area);
    void showDrawnAreasAndRememberThem(int windowHeight);
    void bindWindowPixels();
    void showArea(const PixelArea& area);
    PixelArea toPixels(const GridRect& rect) const;
    bool reaches(const FrameCell& cell, const PixelArea& area) const;
    void updateReach();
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
        partialPresentationAllowed = true;
        display.impl->skipUnchangedFrames = true;
        display.impl->windowTitle = WINDOW_TITLE;
        display.impl->windowClass.clear();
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
    fullScreen = false;
    // A title bar with a close button, and a frame that resizes the window.
    window = std::make_unique<sf::RenderWindow>(mode, windowTitle, sf::Style::Default);
    if (!window->isOpen()) {
        window.reset();
        return false;
    }
    setUpWindow();
    return true;
}

void DisplayManager::Impl::setUpWindow() {
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    // One press and one release per key, however long it is held.
    window->setKeyRepeatEnabled(false);
    // The partial presentation's functions belong to this window's context.
    presenter.bind();
    bindWindowPixels();
    // The window system says when the window lost its pixels, so it need not
    // be shown again now and then on the chance that it did.
    frameMemory.setPeriodicRepaint(!watcher.watch(window->getSystemHandle(), windowClass));
    fitPicture(window->getSize());
}

void DisplayManager::Impl::recreateWindow(const sf::VideoMode& mode, sf::Uint32 style) {
    // The same window object, so that whoever holds it goes on using it; the
    // font's glyph pages live in a context shared with every window.
    areaMemory.forget();
    windowPixels.release();
    window->create(mode, windowTitle, style);
    setUpWindow();
}

void DisplayManager::Impl::fitPicture(sf::Vector2u windowSize) {
    const auto windowWidth = static_cast<float>(windowSize.x);
    const auto windowHeight = static_cast<float>(windowSize.y);
    const auto pictureWidth = static_cast<float>(horizontalPixels);
    const auto pictureHeight = static_cast<float>(verticalPixels);
    layout.scale = std::max(std::min(windowWidth / pictureWidth, windowHeight / pictureHeight), 0.01f);
    // Whole pixels, so that the picture's edges fall on the screen's.
    const float scaledWidth = std::round(pictureWidth * layout.scale);
    const float scaledHeight = std::round(pictureHeight * layout.scale);
    layout.offsetX = std::floor((windowWidth - scaledWidth) / 2.0f);
    layout.offsetY = std::floor((windowHeight - scaledHeight) / 2.0f);
    layout.area = {layout.offsetX, layout.offsetY, scaledWidth, scaledHeight};
    layout.ownSize = windowSize.x == static_cast<unsigned int>(horizontalPixels) &&
                     windowSize.y == static_cast<unsigned int>(verticalPixels);
    // One unit of drawing is one pixel of the window, whatever its size, so
    // that characters are rasterised at the scaled size rather than
    // stretched. The viewport may reach past the window's edges.
    const auto projectionWidth = static_cast<float>(std::bit_ceil(windowSize.x));
    const auto projectionHeight = static_cast<float>(std::bit_ceil(windowSize.y));
    sf::View view(sf::FloatRect(0.0f, 0.0f, projectionWidth, projectionHeight));
    view.setViewport({0.0f, 0.0f, projectionWidth / windowWidth, projectionHeight / windowHeight});
    window->setView(view);
    prepareGlyphs();
    // A software graphics driver learns the new size of the window's
    // buffers at a swap: until then it would draw into buffers of the old
    // size. So one cleared frame is shown at once, which also blanks what
    // the window showed at the old size; the next frame is painted whatever
    // it draws.
    clearBackBuffer();
    window->display();
    clearBackBuffer();
    cellsInWindow = 0;
    batch.clear();
    frameMemory.requestRepaint();
}

void DisplayManager::Impl::prepareGlyphs() {
    // Glyphs live in textures, which need the window's graphics context.
    batch.prepare(fontLoaded && window ? font.get() : nullptr, scaledGlyphSize());
    updateReach();
    // Drawn at another size or with another font, no area looks the same.
    areaMemory.forget();
}

void DisplayManager::Impl::bindWindowPixels() {
    // A hardware driver may show its own frames later than pixels put now;
    // a software renderer puts its pixels through the same connection, in
    // order, as these are.
    areaMemory.forget();
    if (presenter.available() && presenter.drawsInSoftware()) {
        windowPixels.bind(presenter.connection(), presenter.drawable());
    } else {
        windowPixels.release();
    }
    screenFromMemory = false;
}

void DisplayManager::Impl::updateReach() {
    // A background cell lies a tenth of a cell left of and a fifth below the
    // character's position; a glyph may reach further. Two pixels more
    // cover positions rounded to whole pixels and the edges' smoothing.
    const float cellWidth = charWidth() * layout.scale;
    const float cellHeight = charHeight() * layout.scale;
    const sf::FloatRect glyphs = batch.glyphExtent();
    constexpr float MARGIN_PIXELS = 2.0f;
    CellReach reach;
    reach.left = std::min(-0.1f, glyphs.left / cellWidth) - MARGIN_PIXELS / cellWidth;
    reach.right = std::max(0.9f, (glyphs.left + glyphs.width) / cellWidth) + MARGIN_PIXELS / cellWidth;
    reach.top = std::min(0.2f, glyphs.top / cellHeight) - MARGIN_PIXELS / cellHeight;
    reach.bottom = std::max(1.2f, (glyphs.top + glyphs.height) / cellHeight) + MARGIN_PIXELS / cellHeight;
    damage.setReach(reach);
}

void DisplayManager::setWindowTitle(const std::string& title) {
    impl->windowTitle = title;
    if (impl->window) {
        impl->window->setTitle(impl->windowTitle);
    }
}

void DisplayManager::setWindowName(const std::string& title, const std::string& className) {
    impl->windowClass = className;
    setWindowTitle(title);
    if (impl->window) {
        impl->frameMemory.setPeriodicRepaint(
            !impl->watcher.watch(impl->window->getSystemHandle(), className));
    }
}

const std::string& DisplayManager::getWindowClass() const { return impl->windowClass; }

bool DisplayManager::isWindowSeen() const { return impl->window && impl->watcher.seen(); }

void DisplayManager::setFullScreen(bool fullScreen) {
    Impl& state = *impl;
    if (!state.window || fullScreen == state.fullScreen) {
        return;
    }
    if (fullScreen) {
        state.windowedSize = state.window->getSize();
        state.recreateWindow(sf::VideoMode::getDesktopMode(), sf::Style::Fullscreen);
    } else {
        state.recreateWindow(sf::VideoMode(state.windowedSize.x, state.windowedSize.y, BITS_PER_PIXEL),
                             sf::Style::Default);
    }
    state.fullScreen = fullScreen;
    LogManager::getInstance().writeLog("DisplayManager::setFullScreen(): %s, %u x %u pixels.",
                                       fullScreen ? "Full screen" : "Windowed", state.window->getSize().x,
                                       state.window->getSize().y);
}

bool DisplayManager::isFullScreen() const { return impl->fullScreen; }

void DisplayManager::shutDown() {
    LogManager::getInstance().writeLog("DisplayManager::shutDown()");
    closeWindow();
    setStarted(false);
}

void DisplayManager::closeWindow() {
    impl->watcher.stop();
    // Its connection may close with the window; the memory shares pixels
    // with the server over it.
    impl->areaMemory.forget();
    impl->windowPixels.release();
    impl->screenFromMemory = false;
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
    impl->backBufferKept = false;
    impl->damage.forgetShown();
    impl->framesPainted = 0;
    impl->counts = {};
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
    // A batched cell waits for the swap, which paints the frame only when it
    // differs from the one on screen. A frame draws a few thousand cells, so
    // the rest, the tracing line included, costs more than remembering them.
    const LogManager& log = LogManager::getInstance();
    constexpr int TRACING = 3;
    const bool traced = log.getLogLevel() >= TRACING;
    if (!traced && !perCellDrawing) {
        return 0;
    }
    const float pixelX = where.x * state.charWidth();
    const float pixelY = where.y * state.charHeight();
    log.writeLog(TRACING,
                 "DisplayManager::drawCh(): Drew char '%c' at spaces (%.1f,%.1f) -> pixels (%.1f,%.1f)", ch,
                 static_cast<double>(where.x), static_cast<double>(where.y), static_cast<double>(pixelX),
                 static_cast<double>(pixelY));
    if (perCellDrawing) {
        state.stopKeepingBackBuffer();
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

void DisplayManager::Impl::batchBars() {
    if (layout.ownSize) {
        return;
    }
    // Glyphs in the outer cells reach a little past the picture's edges:
    // the bars cover what they would paint there, as the edges of a window
    // of the picture's size cut it off.
    const sf::Vector2u size = window->getSize();
    const auto windowWidth = static_cast<float>(size.x);
    const auto windowHeight = static_cast<float>(size.y);
    const sf::FloatRect& area = layout.area;
    const float right = area.left + area.width;
    const float bottom = area.top + area.height;
    batch.addRectangle({0.0f, 0.0f, area.left, windowHeight}, sf::Color::Black);
    batch.addRectangle({right, 0.0f, windowWidth - right, windowHeight}, sf::Color::Black);
    batch.addRectangle({0.0f, 0.0f, windowWidth, area.top}, sf::Color::Black);
    batch.addRectangle({0.0f, bottom, windowWidth, windowHeight - bottom}, sf::Color::Black);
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
    // Nobody sees a hidden window: its frames are neither painted nor shown,
    // and the first one seen again is painted whole.
    state.watcher.poll();
    if (state.watcher.takeExposure()) {
        state.frameMemory.requestRepaint();
    }
    if (!state.watcher.seen()) {
        state.dropFrame();
        return 0;
    }
    const std::int64_t now = nowMicroseconds();
    const FrameMemory::Showing showing = state.frameMemory.whatToShow(now);
    if (!state.skipUnchangedFrames) {
        state.paint(FrameMemory::Showing::WHOLE);
    } else if (showing == FrameMemory::Showing::NOTHING) {
        state.dropFrame();
        return 0;
    } else {
        state.paint(showing);
    }
    state.frameMemory.shown(now);
    return 0;
}

void DisplayManager::Impl::paint(FrameMemory::Showing showing) {
    if (!presentsPartially()) {
        damage.forgetShown();
        presentFrame();
        ++counts.wholeFrames;
        counts.pixelsPresented += wholeWindow().pixels();
        return;
    }
    if (backBufferKept && showing == FrameMemory::Showing::AGAIN && !screenFromMemory) {
        // The window system may have lost the window's pixels; the back
        // buffer still holds them.
        showArea(wholeWindow());
        // The frame memory swaps its lists even for the same frame.
        damage.forgetShown();
        ++counts.copiedFrames;
        ++framesPainted;
        return;
    }
    if (backBufferKept && showing == FrameMemory::Showing::CHANGED && paintDamage()) {
        return;
    }
    paintWhole();
}

void DisplayManager::Impl::paintWhole() {
    damage.forgetShown();
    drawPending();
    showArea(wholeWindow());
    backBufferKept = true;
    screenFromMemory = false;
    cellsInWindow = 0;
    ++counts.wholeFrames;
    ++framesPainted;
}

// Draws and shows only where the frame differs from the one on screen; false,
// having drawn nothing, when that is most of the window: the caller then
// paints it whole.
bool DisplayManager::Impl::paintDamage() {
    damagedAreas.clear();
    for (const GridRect& rect : damage.find(frameMemory.frameOnScreen(), frameMemory.frameBeingDrawn())) {
        const PixelArea area = toPixels(rect);
        if (area.width > 0 && area.height > 0) {
            damagedAreas.push_back(area);
        }
    }
    const PixelArea whole = wholeWindow();
    if (!paintsInParts(damagedAreas, whole)) {
        return false;
    }
    window->setActive(true);
    const bool fromMemory = showsAreasFromMemory();
    areasDrawn.clear();
    for (const PixelArea& area : damagedAreas) {
        gatherCellsReaching(area);
        if (fromMemory && showFromMemory(area)) {
            continue;
        }
        drawArea(area, whole.height);
        if (fromMemory) {
            areasDrawn.emplace_back(area, areaCells);
        }
    }
    presenter.unlimit();
    if (fromMemory) {
        showDrawnAreasAndRememberThem(whole.height);
    } else if (showsAsOne(damagedAreas, whole)) {
        showArea(boundsOf(damagedAreas));
    } else {
        for (const PixelArea& area : damagedAreas) {
            showArea(area);
        }
    }
    cellsInWindow = 0;
    // The frame memory keeps the cells of the frame shown where they are.
    damage.afterIsShown();
    ++counts.partialFrames;
    ++framesPainted;
    return true;
}

void DisplayManager::Impl::gatherCellsReaching(const PixelArea& area) {
    areaCells.clear();
    for (const FrameCell& cell : frameMemory.frameBeingDrawn()) {
        if (reaches(cell, area)) {
            areaCells.push_back(cell);
        }
    }
}

// Clears the area of the back buffer and draws into it, in the frame's
// order, every cell that reaches it.
void DisplayManager::Impl::drawArea(const PixelArea& area, int windowHeight) {
    presenter.limitTo(area, windowHeight);
    window->clear(sf::Color::Black);
    for (const FrameCell& cell : areaCells) {
        batchCell(cell);
    }
    batchBars();
    batch.drawTo(*window);
}

bool DisplayManager::Impl::showFromMemory(const PixelArea& area) {
    KeptPixels* pixels = areaMemory.find(area, areaCells);
    if (pixels == nullptr) {
        return false;
    }
    if (!pixels->shared) {
        pixels->shared = windowPixels.share(pixels->own);
        if (pixels->shared) {
            pixels->own = {};
        }
    }
    if (pixels->shared) {
        windowPixels.put(area, pixels->shared);
    } else {
        windowPixels.put(area, pixels->own.data());
    }
    counts.pixelsPresented += area.pixels();
    ++counts.areasFromMemory;
    screenFromMemory = true;
    return true;
}

// Read back and put into the window as the remembered areas are, rather than
// copied by the graphics driver: once an area came from memory, the back
// buffer no longer holds what the window shows around the drawn ones.
void DisplayManager::Impl::showDrawnAreasAndRememberThem(int windowHeight) {
    for (auto& [area, cells] : areasDrawn) {
        presenter.readBack(area, windowHeight, pixelsRead);
        windowPixels.put(area, pixelsRead.data());
        counts.pixelsPresented += area.pixels();
        if (areaMemory.canKeep(area)) {
            // The next read fills a new list: kept, these are not copied.
            areaMemory.remember(area, cells, KeptPixels{std::move(pixelsRead), {}});
        }
    }
    windowPixels.flush();
}

void DisplayManager::Impl::showArea(const PixelArea& area) {
    presenter.present(area, static_cast<int>(window->getSize().y));
    counts.pixelsPresented += area.pixels();
}

PixelArea DisplayManager::Impl::toPixels(const GridRect& rect) const {
    const float cellWidth = charWidth() * layout.scale;
    const float cellHeight = charHeight() * layout.scale;
    const PixelArea whole = wholeWindow();
    // A pixel more on every side: cell edges fall between pixels.
    const int left = std::max(
        0, static_cast<int>(std::floor(layout.offsetX + static_cast<float>(rect.left) * cellWidth)) - 1);
    const int top = std::max(
        0, static_cast<int>(std::floor(layout.offsetY + static_cast<float>(rect.top) * cellHeight)) - 1);
    const int right = std::min(
        whole.width,
        static_cast<int>(std::ceil(layout.offsetX + static_cast<float>(rect.right) * cellWidth)) + 1);
    const int bottom = std::min(
        whole.height,
        static_cast<int>(std::ceil(layout.offsetY + static_cast<float>(rect.bottom) * cellHeight)) + 1);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool DisplayManager::Impl::reaches(const FrameCell& cell, const PixelArea& area) const {
    const CellReach& reach = damage.getReach();
    const float cellWidth = charWidth() * layout.scale;
    const float cellHeight = charHeight() * layout.scale;
    const float left = layout.offsetX + (cell.position.x + reach.left) * cellWidth;
    const float right = layout.offsetX + (cell.position.x + reach.right) * cellWidth;
    const float top = layout.offsetY + (cell.position.y + reach.top) * cellHeight;
    const float bottom = layout.offsetY + (cell.position.y + reach.bottom) * cellHeight;
    return right > static_cast<float>(area.left) && left < static_cast<float>(area.left + area.width) &&
           bottom > static_cast<float>(area.top) && top < static_cast<float>(area.top + area.height);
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
    // do before the swap: then a skipped frame costs the window nothing. A
    // kept back buffer already holds the frame.
    if (backBufferDirty && !backBufferKept) {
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
    // Drawn outside the partial path (whole, or read back mid-frame), the
    // frame goes on a cleared buffer.
    stopKeepingBackBuffer();
    const std::vector<FrameCell>& cells = frameMemory.frameBeingDrawn();
    for (std::size_t i = cellsInWindow; i < cells.size(); ++i) {
        batchCell(cells[i]);
    }
    // Over whatever was drawn, batched or cell by cell.
    if (!cells.empty()) {
        batchBars();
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
bool isWindowOptional() { return headless || drawObserver != nullptr; }

sf::RenderWindow* displayWindow() { return displayState != nullptr ? displayState->window.get() : nullptr; }

void windowResized(unsigned int width, unsigned int height) {
    if (displayState != nullptr && displayState->window) {
        displayState->fitPicture({width, height});
    }
}

bool windowMayHaveEvents() {
    if (displayState == nullptr || !displayState->window) {
        return false;
    }
    auto* connection = static_cast<::Display*>(displayState->presenter.connection());
    return connection == nullptr || connectionHasInput(connection);
}

void toggleFullScreen() {
    DisplayManager& display = DisplayManager::getInstance();
    display.setFullScreen(!display.isFullScreen());
}

Vector windowPointToCell(int windowX, int windowY) {
    const DisplayManager::Impl& state = *displayState;
    const PictureLayout& layout = state.layout;
    const float pictureX = (static_cast<float>(windowX) - layout.offsetX) / layout.scale;
    const float pictureY = (static_cast<float>(windowY) - layout.offsetY) / layout.scale;
    return {pictureX / state.charWidth(), pictureY / state.charHeight()};
}

void setPartialPresentation(bool allowed) {
    DisplayManager::getInstance().drawPending();
    partialPresentationAllowed = allowed;
}

PresentationCounts presentationCounts() {
    PresentationCounts counts = displayState->counts;
    counts.partialAvailable = displayState->window != nullptr && displayState->presenter.available();
    counts.areaMemoryAvailable = displayState->window != nullptr && displayState->showsAreasFromMemory();
    return counts;
}

void setPerCellDrawing(bool perCell) {
    DisplayManager::getInstance().drawPending();
    perCellDrawing = perCell;
}

} // namespace detail
} // namespace lx
