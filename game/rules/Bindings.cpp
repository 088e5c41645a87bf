/*
 * Holds the default key of each action and answers lookups from key to action by a linear search.
 * Reserved keys are only reported here; bind itself does not refuse them.
 */
#include "rules/Bindings.h"

Bindings::Bindings() {
    bind(Action::MOVE_LEFT, lx::LEFT_ARROW);
    bind(Action::MOVE_RIGHT, lx::RIGHT_ARROW);
    bind(Action::SOFT_DROP, lx::DOWN_ARROW);
    bind(Action::HARD_DROP, lx::UP_ARROW);
    bind(Action::ROTATE_CW, lx::E);
    bind(Action::ROTATE_CCW, lx::Q);
    bind(Action::HOLD, lx::SPACE);
    bind(Action::GHOST, lx::G);
    bind(Action::PAUSE, lx::P);
    bind(Action::MUTE, lx::M);
}

std::optional<Action> Bindings::actionOf(lx::Key key) const {
    // An action without a key holds NO_KEY, so searching for it would wrongly find the first
    // unbound action.
    if (key == lx::NO_KEY) {
        return std::nullopt;
    }
    // If two actions share a key, the earlier in the enum wins.
    for (int action = 0; action < ACTION_COUNT; ++action) {
        if (keys[static_cast<std::size_t>(action)] == key) {
            return static_cast<Action>(action);
        }
    }
    if (key == lx::PAUSE) {
        return Action::PAUSE;
    }
    return std::nullopt;
}

const char* Bindings::reservedFor(lx::Key key) {
    if (key == lx::ESCAPE || key == lx::ENTER || key == lx::H || key == lx::O ||
        (key >= lx::NUM0 && key <= lx::NUM9) || (key >= lx::KEYPAD0 && key <= lx::KEYPAD9)) {
        return "menu";
    }
    if (key == lx::F11 || key == lx::LEFT_ALT || key == lx::RIGHT_ALT) {
        return "window";
    }
    return nullptr;
}
