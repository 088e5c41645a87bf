/*
 * Translates SFML key codes into engine keys, without any state. Letters, digits, keypad digits
 * and function keys are mapped by their distance from the start of their run, the others one by
 * one.
 */
#include "input/KeyMap.h"

namespace lx {

Key toEngineKey(sf::Keyboard::Key key) {
    using SfKey = sf::Keyboard::Key;
    // Both enums must list the run in the same order without gaps: SfKey::C is 2 past SfKey::A and
    // so becomes A + 2.
    if (key >= SfKey::A && key <= SfKey::Z) {
        return static_cast<Key>(A + (key - SfKey::A));
    }
    if (key >= SfKey::Num0 && key <= SfKey::Num9) {
        return static_cast<Key>(NUM0 + (key - SfKey::Num0));
    }
    // Kept apart from the number row, so a game can tell the two sets of digits apart.
    if (key >= SfKey::Numpad0 && key <= SfKey::Numpad9) {
        return static_cast<Key>(KEYPAD0 + (key - SfKey::Numpad0));
    }
    // SFML's keys from F13 up fall through to NO_KEY.
    if (key >= SfKey::F1 && key <= SfKey::F12) {
        return static_cast<Key>(F1 + (key - SfKey::F1));
    }
    switch (key) {
        case SfKey::Space: return SPACE;
        case SfKey::Enter: return ENTER;
        case SfKey::Escape: return ESCAPE;
        case SfKey::Tab: return TAB;
        case SfKey::Left: return LEFT_ARROW;
        case SfKey::Right: return RIGHT_ARROW;
        case SfKey::Up: return UP_ARROW;
        case SfKey::Down: return DOWN_ARROW;
        case SfKey::Pause: return PAUSE;
        case SfKey::Hyphen: return HYPHEN;
        case SfKey::Equal: return EQUAL;
        // SFML 2.5 names the grave accent key Tilde and the apostrophe key Quote.
        case SfKey::Tilde: return GRAVE;
        case SfKey::Period: return PERIOD;
        case SfKey::Comma: return COMMA;
        case SfKey::Slash: return SLASH;
        case SfKey::LControl: return LEFT_CONTROL;
        case SfKey::RControl: return RIGHT_CONTROL;
        case SfKey::LShift: return LEFT_SHIFT;
        case SfKey::RShift: return RIGHT_SHIFT;
        case SfKey::LAlt: return LEFT_ALT;
        case SfKey::RAlt: return RIGHT_ALT;
        case SfKey::Backspace: return BACKSPACE;
        case SfKey::LBracket: return LEFT_BRACKET;
        case SfKey::RBracket: return RIGHT_BRACKET;
        case SfKey::Semicolon: return SEMICOLON;
        case SfKey::Quote: return APOSTROPHE;
        case SfKey::Backslash: return BACKSLASH;
        // Also catches sf::Keyboard::Unknown, which is -1 and so below every range above.
        default: return NO_KEY;
    }
}

} // namespace lx
