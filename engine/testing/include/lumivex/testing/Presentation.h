#pragma once

namespace lx {

// On unless set off. On, where the graphics driver can show a part of the
// window's back buffer, a frame that differs from the one on screen in a few
// places is drawn and shown there alone, and the periodic repaint shows the
// kept frame again without drawing it. Off, every painted frame is drawn and
// shown whole: the path taken where the driver cannot. A fresh engine turns
// it on.
void setPartialPresentation(bool on);

// How the window's frames reached the screen since it opened.
struct PresentationCounts {
    long wholeFrames = 0;
    long partialFrames = 0;
    // Frames shown again from the kept back buffer, without drawing.
    long copiedFrames = 0;
    // Changed areas shown as they were drawn the last time the same
    // characters were there, without drawing them again.
    long areasFromMemory = 0;
    long long pixelsPresented = 0;
    // The driver can show a part of the back buffer.
    bool partialAvailable = false;
    // Areas drawn before can be shown from memory (a software renderer).
    bool areaMemoryAvailable = false;
};
PresentationCounts presentationCounts();

} // namespace lx
