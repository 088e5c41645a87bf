/*
 * Checks the translation from the window library's keys to the engine's keys in both directions. A
 * table written out by hand gives the expected pairs; the test walks through all window keys,
 * compares each result with the table and counts how often each engine key turns up. A window key
 * missing from the table is expected to give NO_KEY, so a new engine key needs a new entry here.
 */
#include "input/KeyMap.h"

#include <gtest/gtest.h>

#include <map>

namespace lx {
namespace {

using SfKey = sf::Keyboard::Key;

// Every key the engine names, with the window key it comes from; every other
// window key, from the system keys to the keypad and F13 to F15, is NO_KEY.
const std::map<SfKey, Key>& namedKeys() {
    // Built on the first call and shared by all later ones, so handing out a reference is sound
    // and the lookups in the loop do not build it again.
    static const std::map<SfKey, Key> table = {
        {SfKey::Space, SPACE},
        {SfKey::Enter, ENTER},
        {SfKey::Escape, ESCAPE},
        {SfKey::Tab, TAB},
        {SfKey::Left, LEFT_ARROW},
        {SfKey::Right, RIGHT_ARROW},
        {SfKey::Up, UP_ARROW},
        {SfKey::Down, DOWN_ARROW},
        {SfKey::Pause, PAUSE},
        {SfKey::Hyphen, HYPHEN},
        {SfKey::Equal, EQUAL},
        {SfKey::Tilde, GRAVE}, // the grave accent key, so named in this window library
        {SfKey::Period, PERIOD},
        {SfKey::Comma, COMMA},
        {SfKey::Slash, SLASH},
        {SfKey::LControl, LEFT_CONTROL},
        {SfKey::RControl, RIGHT_CONTROL},
        {SfKey::LShift, LEFT_SHIFT},
        {SfKey::RShift, RIGHT_SHIFT},
        {SfKey::LAlt, LEFT_ALT},
        {SfKey::RAlt, RIGHT_ALT},
        {SfKey::Backspace, BACKSPACE},
        {SfKey::F1, F1},
        {SfKey::F2, F2},
        {SfKey::F3, F3},
        {SfKey::F4, F4},
        {SfKey::F5, F5},
        {SfKey::F6, F6},
        {SfKey::F7, F7},
        {SfKey::F8, F8},
        {SfKey::F9, F9},
        {SfKey::F10, F10},
        {SfKey::F11, F11},
        {SfKey::F12, F12},
        {SfKey::A, A},
        {SfKey::B, B},
        {SfKey::C, C},
        {SfKey::D, D},
        {SfKey::E, E},
        {SfKey::F, F},
        {SfKey::G, G},
        {SfKey::H, H},
        {SfKey::I, I},
        {SfKey::J, J},
        {SfKey::K, K},
        {SfKey::L, L},
        {SfKey::M, M},
        {SfKey::N, N},
        {SfKey::O, O},
        {SfKey::P, P},
        {SfKey::Q, Q},
        {SfKey::R, R},
        {SfKey::S, S},
        {SfKey::T, T},
        {SfKey::U, U},
        {SfKey::V, V},
        {SfKey::W, W},
        {SfKey::X, X},
        {SfKey::Y, Y},
        {SfKey::Z, Z},
        {SfKey::Num0, NUM0},
        {SfKey::Num1, NUM1},
        {SfKey::Num2, NUM2},
        {SfKey::Num3, NUM3},
        {SfKey::Num4, NUM4},
        {SfKey::Num5, NUM5},
        {SfKey::Num6, NUM6},
        {SfKey::Num7, NUM7},
        {SfKey::Num8, NUM8},
        {SfKey::Num9, NUM9},
        {SfKey::LBracket, LEFT_BRACKET},
        {SfKey::RBracket, RIGHT_BRACKET},
        {SfKey::Semicolon, SEMICOLON},
        {SfKey::Quote, APOSTROPHE}, // the apostrophe key
        {SfKey::Backslash, BACKSLASH},
        {SfKey::Numpad0, KEYPAD0},
        {SfKey::Numpad1, KEYPAD1},
        {SfKey::Numpad2, KEYPAD2},
        {SfKey::Numpad3, KEYPAD3},
        {SfKey::Numpad4, KEYPAD4},
        {SfKey::Numpad5, KEYPAD5},
        {SfKey::Numpad6, KEYPAD6},
        {SfKey::Numpad7, KEYPAD7},
        {SfKey::Numpad8, KEYPAD8},
        {SfKey::Numpad9, KEYPAD9},
    };
    return table;
}

TEST(KeyMapTest, EveryWindowKeyMapsToItsEngineKeyOrNoKey) {
    // A map silently drops a second entry with the same window key, so a slip in the table would
    // show up as a smaller count.
    ASSERT_EQ(namedKeys().size(), 85u);
    std::map<Key, int> timesProduced;
    // Unknown is -1 in this library, so the walk starts below zero and toEngineKey must cope with
    // a negative value.
    for (int raw = SfKey::Unknown; raw < SfKey::KeyCount; ++raw) {
        const auto key = static_cast<SfKey>(raw);
        const auto named = namedKeys().find(key);
        const Key expected = named != namedKeys().end() ? named->second : NO_KEY;
        EXPECT_EQ(toEngineKey(key), expected) << "window key " << raw;
        // A first access creates the count at 0, so an engine key that no window key produces
        // fails below as 0 and a doubled one as 2.
        ++timesProduced[toEngineKey(key)];
    }
    // Each engine key comes from exactly one window key.
    for (int engineKey = SPACE; engineKey < KEY_COUNT; ++engineKey) {
        EXPECT_EQ(timesProduced[static_cast<Key>(engineKey)], 1) << "engine key " << engineKey;
    }
    // The loop above only compares the mapping with the table, so a key added to both would pass
    // there. This list fixes by hand which keys stay unnamed; the keypad's operators are among
    // them, while its digits have engine keys of their own.
    for (const SfKey unnamed :
         {SfKey::LSystem, SfKey::RSystem, SfKey::Menu, SfKey::PageUp, SfKey::PageDown, SfKey::Home,
          SfKey::End, SfKey::Insert, SfKey::Delete, SfKey::Add, SfKey::Subtract, SfKey::Multiply,
          SfKey::Divide, SfKey::F13, SfKey::F15, SfKey::Unknown}) {
        EXPECT_EQ(toEngineKey(unnamed), NO_KEY) << "window key " << unnamed;
    }
}

} // namespace
} // namespace lx
