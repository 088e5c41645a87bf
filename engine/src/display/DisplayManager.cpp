#include <lumivex/display/DisplayManager.h>

#include "core/FileChecks.h"
#include "display/CellBatch.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DrawnCell.h>
#include <lumivex/display/FrameRecorder.h>

#include <SFML/Graphics.hpp>

// After SFML: Xlib defines macros (None, Status, ...) that its headers use.
#include <X11/Xlib.h>

#include <algorithm>
#include <locale>

namespace lx {
namespace {

constexpr unsigned int BITS_PER_PIXEL = 32;
constexpr unsigned int INITIAL_CHARACTER_SIZE = 30;

sf::Color toSfml(Rgba color) { return {color.r, color.g, color.b, color.a}; }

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

DisplayManager::DisplayManager() : batch(std::make_unique<CellBatch>()) {}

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
    const std::string fontPath = DataPaths::resolve(FONT_FILE_NAME);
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
    // What was batched for this window is not drawn into the next. The text
    // and rectangle belong to no window; they can stay.
    batch->clear();
}

int DisplayManager::drawCh(Vector where, char ch, Color color) {
    if (isDrawableColor(color)) {
        lastColor = color;
    }
    if (recorder != nullptr) {
        recorder->record(DrawnCell{where, ch, lastColor});
    }
    if (!window) {
        if (recorder != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog(2, "DisplayManager::drawCh(): No window allocated.");
        return -1;
    }
    const float pixelX = where.x * charWidth();
    const float pixelY = where.y * charHeight();
    const bool batched = drawMode == DrawMode::BATCHED;
    if (batched) {
        batch->addRectangle(cellBackground(pixelX, pixelY, charWidth(), charHeight()),
                            toSfml(backgroundColor));
    } else {
        drawCellBackground(pixelX, pixelY);
    }
    LogManager::getInstance().writeLog(
        3, "DisplayManager::drawCh(): Drew char '%c' at spaces (%.1f,%.1f) -> pixels (%.1f,%.1f)", ch,
        static_cast<double>(where.x), static_cast<double>(where.y), static_cast<double>(pixelX),
        static_cast<double>(pixelY));
    // Without a font only the background cells can be drawn.
    if (fontLoaded) {
        // lastColor already holds the previous colour when `color` is out of range.
        const sf::Color ink = toSfml(colorToRgba(lastColor));
        if (batched) {
            batch->addGlyph(pixelX, pixelY, ch, ink);
        } else {
            drawGlyph(pixelX, pixelY, ch, ink);
        }
    }
    return 0;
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
    if (recorder != nullptr) {
        recorder->frameShown();
    }
    if (!window) {
        if (recorder != nullptr) {
            return 0;
        }
        LogManager::getInstance().writeLog("DisplayManager::swapBuffers(): No window allocated.");
        return -1;
    }
    drawPending();
    window->display();
    window->clear(toSfml(backgroundColor));
    return 0;
}

int DisplayManager::drawPending() {
    if (!window) {
        return -1;
    }
    batch->drawTo(*window);
    return 0;
}

void DisplayManager::setDrawMode(DrawMode mode) {
    drawPending();
    drawMode = mode;
}

} // namespace lx
