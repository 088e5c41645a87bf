#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

#include <cstddef>
#include <memory>
#include <string>

namespace sf {
class Color;
class Font;
class RectangleShape;
class RenderWindow;
class Text;
} // namespace sf

namespace lx {

class CellBatch;
class FrameMemory;
struct DrawnCell;

inline constexpr const char* FONT_FILE_NAME = "lx-font.ttf";
inline constexpr const char* WINDOW_TITLE = "Lumivex";

// Owns the one window and draws everything as coloured characters on a grid
// of 84 x 32 cells, each over its own opaque background cell.
class DisplayManager : public Manager {
public:
    static DisplayManager& getInstance();

    ~DisplayManager() override;

    // Opens the window and loads the font from the data root. -1 when the
    // font is missing (the window stays open) or when no window could be made.
    int startUp() override;
    void shutDown() override;

    // Draws one character at a cell position; -1 when there is no window.
    int drawCh(Vector where, char ch, Color color);
    // Draws a string left-aligned, centred or right-aligned on `where`.
    int drawString(Vector where, const std::string& text, Alignment alignment, Color color);
    // Shows the frame drawn so far and clears the next one; -1 with no window.
    // A frame that draws exactly what the window already shows is neither
    // painted nor shown again (the screen keeps its pixels), except that the
    // window is repainted at least every half second.
    int swapBuffers();
    // The next swapBuffers paints and shows its frame even when it is the same
    // as the one on screen: for when the window may have lost its pixels.
    void repaintNextFrame();
    // On by default; off, every frame is painted (for measuring the saving).
    void setSkipUnchangedFrames(bool skip) { skipUnchangedFrames = skip; }
    // Frames painted and shown since the window opened.
    long getFramesPainted() const { return framesPainted; }
    // Puts the characters batched so far into the frame being drawn without
    // showing it, so that the frame can be read back; swapBuffers does this
    // itself. -1 with no window.
    int drawPending();

    // The window's title, "Lumivex" unless set; set it before start-up (an
    // open window takes it at once).
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const { return windowTitle; }

    int getHorizontalChars() const { return horizontalChars; }
    int getVerticalChars() const { return verticalChars; }
    int getHorizontalPixels() const { return horizontalPixels; }
    int getVerticalPixels() const { return verticalPixels; }
    float charWidth() const;
    float charHeight() const;

    // False when the font could not be loaded: no character can be drawn.
    bool hasFont() const { return fontLoaded; }
    // True while the window is open.
    bool hasWindow() const { return window != nullptr; }

    // The window, for the input manager; null when none exists.
    sf::RenderWindow* getWindow() const { return window.get(); }

private:
    DisplayManager();
    bool createWindow();
    unsigned int glyphSize() const;
    void drawCellBackground(float pixelX, float pixelY);
    void drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink);
    void batchCell(const DrawnCell& cell);
    void presentFrame();
    void dropFrame();
    void closeWindow();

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

    // Made on first use and only reconfigured afterwards, so that drawing a
    // character allocates nothing.
    std::unique_ptr<sf::RectangleShape> cellShape;
    std::unique_ptr<sf::Text> glyph;
    // The frame's characters, drawn with one call at the swap.
    std::unique_ptr<CellBatch> batch;
    // The cells of the frame on screen and of the one being drawn.
    std::unique_ptr<FrameMemory> frameMemory;
    // How many cells of the frame being drawn are already in the back buffer
    // (drawn cell by cell, or put there by drawPending).
    std::size_t cellsInWindow = 0;
    // The back buffer holds more than the cleared background.
    bool backBufferDirty = false;
    bool skipUnchangedFrames = true;
    long framesPainted = 0;
    // The colour last painted, which a value outside the table keeps.
    Color lastColor = COLOR_NONE;
};

} // namespace lx
