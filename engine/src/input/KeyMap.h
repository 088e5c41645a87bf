#pragma once

#include <lumivex/input/Key.h>

#include <SFML/Window/Keyboard.hpp>

namespace lx {

// The engine key for a window-library key; NO_KEY for every key the engine
// does not name.
Key toEngineKey(sf::Keyboard::Key key);

} // namespace lx
