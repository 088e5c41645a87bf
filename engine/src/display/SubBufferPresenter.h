#pragma once

namespace lx {

// A rectangle of window pixels, from the window's top left.
struct PixelArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    long long pixels() const { return width * static_cast<long long>(height); }
};

// Draws into and shows parts of the back buffer of the current graphics
// context, through the GLX extension that copies a rectangle of the back
// buffer to the front (GLX_MESA_copy_sub_buffer). Nothing is swapped, so the
// back buffer keeps what was drawn into it. Every function is looked up at
// run time through the libraries the window library has already loaded:
// the engine gains no build dependency.
class SubBufferPresenter {
public:
    // Looks the functions up for the context current now, and keeps its
    // connection and drawable; false when the driver does not offer the
    // extension. Bound again whenever the window is made anew.
    bool bind();
    bool available() const { return copySubBuffer != nullptr; }

    // Limits drawing and clearing to an area, or lifts the limit.
    void limitTo(const PixelArea& area, int windowHeight) const;
    void unlimit() const;
    // Copies an area of the back buffer to the window.
    void present(const PixelArea& area, int windowHeight) const;
    // The X connection of the context current at bind(), or null: the one
    // the window library also reads the window's events from.
    void* connection() const { return boundConnection; }

private:
    using Function = void (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    using Scissor = void (*)(int x, int y, int width, int height);
    using Capability = void (*)(unsigned int capability);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();

    CopySubBuffer copySubBuffer = nullptr;
    Scissor scissor = nullptr;
    Capability enable = nullptr;
    Capability disable = nullptr;
    void* boundConnection = nullptr;
    unsigned long boundDrawable = 0;
};

} // namespace lx
