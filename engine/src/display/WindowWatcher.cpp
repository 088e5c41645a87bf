/*
 * Keeps an X connection of its own on which the server reports one window's mapping, visibility
 * and exposure, and turns those events into flags. watch() opens the connection on first use and
 * selects the events, poll() drains what has arrived, and takeExposure() hands out the exposure
 * flag and clears it. stop() leaves the connection open for the next watch(); the destructor
 * closes it.
 */
#include "display/WindowWatcher.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <vector>

namespace lx {

bool connectionHasInput(_XDisplay* connection) {
    // Events already read into Xlib's queue no longer show on the socket, so the queue is checked
    // first.
    if (XEventsQueued(connection, QueuedAlready) > 0) {
        return true;
    }
    pollfd readable{ConnectionNumber(connection), POLLIN, 0};
    return poll(&readable, 1, 0) > 0;
}

WindowWatcher::~WindowWatcher() {
    stop();
    if (connection != nullptr) {
        XCloseDisplay(connection);
    }
}

namespace {

void nameClass(Display* connection, Window window, const std::string& className) {
    // Both parts: desktops match either against the menu entry's window class.
    std::vector<char> name(className.begin(), className.end());
    // XClassHint takes non-const pointers to terminated strings, hence this writable copy.
    name.push_back('\0');
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(connection, window, &hint);
}

} // namespace

bool WindowWatcher::watch(unsigned long window, const std::string& className) {
    stop();
    if (connection == nullptr) {
        connection = XOpenDisplay(nullptr);
        if (connection == nullptr) {
            return false;
        }
    }
    watched = window;
    // Selected before the state is asked for, so that a map or unmap in between still arrives as
    // an event.
    XSelectInput(connection, watched, StructureNotifyMask | ExposureMask | VisibilityChangeMask);
    if (!className.empty()) {
        nameClass(connection, watched, className);
    }
    XWindowAttributes attributes;
    // A failed query counts as mapped, so seen() errs towards visible.
    mapped =
        XGetWindowAttributes(connection, watched, &attributes) == 0 || attributes.map_state != IsUnmapped;
    covered = false;
    exposed = false;
    XSync(connection, False);
    return true;
}

// The window may be gone already (the window library destroys it before it
// makes a new one for full screen): nothing is asked of it, and its last
// events are dropped.
void WindowWatcher::stop() {
    if (connection != nullptr && watched != 0) {
        XSync(connection, True);
    }
    watched = 0;
    mapped = true;
    covered = false;
}

void WindowWatcher::poll() {
    if (watched == 0 || !connectionHasInput(connection)) {
        return;
    }
    // Checked before every XNextEvent(), which would block on an empty queue.
    while (XEventsQueued(connection, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
        if (event.xany.window != watched) {
            continue;
        }
        switch (event.type) {
            case MapNotify:
                mapped = true;
                exposed = true;
                break;
            case UnmapNotify: mapped = false; break;
            case VisibilityNotify:
                covered = event.xvisibility.state == VisibilityFullyObscured;
                // Partly covered still counts as seen; becoming fully covered keeps an exposure
                // not yet taken.
                exposed = exposed || !covered;
                break;
            case Expose: exposed = true; break;
            default: break;
        }
    }
}

bool WindowWatcher::takeExposure() {
    const bool was = exposed;
    exposed = false;
    return was;
}

} // namespace lx
