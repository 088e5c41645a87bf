#pragma once

#include "display/FrameCell.h"

namespace lx::detail {

// What the display offers the engine's testing library: kept out of the
// installed headers, so that a game sees only the drawing API. The display is
// a singleton, so this state lives beside it in its own unit, not in the
// public class.

// Sees what the display draws. While one is attached and no window exists,
// drawing and swapping succeed as if a window were there, which is how a
// test runs the engine without a screen.
class DrawObserver {
public:
    // Every drawCh, in order, with the colour it was painted in.
    virtual void cellDrawn(const FrameCell& cell) = 0;
    // Every swapBuffers, whether it paints its frame or skips it.
    virtual void frameSwapped() = 0;

protected:
    ~DrawObserver() = default;
};

// Not owned; null detaches.
void setDrawObserver(DrawObserver* observer);

// While set, startUp opens no window, whatever DISPLAY says.
void setDisplayHeadless(bool headless);
// True when headless or observed: the engine may then run without a window.
bool isWindowOptional();

// drawCh batches its characters into one draw call at the swap unless this
// is set: then it draws one rectangle and one text at once for every
// character, the reference the batch is checked against pixel for pixel.
// What is already batched is drawn first, so the order of the frame holds.
void setPerCellDrawing(bool perCell);

// On by default: where the graphics driver can show a part of the back
// buffer, a frame that differs from the one on screen in a few places is
// drawn and shown there alone. Off, every painted frame is drawn and shown
// whole, as where the driver cannot. What is already batched is drawn first.
void setPartialPresentation(bool allowed);

// How the window's frames reached the screen since it opened.
struct PresentationCounts {
    long wholeFrames = 0;   // drawn and shown whole
    long partialFrames = 0; // drawn and shown where they changed
    long copiedFrames = 0;  // the kept frame shown again, not drawn
    // Areas of partial frames shown from the memory of areas drawn before.
    long areasFromMemory = 0;
    long long pixelsPresented = 0;
    // The driver can show a part of the back buffer.
    bool partialAvailable = false;
    // Areas drawn before can be shown from memory.
    bool areaMemoryAvailable = false;
};
PresentationCounts presentationCounts();

} // namespace lx::detail
