/*
 * Checks how the text of a settings file turns into settings and messages. readSettings takes the
 * text itself, so most cases need no file: a table of cases covers key bindings, and single tests
 * cover numbers, switches and the palette. The rule throughout is that a bad line costs only
 * itself: it yields one numbered message, the setting keeps the value it had, and reading goes on.
 * The last tests use real paths, to tell a missing file, which is silent, from one that exists but
 * cannot be read.
 */
#include "files/Settings.h"

#include <lumivex/input/KeyNames.h>
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spells out the full message for one refused line, so the cases state just the line number and
// the problem. Numbers start at 1 and count blank and comment lines too.
std::string line(int number, const std::string& problem) {
    return "tumbra: settings.conf line " + std::to_string(number) + ": " + problem + "; line ignored";
}

// A settings file as text, and the keys of every action afterwards.
struct BindingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::string text;
    // left right soft_drop hard_drop rotate_cw rotate_ccw hold ghost pause mute
    std::string keys;
    // In the order of the lines that caused them; empty when each line was accepted or skipped.
    std::vector<std::string> messages;
};

// Flattens the bindings into one string with a word per action, in the order of the enum. An
// action without a key gives "-", so the words after it keep their places and a lost key is
// visible.
std::string keysOf(const Bindings& bindings) {
    std::string text;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const std::string name(lx::keyName(bindings.keyOf(static_cast<Action>(action))));
        // The separator depends on what is already there, so the string neither starts nor ends
        // with a space.
        text += (text.empty() ? "" : " ") + (name.empty() ? "-" : name);
    }
    return text;
}

class SettingsLinesTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(SettingsLinesTest, BindingsAndMessages) {
    const BindingCase& c = GetParam();
    // Every case starts from the defaults, so keys that the text does not mention must come out as
    // in DEFAULT_KEYS.
    const SettingsReading reading = readSettings(c.text);
    EXPECT_EQ(keysOf(reading.settings.bindings), c.keys);
    EXPECT_EQ(reading.messages, c.messages);
}

const std::string DEFAULT_KEYS = "left right down up e q space g p m";

// Two kinds of conflict are told apart. A default gives way: "hold = e" takes e from rotate_ccw,
// which is left with "-". A key bound by an earlier line does not: after "rotate_cw = x", "hold =
// x" is refused and hold keeps space. That is why the swap of q and e works, since each line takes
// a key that the other action held only by default. Key names are case-sensitive, and a long name
// such as left_arrow reads back as left.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLinesTest,
    ::testing::Values(
        BindingCase{"Empty", "", DEFAULT_KEYS, {}},
        BindingCase{"CommentsAndBlankLines", "# my keys\n\n   \n  # indented\r\n", DEFAULT_KEYS, {}},
        BindingCase{"RebindReplacesTheDefault", "rotate_cw = x\n", "left right down up x q space g p m", {}},
        BindingCase{"EveryActionWithSpacesCommentsAndCrLf",
                    "left=a\r\nright = d # strafe\nsoft_drop\t=\ts\nhard_drop = w\nrotate_cw = k\n"
                    "rotate_ccw = j\nhold = lshift\nghost = f1\npause = tab\nmute = left_bracket\n",
                    "a d s w k j lshift f1 tab left_bracket",
                    {}},
        BindingCase{"EngineNamesOfKeys",
                    "left = left_arrow\nhold = left_control\n",
                    "left right down up e q lctrl g p m",
                    {}},
        BindingCase{"UnknownName",
                    "speed = 3\nrotate_cw = x\n",
                    "left right down up x q space g p m",
                    {line(1, "unknown name 'speed'")}},
        BindingCase{"NotAKey",
                    "hold = shift\nleft = A\n",
                    DEFAULT_KEYS,
                    {line(1, "'shift' is not a key name (hold)"), line(2, "'A' is not a key name (left)")}},
        BindingCase{"MenuAndWindowKeysAreNeverBound",
                    "hold = escape\nleft = enter\nright = 7\nrotate_cw = h\nrotate_ccw = o\n"
                    "pause = f11\nmute = lalt\nghost = right_alt\nhard_drop = 0\n",
                    DEFAULT_KEYS,
                    {line(1, "escape belongs to the menu and cannot be bound (hold)"),
                     line(2, "enter belongs to the menu and cannot be bound (left)"),
                     line(3, "7 belongs to the menu and cannot be bound (right)"),
                     line(4, "h belongs to the menu and cannot be bound (rotate_cw)"),
                     line(5, "o belongs to the menu and cannot be bound (rotate_ccw)"),
                     line(6, "f11 belongs to the window and cannot be bound (pause)"),
                     line(7, "lalt belongs to the window and cannot be bound (mute)"),
                     line(8, "right_alt belongs to the window and cannot be bound (ghost)"),
                     line(9, "0 belongs to the menu and cannot be bound (hard_drop)")}},
        BindingCase{"KeyBoundTwice",
                    "rotate_cw = x\nhold = x\n",
                    "left right down up x q space g p m",
                    {line(2, "x is already bound to rotate_cw on line 1 (hold)")}},
        // A default key taken by another action leaves its old one without a key.
        BindingCase{"DefaultKeyTaken", "hold = e\n", "left right down up - q e g p m", {}},
        BindingCase{"SwapThroughTheDefaults",
                    "rotate_cw = q\nrotate_ccw = e\n",
                    "left right down up q e space g p m",
                    {}},
        BindingCase{"NoEqualsSign",
                    "rotate_cw x\n\nghost\n",
                    DEFAULT_KEYS,
                    {line(1, "expected 'name = value', found 'rotate_cw x'"),
                     line(3, "expected 'name = value', found 'ghost'")}}),
    [](const ::testing::TestParamInfo<BindingCase>& testCase) { return std::string(testCase.param.name); });

// A default on a reserved key would be one that the player could not write into the file, because
// readSettings refuses such keys.
TEST(SettingsTest, NoDefaultKeyIsTheMenusOrTheWindows) {
    const Bindings defaults;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        const lx::Key key = defaults.keyOf(static_cast<Action>(action));
        EXPECT_FALSE(Bindings::isReserved(key)) << lx::keyName(key);
    }
}

TEST(SettingsTest, TimingsVolumesAndSwitches) {
    // Includes the lower end 0 for a time and a volume, which must count as a value and not as
    // unset.
    const SettingsReading reading = readSettings(
        "das_ms = 100\narr_ms = 0\nsound_volume = 40\n"
        "music_volume=0\nmuted = on\nghost = off\neffects = off\npalette = shapes\n");
    EXPECT_THAT(reading.messages, IsEmpty());
    EXPECT_EQ(reading.settings.dasMs, 100);
    EXPECT_EQ(reading.settings.arrMs, 0);
    EXPECT_EQ(reading.settings.soundVolume, 40);
    EXPECT_EQ(reading.settings.musicVolume, 0);
    EXPECT_TRUE(reading.settings.muted);
    EXPECT_FALSE(reading.settings.ghost);
    EXPECT_FALSE(reading.settings.effects);
    EXPECT_EQ(reading.settings.palette, Palette::SHAPES);
    // "ghost = off" sets the switch only; the action of the same name keeps its key.
    EXPECT_EQ(reading.settings.bindings.keyOf(Action::GHOST), G);
    EXPECT_EQ(readSettings("palette = bright\n").settings.palette, Palette::BRIGHT);
}

TEST(SettingsTest, BadValuesAreReportedAndTheDefaultsStay) {
    // Covers each way a value can fail: one past the range (1001, 101), negative, trailing letters
    // (5x), empty, and too large for an int, which must be refused instead of wrapping into range.
    // das_ms and arr_ms are wrong twice, and each line gets its own message.
    const SettingsReading reading = readSettings(
        "das_ms = 1001\narr_ms = -1\nsound_volume = 101\nmusic_volume = 5x\n"
        "muted = yes\nghost = maybe\ndas_ms =\narr_ms = 99999999999999\neffects = 1\npalette = Bright\n");
    EXPECT_THAT(reading.messages,
                ElementsAre(line(1, "das_ms must be a whole number from 0 to 1000, not '1001'"),
                            line(2, "arr_ms must be a whole number from 0 to 1000, not '-1'"),
                            line(3, "sound_volume must be a whole number from 0 to 100, not '101'"),
                            line(4, "music_volume must be a whole number from 0 to 100, not '5x'"),
                            line(5, "muted must be on or off, not 'yes'"),
                            line(6, "'maybe' is not a key name (ghost)"),
                            line(7, "das_ms must be a whole number from 0 to 1000, not ''"),
                            line(8, "arr_ms must be a whole number from 0 to 1000, not '99999999999999'"),
                            line(9, "effects must be on or off, not '1'"),
                            line(10, "palette must be classic, bright or shapes, not 'Bright'")));
    // Comparing with a fresh Settings keeps these two checks right when the default timings
    // change.
    const Settings defaults;
    EXPECT_EQ(reading.settings.dasMs, defaults.dasMs);
    EXPECT_EQ(reading.settings.arrMs, defaults.arrMs);
    EXPECT_EQ(reading.settings.soundVolume, 100);
    EXPECT_FALSE(reading.settings.muted);
    EXPECT_TRUE(reading.settings.ghost);
    EXPECT_TRUE(reading.settings.effects);
    EXPECT_EQ(reading.settings.palette, Palette::CLASSIC);
}

TEST(SettingsTest, FilePathFollowsTheBaseDirectoryRules) {
    // An absolute first directory wins. If it is null, empty or relative, .config under the second
    // one is used; if that is not absolute either, the answer is an empty path, never one relative
    // to the working directory.
    EXPECT_EQ(settingsFilePath("/xdg", "/home/u"), "/xdg/tumbra/settings.conf");
    EXPECT_EQ(settingsFilePath(nullptr, "/home/u"), "/home/u/.config/tumbra/settings.conf");
    EXPECT_EQ(settingsFilePath("", "/home/u"), "/home/u/.config/tumbra/settings.conf");
    EXPECT_EQ(settingsFilePath("relative", "/home/u"), "/home/u/.config/tumbra/settings.conf");
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), "");
    EXPECT_EQ(settingsFilePath("", "not/absolute"), "");
}

class SettingsFileTest : public EngineTest {};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaultsQuietly) {
    // Not even the folder "none" exists, so this also covers a path whose parent is missing.
    const SettingsReading reading = readSettingsFile((workDir / "none" / "settings.conf").string());
    EXPECT_THAT(reading.messages, IsEmpty());
    EXPECT_EQ(keysOf(reading.settings.bindings), DEFAULT_KEYS);
}

TEST_F(SettingsFileTest, FileIsReadWhole) {
    // The good line before the bad one must still take effect, and the message must carry the
    // number 2, just as when the text is passed in directly.
    const SettingsReading reading = readSettingsFile(writeFile("settings.conf", "rotate_cw = x\nbad\n"));
    EXPECT_EQ(reading.settings.bindings.keyOf(Action::ROTATE_CW), X);
    EXPECT_THAT(reading.messages, ElementsAre(line(2, "expected 'name = value', found 'bad'")));
}

TEST_F(SettingsFileTest, UnreadableFileGivesOneLineAndTheDefaults) {
    const std::filesystem::path folder = workDir / "settings.conf";
    // A folder at the file's path makes reading fail for every user, whereas permission bits would
    // not stop root.
    std::filesystem::create_directory(folder);
    const SettingsReading reading = readSettingsFile(folder.string());
    // Must be an ASSERT: the next check indexes the first message, which is out of bounds if there
    // is none.
    ASSERT_EQ(reading.messages.size(), 1U);
    EXPECT_THAT(reading.messages[0], ::testing::StartsWith("tumbra: settings.conf: cannot read "));
    EXPECT_EQ(keysOf(reading.settings.bindings), DEFAULT_KEYS);
}

} // namespace
} // namespace lx::test
