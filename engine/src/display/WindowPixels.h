#pragma once

#include "display/SubBufferPresenter.h"

#include <cstdint>
#include <vector>

namespace lx {

// Pixels in memory shared with the X server, which reads them in place: a
// put then sends the server a few bytes instead of the pixels themselves.
// Made by WindowPixels::share; empty where memory cannot be shared (another
// machine's server, or one kept apart from this process's memory).
class SharedPixels {
public:
    SharedPixels() = default;
    ~SharedPixels() { release(); }
    SharedPixels(SharedPixels&& other) noexcept { take(other); }
    SharedPixels& operator=(SharedPixels&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    explicit operator bool() const { return address != nullptr; }

private:
    friend class WindowPixels;
    void release();
    void take(SharedPixels& other);

    // The connection the server knows the memory on, which must outlive it.
    void* display = nullptr;
    // The server's name for the memory, and the system's.
    unsigned long segment = 0;
    int id = -1;
    void* address = nullptr;
};

// Puts pixels kept in memory straight into the window through the X server,
// for the areas shown from the display's memory of areas drawn before. Only
// for a window of the common 24-bit true-colour kind, whose pixels are
// 0x00RRGGBB: the format the graphics library reads its back buffer in.
// A put waits for no answer; the requests leave at `flush`.
class WindowPixels {
public:
    WindowPixels() = default;
    ~WindowPixels() { release(); }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // Binds to a window on an X connection; false, bound to nothing, when
    // its pixels are of another format.
    bool bind(void* connection, unsigned long window);
    // Before the window or its connection goes, and after every SharedPixels
    // made for it is gone.
    void release();
    bool available() const { return graphicsContext != nullptr; }

    // `pixels` holds the area's rows from the top, `area.width` each.
    void put(const PixelArea& area, const std::uint32_t* pixels) const;
    void put(const PixelArea& area, const SharedPixels& pixels) const;
    // A copy of `pixels` in memory the server reads in place; empty when
    // the server cannot, which is then not asked again.
    SharedPixels share(const std::vector<std::uint32_t>& pixels);
    void flush() const;

private:
    void* display = nullptr;
    unsigned long drawable = 0;
    // The X graphics context the pixels are put with (an Xlib GC).
    void* graphicsContext = nullptr;
    // The server has the shared-memory extension, and no attempt failed.
    bool sharing = false;
};

} // namespace lx
