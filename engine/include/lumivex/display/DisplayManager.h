#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

#include <memory>
#include <string>

namespace lx {

inline constexpr const char* FONT_FILE_NAME = "lx-font.ttf";
inline constexpr const char* WINDOW_TITLE = "Lumivex";

// Owns the one window and draws everything as coloured characters on a grid
// of 84 x 32 cells, each over its own opaque background cell. The picture
// keeps its 4:3 shape in a window of any size: it is drawn at the largest
// scale that fits, centred, with black bars on the other sides.
class DisplayManager : public Manager {
public:
    static DisplayManager& getInstance();

    ~DisplayManager() override;
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // Opens the window and loads the font from the data root. -1 when the
    // font is missing (the window stays open) or when no window could be made.
    int startUp() override;
    void shutDown() override;

    // True while the window is open.
    bool hasWindow() const;

    // Draws one character at a cell position; -1 when there is no window.
    int drawCh(Vector where, char ch, Color color);
    // Draws a string left-aligned, centred or right-aligned on `where`.
    int drawString(Vector where, const std::string& text, Alignment alignment, Color color);
    // Shows the frame drawn so far and clears the next one; -1 with no window.
    // A frame that draws exactly what the window already shows is neither
    // painted nor shown again (the screen keeps its pixels), except that the
    // window is repainted when the window system says it lost pixels (or,
    // where it cannot say so, every half second). Nothing is painted while
    // nobody can see the window (isWindowSeen).
    int swapBuffers();
    // The next swapBuffers paints and shows its frame even when it is the same
    // as the one on screen: for when the window may have lost its pixels.
    void repaintNextFrame();
    // On by default; off, every frame is painted (for measuring the saving).
    void setSkipUnchangedFrames(bool skip);
    // Frames painted and shown since the window opened.
    long getFramesPainted() const;
    // Puts the characters batched so far into the frame being drawn without
    // showing it, so that the frame can be read back; swapBuffers does this
    // itself. -1 with no window.
    int drawPending();

    // The window's title, "Lumivex" unless set; set it before start-up (an
    // open window takes it at once).
    void setWindowTitle(const std::string& title);
    const std::string& getWindowTitle() const;
    // The title and the class (WM_CLASS) by which the desktop knows the
    // game's window and matches it to its menu entry; best set before
    // start-up, so that the window opens with them. Unset, the class is the
    // window library's own.
    void setWindowName(const std::string& title, const std::string& className);
    const std::string& getWindowClass() const;

    // False while the window system says nobody can see the window
    // (minimised, unmapped, on another desktop, wholly covered): then frames
    // are neither painted nor shown, and the first frame seen again is
    // painted whole. The game's passes go on as ever.
    bool isWindowSeen() const;

    // Full screen at the desktop's resolution, or back to the window's size
    // before it. Nothing happens without a window.
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;

    int getHorizontalChars() const;
    int getVerticalChars() const;
    // The picture's own size, 1024 x 768, whatever the window's size.
    int getHorizontalPixels() const;
    int getVerticalPixels() const;
    // A cell's size in the picture's own pixels.
    float charWidth() const;
    float charHeight() const;

    // False when the font could not be loaded: no character can be drawn.
    bool hasFont() const;

    // The window and the drawing state, which live in the engine's sources.
    struct Impl;

private:
    DisplayManager();
    void closeWindow();

    std::unique_ptr<Impl> impl;
};

} // namespace lx
