/*
 * Checks the two-way link between engine keys and their written names. keyName() gives one name
 * per key and keyFromName() must lead back from it, while a few longer names are understood in
 * reading only. The first test covers the whole range of keys; the others fix single names and the
 * cases without a match.
 */
#include <lumivex/input/KeyNames.h>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace lx {
namespace {

TEST(KeyNamesTest, EveryKeyHasOneLowerCaseNameThatLeadsBackToIt) {
    // The set holds views, not copies, so the text behind each name has to outlive the call that
    // returned it.
    std::set<std::string_view> seen;
    for (int raw = SPACE; raw < KEY_COUNT; ++raw) {
        const auto key = static_cast<Key>(raw);
        const std::string_view name = keyName(key);
        SCOPED_TRACE(std::string(name) + " for key " + std::to_string(raw));
        ASSERT_FALSE(name.empty());
        for (const char c : name) {
            // The cast matters: a negative char passed to islower or isdigit is undefined
            // behaviour.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)) || c == '_');
        }
        EXPECT_TRUE(seen.insert(name).second) << "named twice";
        EXPECT_EQ(keyFromName(name), key);
    }
}

TEST(KeyNamesTest, KeysPlayersWriteHaveTheirShortNames) {
    const std::pair<Key, std::string_view> cases[] = {
        {A, "a"},
        {Z, "z"},
        {NUM0, "0"},
        {NUM9, "9"},
        {LEFT_ARROW, "left"},
        {RIGHT_ARROW, "right"},
        {UP_ARROW, "up"},
        {DOWN_ARROW, "down"},
        {SPACE, "space"},
        {ENTER, "enter"},
        {ESCAPE, "escape"},
        {TAB, "tab"},
        {BACKSPACE, "backspace"},
        {LEFT_SHIFT, "lshift"},
        {RIGHT_SHIFT, "rshift"},
        {LEFT_CONTROL, "lctrl"},
        {RIGHT_CONTROL, "rctrl"},
        {LEFT_ALT, "lalt"},
        {RIGHT_ALT, "ralt"},
        {F1, "f1"},
        {F12, "f12"},
        {PAUSE, "pause"},
        {HYPHEN, "hyphen"},
        {GRAVE, "grave"},
        {LEFT_BRACKET, "left_bracket"},
        {APOSTROPHE, "apostrophe"},
        {BACKSLASH, "backslash"},
        {KEYPAD0, "kp0"},
        {KEYPAD9, "kp9"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(keyName(key), name);
    }
}

TEST(KeyNamesTest, TheEngineNamesOfArrowsAndModifiersAreReadToo) {
    EXPECT_EQ(keyFromName("left_arrow"), LEFT_ARROW);
    EXPECT_EQ(keyFromName("down_arrow"), DOWN_ARROW);
    EXPECT_EQ(keyFromName("left_control"), LEFT_CONTROL);
    EXPECT_EQ(keyFromName("right_alt"), RIGHT_ALT);
    // The long form is only an alias: "left_arrow" reads as LEFT_ARROW, which is written back as
    // "left".
    EXPECT_EQ(keyName(LEFT_ARROW), "left");
}

TEST(KeyNamesTest, UnknownNamesAndKeysOutsideTheTableHaveNoMatch) {
    // Names must match exactly, with no trimming and no change of case. The "a" followed by a null
    // has its length stated, so a comparison that stops at the null would wrongly take it for A.
    for (const std::string_view name :
         {std::string_view(""), std::string_view("Left"), std::string_view(" left"),
          std::string_view("left "), std::string_view("f13"), std::string_view("no_key"),
          std::string_view("-"), std::string_view("a\0", 2), std::string_view("spacebar")}) {
        EXPECT_EQ(keyFromName(name), NO_KEY) << '"' << name << '"';
    }
    EXPECT_EQ(keyName(NO_KEY), "");
    // KEY_COUNT is one past the last key and -1000 far below the first, so the lookup has to check
    // both ends.
    EXPECT_EQ(keyName(static_cast<Key>(KEY_COUNT)), "");
    EXPECT_EQ(keyName(static_cast<Key>(-1000)), "");
}

} // namespace
} // namespace lx
