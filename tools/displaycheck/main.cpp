// Exits with status 0 when the X display that DISPLAY names answers and 1 when
// it does not, so that ./play can say why the game would not open a window.
#include <X11/Xlib.h>

int main() {
    ::Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return 1;
    }
    XCloseDisplay(connection);
    return 0;
}
