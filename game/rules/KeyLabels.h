#pragma once

#include "rules/Bindings.h"

#include <lumivex/input/Key.h>

#include <string>

// How a key reads on screen: a letter or digit in upper case ("E"), any other
// name with a capital and spaces ("Left", "Space", "Left bracket", "Left
// shift"); "none" for NO_KEY.
std::string keyLabel(lx::Key key);

// How an action reads on screen ("Move left", "Rotate CW").
const char* actionLabel(Action action);
