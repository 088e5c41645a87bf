/*
 * Checks that changed settings reach the player's file without harming anything else in it.
 * rewriteSettings is tested on plain text: it compares the settings at the start with those now
 * and puts only the differences into the current bytes. saveSettings is tested on disk, with
 * links, unreadable files, read-only folders, two savers at once and savers killed midway.
 * Whatever happens, the file must be either as it was or completely rewritten, and the folder may
 * hold nothing but the settings file and its lock.
 */
#include "files/PlayerFiles.h"
#include "files/Settings.h"
#include "files/SettingsWriter.h"
#include "support/EngineTest.h"
#include "support/HelperProcess.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace lx::test {
namespace {

using Outcome = SettingsSave::Outcome;

// A std::string, so that the expected files below can be joined with +.
const std::string ADDED = std::string(ADDED_BY_GAME);

// A file, what the game read from it at the start (by default the same
// file), a change made on screen, and the file after the rewrite.
struct RewriteCase {
    const char* name;
    // Without a value there is no file at all, which is not the same as an empty one.
    std::optional<std::string> file;
    std::function<void(Settings&)> change;
    std::string expected;
    // Given only when the file changed between the start and the save. An empty string counts as
    // given: it means that the game started from the defaults.
    std::optional<std::string> readAtStart = std::nullopt;
};

class SettingsRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SettingsRewriteTest, KeepsEveryOtherByte) {
    const RewriteCase& c = GetParam();
    // Tests the optional itself, not its text, so that an empty file at the start is not replaced
    // by c.file.
    const std::optional<std::string> atStart = c.readAtStart ? c.readAtStart : c.file;
    const Settings before = readSettings(atStart.value_or("")).settings;
    Settings after = before;
    c.change(after);
    // Only a view: it points into the case's own string, which outlives the call. Left unset, it
    // tells rewriteSettings that there is no file.
    std::optional<std::string_view> original;
    if (c.file) {
        original = *c.file;
    }
    const SettingsRewrite rewrite = rewriteSettings(original, before, after);
    EXPECT_EQ(rewrite.problem, "");
    EXPECT_EQ(rewrite.bytes, c.expected);
}

// Makes no change, so the settings before and after are equal and the file must come back byte for
// byte.
void keepAll(Settings&) {}

// A player's file with everything the game must leave alone: comments,
// blank lines, an unknown name, refused lines, trailing spaces, CRLF ends
// and no final newline.
const std::string PLAYERS_FILE =
    "# my keys\r\n"
    "\r\n"
    "  rotate_cw = x   # turn right  \r\n"
    "speed = 3\r\n"
    "pause = f11\r\n"
    "das_ms = fast\r\n"
    "das_ms\t=\t120 \r\n"
    "   \r\n"
    "sound_volume = 40";

// The table fixes where a changed value goes. It replaces the value in the line that is in force:
// of arr_ms = 10, 20 and -5 that is the second, since the third is refused. With no such line, it
// is appended below the ADDED comment. Only differences from the start count, so arr_ms = 0, added
// by hand during the run, stays although the game never read it.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRewriteTest,
    ::testing::Values(RewriteCase{"NothingChanged", PLAYERS_FILE, keepAll, PLAYERS_FILE},
                      RewriteCase{"NoFileYet", std::nullopt, [](Settings& s) { s.dasMs = 100; },
                                  ADDED + "\ndas_ms = 100\n"},
                      RewriteCase{"ValuesChangedInTheirLines", PLAYERS_FILE,
                                  [](Settings& s) {
                                      // The first das_ms line, "fast", is refused when read, so
                                      // the 120 in the second is what changes. Tabs, spaces,
                                      // comments and \r\n around the three values stay, though the
                                      // values change length.
                                      s.dasMs = 99;
                                      s.soundVolume = 100;
                                      s.bindings.bind(Action::ROTATE_CW, lx::K);
                                  },
                                  "# my keys\r\n"
                                  "\r\n"
                                  "  rotate_cw = k   # turn right  \r\n"
                                  "speed = 3\r\n"
                                  "pause = f11\r\n"
                                  "das_ms = fast\r\n"
                                  "das_ms\t=\t99 \r\n"
                                  "   \r\n"
                                  "sound_volume = 100"},
                      // The refused line is not repaired: the value in force is appended.
                      RewriteCase{"AddedValuesFollowTheFilesLineEnds", PLAYERS_FILE,
                                  [](Settings& s) {
                                      // f11 is a refused key, so pause has no line in force, and
                                      // muted has no line at all. The last line of the file has no
                                      // end, so one is written first; without it the added comment
                                      // would run into "sound_volume = 40".
                                      s.bindings.bind(Action::PAUSE, lx::F1);
                                      s.muted = true;
                                  },
                                  PLAYERS_FILE + "\r\n" + ADDED + "\r\npause = f1\r\nmuted = on\r\n"},
                      RewriteCase{"TheLineInForceOfADuplicateName", "arr_ms = 10\narr_ms = 20\narr_ms = -5\n",
                                  [](Settings& s) { s.arrMs = 66; },
                                  "arr_ms = 10\narr_ms = 66\narr_ms = -5\n"},
                      // "ghost" names the ghost's key and whether games start with it.
                      RewriteCase{"GhostSwitchAndGhostKeyShareAName", "ghost = off\nghost = f2\n",
                                  [](Settings& s) {
                                      // Each value must go to the line of its own kind: the switch
                                      // to the one that said off, the key to the one that said f2.
                                      s.ghost = true;
                                      s.bindings.bind(Action::GHOST, lx::F3);
                                  },
                                  "ghost = on\nghost = f3\n"},
                      RewriteCase{"KeysSwappedInPlace", "rotate_cw = q # turn\nrotate_ccw = e\n",
                                  [](Settings& s) {
                                      // Both lines have to change together. With only the first
                                      // rewritten, e would stand in both, and the reader would
                                      // refuse the second.
                                      s.bindings.bind(Action::ROTATE_CW, lx::E);
                                      s.bindings.bind(Action::ROTATE_CCW, lx::Q);
                                  },
                                  "rotate_cw = e # turn\nrotate_ccw = q\n"},
                      // rotate_cw takes hold's old key; its line is appended.
                      RewriteCase{"AKeySwappedWithADefault", "hold = x\n",
                                  [](Settings& s) {
                                      // Changing the hold line alone is not enough: "hold = e"
                                      // takes e from rotate_cw, which would then have no key at
                                      // the next start.
                                      s.bindings.bind(Action::HOLD, lx::E);
                                      s.bindings.bind(Action::ROTATE_CW, lx::X);
                                  },
                                  "hold = e\n" + ADDED + "\nrotate_cw = x\n"},
                      // In place, line 2 would clash with line 1; appended, it reads back.
                      RewriteCase{"AnOverriddenLineHoldsTheKey", "left = a\nright = d\nleft = b\n",
                                  [](Settings& s) { s.bindings.bind(Action::MOVE_RIGHT, lx::A); },
                                  "left = a\nright = d\nleft = b\n" + ADDED + "\nright = a\n"},
                      // Edited by hand while the game ran: the edit stays, the change lands.
                      RewriteCase{"AHandEditDuringTheRunIsKept", "das_ms = 100\narr_ms = 0\n",
                                  [](Settings& s) { s.dasMs = 120; }, "das_ms = 120\narr_ms = 0\n",
                                  "das_ms = 100\n"},
                      RewriteCase{"AValueTheFileAlreadyGives", "das_ms = 100\n",
                                  [](Settings& s) { s.dasMs = 100; }, "das_ms = 100\n", ""}),
    [](const ::testing::TestParamInfo<RewriteCase>& testCase) { return std::string(testCase.param.name); });

TEST(SettingsRewriteTest, KeysThatCannotBeWrittenWithoutAClashLeaveTheFile) {
    // Line 1 holds "a" for left until line 3: no order of lines swaps them.
    const std::string file = "left = a\nright = d\nleft = a\n";
    const Settings before = readSettings(file).settings;
    Settings after = before;
    after.bindings.bind(Action::MOVE_LEFT, lx::D);
    after.bindings.bind(Action::MOVE_RIGHT, lx::A);
    const SettingsRewrite rewrite = rewriteSettings(file, before, after);
    EXPECT_THAT(rewrite.problem, ::testing::HasSubstr("cannot take the new keys"));
    EXPECT_EQ(rewrite.bytes, file);
}

// The names in a folder, sorted.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Tests compare the whole set, so a leftover temporary file fails them just as a missing one
    // does.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The inode belongs to the file and not to its name, so it tells a file left alone from a new one
// put at the same path. 0 stands for a failed stat.
ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Starts the saver helper; answers its process id. With `ready`, its
// standard output comes back through that pipe.
pid_t startSaver(const std::string& file, const char* timing, int count, int* ready = nullptr) {
    // The count is passed as text. With 20, the helper raises its timing by 20 in all; the test
    // that passes 0 ends the helper itself by a kill.
    const std::vector<std::string> args = {LX_SETTINGS_SAVER, file, timing, std::to_string(count)};
    return startHelper(args, ready);
}

class SettingsSaveTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Worked out after the base SetUp, from the environment as it then stands. Either variable
        // may be unset: settingsFilePath accepts null.
        path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        folder = std::filesystem::path(path).parent_path();
    }

    // Puts a file in place without going through saveSettings, so no lock exists yet. The stream
    // is a temporary and closes at the end of its statement, so the contents are written before
    // the test goes on.
    void plant(const std::string& contents) const {
        std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary) << contents;
    }

    // Defaults except for das_ms, so that saving against the defaults has exactly one difference
    // to write.
    static Settings withDas(int dasMs) {
        Settings settings;
        settings.dasMs = dasMs;
        return settings;
    }

    std::string path;
    std::filesystem::path folder;
};

TEST_F(SettingsSaveTest, WritesOnlyWhenSomethingChanged) {
    const Settings defaults;
    EXPECT_EQ(saveSettings(path, defaults, defaults).outcome, Outcome::NOTHING_TO_SAVE);
    // With nothing to save, not even the folder may be created.
    EXPECT_FALSE(std::filesystem::exists(folder));

    const SettingsSave first = saveSettings(path, defaults, withDas(100));
    EXPECT_EQ(first.outcome, Outcome::SAVED) << first.reason;
    EXPECT_EQ(contentsOf(path), ADDED + "\ndas_ms = 100\n");
    // The lock file stays after a save and is expected here; no other name is.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"settings.conf", "settings.lock"}));
    EXPECT_EQ(readSettingsFile(path).settings.dasMs, 100);

    // The file already says so: it is not replaced.
    const ino_t written = inodeOf(path);
    // The settings differ from those at the start, but the file holds 100 already, so the rewrite
    // yields the same bytes. The unchanged inode shows that the file was not replaced by an equal
    // copy.
    EXPECT_EQ(saveSettings(path, defaults, withDas(100)).outcome, Outcome::NOTHING_TO_SAVE);
    EXPECT_EQ(inodeOf(path), written);
}

TEST_F(SettingsSaveTest, ALinkedFileIsWrittenThroughItsLink) {
    const std::filesystem::path kept = workDir / "dotfiles" / "settings.conf";
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << "# shared\n";
    std::filesystem::create_directories(folder);
    // The settings path is now only a link. Putting a new file in its place would cut it off from
    // the shared one, hence the checks that the link survives and that its target has the new
    // line.
    std::filesystem::create_symlink(kept, path);
    ASSERT_EQ(saveSettings(path, Settings{}, withDas(90)).outcome, Outcome::SAVED);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(contentsOf(kept), "# shared\n" + ADDED + "\ndas_ms = 90\n");
}

TEST_F(SettingsSaveTest, AFileItCannotReadIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    // The length must be given, because the text contains a zero byte at which a plain conversion
    // would stop: 13 bytes for the first line and 9 after it make 22. The literal is split after
    // \x7f because the E that follows would be read as another hex digit.
    const std::string binary(
        "das_ms = 100\n\x7f"
        "ELF\0\x01\x02\xff\xfe",
        22);
    // In the last case every byte is valid comment text, so only the size can be the reason: the
    // limit in # signs plus a newline is one byte too many. In the one before, \xe9 followed by a
    // newline is not valid UTF-8.
    const std::vector<Case> cases = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "is not a regular file"},
        {"pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"binary", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << binary; },
         "is not text"},
        {"Latin-1", [](const std::string& p) { std::ofstream(p) << "# caf\xe9\n"; }, "is not text"},
        {"too large",
         [](const std::string& p) { std::ofstream(p) << std::string(SETTINGS_MAX_BYTES, '#') << "\n"; },
         "is larger than 65536 bytes"},
    };
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        // The case before may have left a folder or a pipe here, and a stream could not open or
        // replace those as a file.
        std::filesystem::remove_all(path);
        c.make(path);
        const auto kind = std::filesystem::symlink_status(path).type();
        // Reads only regular files: opening a pipe that has no writer would block the test for
        // good.
        const auto bytesNow = [&] {
            return kind == std::filesystem::file_type::regular ? contentsOf(path) : std::string();
        };
        const std::string bytes = bytesNow();
        const SettingsSave save = saveSettings(path, Settings{}, withDas(100));
        EXPECT_EQ(save.outcome, Outcome::REFUSED) << c.name;
        EXPECT_THAT(save.reason, ::testing::HasSubstr(c.reason)) << c.name;
        // The reason must fit on one line, so it may not contain a newline.
        EXPECT_EQ(std::count(save.reason.begin(), save.reason.end(), '\n'), 0) << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << c.name;
        EXPECT_EQ(bytesNow(), bytes) << c.name;
        // A refused save still leaves the lock, but no half-made copy beside the file.
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"settings.conf", "settings.lock"})) << c.name;
    }
}

TEST_F(SettingsSaveTest, AFolderItCannotWriteInIsNeverWritten) {
    // A file where the folder should be: no permission can help that.
    std::filesystem::create_directories(folder.parent_path());
    // Takes the folder's own name for a regular file, so the folder can neither be created nor
    // entered.
    std::ofstream(folder) << "in the way";
    const SettingsSave blocked = saveSettings(path, Settings{}, withDas(100));
    EXPECT_EQ(blocked.outcome, Outcome::REFUSED);
    EXPECT_THAT(blocked.reason, ::testing::HasSubstr("is not a folder"));
    EXPECT_EQ(contentsOf(folder), "in the way");

    // No folder known at all.
    EXPECT_THAT(saveSettings("", Settings{}, withDas(100)).reason,
                ::testing::HasSubstr("no folder for the settings file"));

    // A folder the game may not write in, once the file and its lock exist.
    std::filesystem::remove(folder);
    plant("# mine\n");
    // This save has to succeed while the folder is still writable: it creates the lock, so what
    // fails later is the writing and not a first-time setup.
    ASSERT_EQ(saveSettings(path, Settings{}, withDas(100)).outcome, Outcome::SAVED);
    const std::string saved = contentsOf(path);
    // Permissions do not bind root: a read-only mount of the folder does.
    const bool root = geteuid() == 0;
    // Binding the folder onto itself makes it a mount of its own, which can be made read-only
    // without affecting the file system around it. Mounting may be forbidden even to root, for
    // example in a container, and then there is nothing to test.
    if (root && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot mount here";
    }
    // The remount needs the bind mount from the step above. For other users, mode 0500 leaves
    // reading and entering but takes away writing.
    const bool madeReadOnly =
        root ? mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0
             : chmod(folder.c_str(), 0500) == 0;
    const SettingsSave readOnly = saveSettings(path, withDas(100), withDas(120));
    // Undone before anything is checked: a skip returns at once, and the folder would then stay
    // mounted or locked when the test's files are cleared away.
    if (root) {
        umount(folder.c_str());
    } else {
        chmod(folder.c_str(), 0700);
    }
    if (!madeReadOnly) {
        GTEST_SKIP() << "cannot make the folder read-only here";
    }
    EXPECT_EQ(readOnly.outcome, Outcome::REFUSED);
    EXPECT_NE(readOnly.reason, "");
    EXPECT_EQ(contentsOf(path), saved);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"settings.conf", "settings.lock"}));
}

// What the player planted, with das_ms at `dasMs`.
std::string plantedWith(int dasMs) {
    // Holds things a rewrite must not touch: a comment, a blank line, \r\n ends, an unknown name,
    // a refused key and no newline at the end. Only the number varies, so the whole file can be
    // rebuilt from das_ms alone.
    return "# slide timings\r\n\r\ndas_ms = " + std::to_string(dasMs) + "   # ms\r\nspeed = 3\r\nhold = h";
}

TEST_F(SettingsSaveTest, TwoSaversAtOnceEachMergeIntoTheOthersFile) {
    for (int round = 0; round < 4; ++round) {
        plant(plantedWith(100) + "\narr_ms = 10\n");
        // Both helpers are started before either is waited for, so that their saves overlap. Each
        // makes 20 steps on its own setting: das_ms goes from 100 to 120 and arr_ms from 10 to 30.
        // A saver that wrote from an outdated copy would undo steps of the other, and the final
        // numbers would not match.
        const pid_t slide = startSaver(path, "das_ms", 20);
        const pid_t repeat = startSaver(path, "arr_ms", 20);
        ASSERT_EQ(waitFor(slide), 0);
        ASSERT_EQ(waitFor(repeat), 0);
        EXPECT_EQ(contentsOf(path), plantedWith(120) + "\narr_ms = 30\n") << "round " << round;
    }
}

TEST_F(SettingsSaveTest, ASaverKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    plant(plantedWith(0));
    // The fixed seed repeats the same delays in each run of the test; where a kill lands still
    // depends on the machine.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    std::set<int> seen;
    for (int run = 0; run < 100; ++run) {
        int ready = -1;
        const pid_t saver = startSaver(path, "das_ms", 0, &ready);
        // Most kills land among the saves, a few while the file is read.
        char said[6] = {};
        // Normally waits for the helper's six bytes, so the kill comes once it is running. Every
        // eighth run, 13 of the 100, skips the wait, so the kill can also hit the start.
        if (run % 8 != 0) {
            ASSERT_EQ(read(ready, said, sizeof said), static_cast<ssize_t>(sizeof said));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(saver, SIGKILL);
        // The helper must be gone before the file is read, or it could still be writing. Its exit
        // status is not checked, since it was killed.
        waitFor(saver);
        // Each run opens a new pipe end; unclosed, they would pile up over the 100 runs.
        close(ready);

        const std::string file = contentsOf(path);
        const int dasMs = readSettings(file).settings.dasMs;
        // Rebuilds the complete file from the number just read. If das_ms reads 7, the bytes must
        // equal plantedWith(7), so a cut-off or mixed file fails wherever the damage is.
        ASSERT_EQ(file, plantedWith(dasMs)) << "run " << run;
        // The file is not planted again between runs, so the number carries on from one saver to
        // the next. More than ten different values show that the kills really fell among working
        // saves.
        seen.insert(dasMs);
    }
    // The kills landed after different numbers of saves.
    EXPECT_GT(seen.size(), 10U);
    // The next save clears what the killed ones left.
    const Settings now = readSettingsFile(path).settings;
    Settings next = now;
    // A real difference is needed: without one the save would have nothing to do and would prove
    // nothing about clearing up.
    next.arrMs = 0;
    ASSERT_EQ(saveSettings(path, now, next).outcome, Outcome::SAVED);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"settings.conf", "settings.lock"}));
}

} // namespace
} // namespace lx::test
