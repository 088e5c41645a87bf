#pragma once

#include <string>

struct _XDisplay;

namespace lx {

// True when the X connection has events queued or data waiting to be read.
// Costs one non-blocking check of the socket: asks nothing of the server,
// and reads nothing, unlike asking the library for events (two reads).
bool connectionHasInput(_XDisplay* connection);

// Hears from the window system, on a connection of its own, what the window
// library does not report: whether anybody can see the window (it is mapped,
// so not minimised or on another desktop, and not wholly covered) and when
// it has lost its pixels (an exposure). Hearing nothing costs one
// non-blocking check of the connection; nothing waits for the server.
class WindowWatcher {
public:
    WindowWatcher() = default;
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    // Watches the X window `window` from now on, and gives it the class
    // `className` (WM_CLASS, both parts) unless that is empty. False when the
    // window system cannot be reached: nothing is watched then.
    bool watch(unsigned long window, const std::string& className);
    void stop();
    bool watching() const { return watched != 0; }

    // Takes in what the window system said since the last call.
    void poll();
    // True unless the window system said that nobody can see the window.
    bool seen() const { return mapped && !covered; }
    // True once after the window was shown again or lost some of its pixels.
    bool takeExposure();

private:
    _XDisplay* connection = nullptr;
    unsigned long watched = 0;
    bool mapped = true;
    bool covered = false;
    bool exposed = false;
};

} // namespace lx
