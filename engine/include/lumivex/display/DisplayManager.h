#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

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
class FrameRecorder;

// How drawCh reaches the window: batched into one draw call per frame, or one
// rectangle and one text drawn at once for every character (the reference
// the batch is checked against, pixel for pixel).
enum class DrawMode { BATCHED, PER_CELL };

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
    int swapBuffers();
    // Puts the characters batched so far into the frame being drawn without
    // showing it, so that the frame can be read back; swapBuffers does this
    // itself. -1 with no window.
    int drawPending();

    // The window's title, "Lumivex" unless set; set it before start-up (an
    // open window takes it at once).
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const { return windowTitle; }

    // Batched unless set otherwise; what is already batched is drawn first,
    // so the order of the frame holds.
    void setDrawMode(DrawMode mode);
    DrawMode getDrawMode() const { return drawMode; }

    int getHorizontalChars() const { return horizontalChars; }
    int getVerticalChars() const { return verticalChars; }
    int getHorizontalPixels() const { return horizontalPixels; }
    int getVerticalPixels() const { return verticalPixels; }
    float charWidth() const;
    float charHeight() const;

    // False when the font could not be loaded: no character can be drawn.
    bool hasFont() const { return fontLoaded; }

    // The window, for the input manager; null when none exists.
    sf::RenderWindow* getWindow() const { return window.get(); }

    // Attaches (or, with null, detaches) a recorder that sees every drawn
    // character. Not owned.
    void setRecorder(FrameRecorder* newRecorder) { recorder = newRecorder; }
    FrameRecorder* getRecorder() const { return recorder; }

private:
    DisplayManager();
    bool createWindow();
    unsigned int glyphSize() const;
    void drawCellBackground(float pixelX, float pixelY);
    void drawGlyph(float pixelX, float pixelY, char ch, sf::Color ink);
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
    DrawMode drawMode = DrawMode::BATCHED;
    // The colour last painted, which a value outside the table keeps.
    Color lastColor = COLOR_NONE;
    FrameRecorder* recorder = nullptr;
    // Set by the test seam: startUp opens no window.
    bool headless = false;

    friend class EngineReset;
};

} // namespace lx
