/*
 * Numbers the engine's keys consecutively from 0, with -1 set apart for no key.
 */
#pragma once

namespace lx {

// The engine's key codes; game code never sees the window library's codes.
enum Key : int {
    NO_KEY = -1,
    SPACE = 0,
    ENTER,
    ESCAPE,
    TAB,
    LEFT_ARROW,
    RIGHT_ARROW,
    UP_ARROW,
    DOWN_ARROW,
    PAUSE,
    HYPHEN,
    EQUAL,
    GRAVE,
    PERIOD,
    COMMA,
    SLASH,
    LEFT_CONTROL,
    RIGHT_CONTROL,
    LEFT_SHIFT,
    RIGHT_SHIFT,
    LEFT_ALT,
    RIGHT_ALT,
    BACKSPACE,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM0, NUM1, NUM2, NUM3, NUM4, NUM5, NUM6, NUM7, NUM8, NUM9,
    LEFT_BRACKET,
    RIGHT_BRACKET,
    SEMICOLON,
    APOSTROPHE,
    BACKSLASH,
};

// Letters and digits each form an unbroken run, so D is A + 3 = 37. A key inserted before
// BACKSLASH shifts every later code and stops the build here.
static_assert(BACKSPACE == 21 && F1 == 22 && F12 == 33 && A == 34 && Z == 59);
static_assert(NUM0 == 60 && NUM9 == 69 && LEFT_BRACKET == 70 && BACKSLASH == 74);

} // namespace lx
