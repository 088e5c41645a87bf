#pragma once

#include <cstdint>
#include <vector>

namespace lx {

// A rectangle of window pixels, from the window's top left.
struct PixelArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    long long pixels() const { return width * static_cast<long long>(height); }
    friend bool operator==(const PixelArea&, const PixelArea&) = default;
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
    // The pixels of an area of the back buffer, rows from the top, each
    // 0x00RRGGBB (the top byte is the buffer's alpha); waits for what is
    // being drawn there.
    void readBack(const PixelArea& area, int windowHeight, std::vector<std::uint32_t>& pixels) const;
    // Whether the graphics library draws in the processor (one of Mesa's
    // software renderers), putting its pixels into the window through the X
    // server, in order with the connection's other requests.
    bool drawsInSoftware() const { return softwareRenderer; }
    // The X connection of the context current at bind(), or null: the one
    // the window library also reads the window's events from.
    void* connection() const { return boundConnection; }
    // The window the context draws into, as bound.
    unsigned long drawable() const { return boundDrawable; }

private:
    using Function = void (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    using Scissor = void (*)(int x, int y, int width, int height);
    using Capability = void (*)(unsigned int capability);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using ReadPixels = void (*)(int x, int y, int width, int height, unsigned int format, unsigned int type,
                                void* pixels);
    using GetString = const unsigned char* (*)(unsigned int name);

    CopySubBuffer copySubBuffer = nullptr;
    Scissor scissor = nullptr;
    Capability enable = nullptr;
    Capability disable = nullptr;
    ReadPixels readPixels = nullptr;
    bool softwareRenderer = false;
    void* boundConnection = nullptr;
    unsigned long boundDrawable = 0;
};

} // namespace lx
