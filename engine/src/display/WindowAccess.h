#pragma once

#include <lumivex/world/Vector.h>

namespace sf {
class RenderWindow;
} // namespace sf

namespace lx::detail {

// The display's window for the engine's own code (the input manager) and its
// window tests: null when none is open. Anything drawn through it bypasses
// the display's memory of the frame on screen.
sf::RenderWindow* displayWindow();

// The window now has this size: the picture is fitted into it again and the
// next frame repainted.
void windowResized(unsigned int width, unsigned int height);
// Full screen if the window is not, and back.
void toggleFullScreen();

// False when the window library certainly has no event of the window to
// read: asking it anyway costs it a dozen system calls a pass (it also looks
// for joysticks each time). One non-blocking check of the window's X
// connection, which reads nothing; true when that cannot be known.
bool windowMayHaveEvents();

// The cell under a point of the window, mapped through the bars around the
// picture (a point on a bar lies outside the grid).
Vector windowPointToCell(int windowX, int windowY);

} // namespace lx::detail
