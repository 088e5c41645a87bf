/*
 * Exercises sounds and music from loading to playing. The table tests run shared cases over both
 * resource tables and read results and log lines, while the play and level tests attach an
 * AudioRecorder and compare its text for each call. Tests that depend on the audio driver hand
 * their work to a child process, which reports by exit code, standard error and files in a folder
 * it shares with the parent. The functions whose names end in ThenExit are the whole of such a
 * child's work and do not return.
 */
#include "support/EngineTest.h"
#include "support/EnvironmentOverride.h"
#include "support/LogLevelOverride.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/resources/Music.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sound.h>
#include <lumivex/testing/AudioRecorder.h>
#include <lumivex/testing/EngineReset.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// A 16-bit PCM mono WAV of a 440 Hz tone at 22,050 Hz, `FRAMES` samples long.
std::string toneWav(std::uint32_t FRAMES) {
    constexpr std::uint32_t RATE = 22050;
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
        }
    };
    bytes += "RIFF";
    // Two bytes a sample: 400 samples make 800 data bytes, and this field says 836.
    put(36 + FRAMES * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(RATE, 4);
    put(RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(FRAMES * 2, 4);
    for (std::uint32_t i = 0; i < FRAMES; ++i) {
        const double tone = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / RATE);
        // The value goes through a signed 16-bit integer first, since converting a negative double
        // straight to an unsigned type is undefined. The amplitude of 8000 fits easily, and the
        // second cast keeps the bit pattern, so -1 is written as FF FF.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(tone)), 2);
    }
    return bytes;
}

// 400 samples last about 18 ms, enough for a valid file where nobody needs to hear it.
std::string tinyWav() { return toneWav(400); }

// The two tables behave alike apart from their names and logging; one
// description of each lets the shared cases run on both.
struct AudioTable {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. Each lambda therefore
    // fetches the resource manager when it is called.
    int (*load)(const std::string& file, const std::string& label);
    // Sound and Music are unrelated types, so lookups are reduced to an untyped address. The cases
    // need only to know whether it is null and whether two lookups gave the same object.
    const void* (*find)(const std::string& label);
    int (*count)();
    std::string loadError;    // followed by the file name
    std::string unableToLoad; // followed by "'<file>'."
    std::string arrayFull;
    std::string notFoundBefore; // label in between
    std::string notFoundAfter;
    std::string slotListed; // "<prefix><index> is '<label>'."
};

// Gives failure reports the table's short name in place of a dump of its members.
std::ostream& operator<<(std::ostream& out, const AudioTable& table) { return out << table.name; }

// The texts are the exact log lines, or the parts around a label, file or index, so rewording a
// message in the engine means changing it here as well.
const AudioTable SOUND_TABLE{
    "Sound",
    [](const std::string& file, const std::string& label) {
        return ResourceManager::getInstance().loadSound(file, label);
    },
    [](const std::string& label) -> const void* { return ResourceManager::getInstance().getSound(label); },
    [] { return ResourceManager::getInstance().getSoundCount(); },
    "Sound::loadSound(): Error loading sound from file ",
    "ResourceManager::loadSound(): Unable to load sound from file ",
    "ResourceManager::loadSound(): Sound array full.",
    "ResourceManager::getSound(): Sound '",
    "' not found.",
    "ResourceManager::loadSound(): Sound ",
};

// Mirrors the sound table entry for entry. The order must follow the members of AudioTable,
// because the many strings in a row would be swapped without a compile error.
const AudioTable MUSIC_TABLE{
    "Music",
    [](const std::string& file, const std::string& label) {
        return ResourceManager::getInstance().loadMusic(file, label);
    },
    [](const std::string& label) -> const void* { return ResourceManager::getInstance().getMusic(label); },
    [] { return ResourceManager::getInstance().getMusicCount(); },
    "Music::loadMusic(): Error loading music from file ",
    "ResourceManager::loadMusic(): Unable to load music from file ",
    "ResourceManager::loadMusic(): Music array full.",
    "ResourceManager::getMusic(): Music '",
    "' not found.",
    "ResourceManager::loadMusic(): Music ",
};

// Common ground for the tests that run in this process: an open log, a small valid WAV named
// blip.wav and the resource manager.
class AudioFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
        writeFile("blip.wav", tinyWav());
    }

    // Messages written since `before` messages were in the log.
    std::vector<std::string> messagesSince(std::size_t before) const {
        // A `before` beyond the end is cut to the size of the log, so the result is empty and the
        // iterator stays in range.
        const auto all = logMessages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }

    ResourceManager& resources = ResourceManager::getInstance();
};

// The parameter is the table, so each TEST_P below runs twice, once on sounds and once on music.
class AudioTableTest : public AudioFixture, public ::testing::WithParamInterface<AudioTable> {};

INSTANTIATE_TEST_SUITE_P(SoundAndMusic, AudioTableTest, ::testing::Values(SOUND_TABLE, MUSIC_TABLE),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_P(AudioTableTest, FindsALoadedFileByItsExactLabelOnly) {
    const AudioTable& table = GetParam();
    ASSERT_EQ(table.load("blip.wav", "blip"), 0);
    EXPECT_EQ(table.count(), 1);
    EXPECT_NE(table.find("blip"), nullptr);

    // The near misses cover other case, a cut-off label, a trailing space, a longer label and an
    // empty one, so neither prefix nor case-blind matching would pass.
    for (const std::string miss : {"Blip", "BLIP", "bli", "blip ", "blips", ""}) {
        const std::size_t before = logMessages().size();
        EXPECT_EQ(table.find(miss), nullptr) << "'" << miss << "'";
        // The match covers the whole list, so a miss must write this line and nothing else at the
        // default level.
        EXPECT_THAT(messagesSince(before), ElementsAre(table.notFoundBefore + miss + table.notFoundAfter));
    }
}

TEST_P(AudioTableTest, MissingFileWritesBothLinesAndTheNextLoadTakesTheSameSlot) {
    const AudioTable& table = GetParam();
    // The list of slots is written at trace level, and it is what shows below which slot was
    // taken.
    LogLevelOverride tracing(3);
    EXPECT_EQ(table.load("sounds/missing.wav", "gone"), -1);
    EXPECT_EQ(table.count(), 0);
    const auto failed = logMessages();
    const auto error = std::find(failed.begin(), failed.end(), table.loadError + "sounds/missing.wav");
    // Both checks are fatal because the lines after them step to and read the following message,
    // which is undefined at the end of the list.
    ASSERT_NE(error, failed.end());
    ASSERT_NE(std::next(error), failed.end());
    EXPECT_EQ(*std::next(error), table.unableToLoad + "'sounds/missing.wav'.") << "after the level-1 line";

    const std::size_t before = failed.size();
    ASSERT_EQ(table.load("blip.wav", "blip"), 0);
    EXPECT_EQ(table.count(), 1);
    // Index 0 shows that the failed load gave its slot back, or never took it. Contains is used
    // because the two tables place this line differently among their others.
    EXPECT_THAT(messagesSince(before), ::testing::Contains(table.slotListed + "0 is 'blip'."));
    EXPECT_EQ(table.find("gone"), nullptr);
}

TEST_P(AudioTableTest, FailedLoadLinesAreFaultsAndAppearAtTheDefaultLevel) {
    const AudioTable& table = GetParam();
    EXPECT_EQ(table.load("nowhere.wav", "gone"), -1);
    // Skips the one line already in the log. No override is set here, so what is seen is what a
    // default run writes, in this order.
    EXPECT_THAT(messagesSince(1),
                ElementsAre(table.loadError + "nowhere.wav", table.unableToLoad + "'nowhere.wav'."));
}

TEST_P(AudioTableTest, FiftyFirstLoadIsRefusedWithoutTouchingTheFile) {
    const AudioTable& table = GetParam();
    // Loading one file fifty times under different labels is allowed, so a single WAV fills the
    // table.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(table.load("blip.wav", "blip" + std::to_string(i)), 0) << i;
    }
    EXPECT_EQ(table.count(), 50);

    const std::size_t before = logMessages().size();
    // The file does not exist, so opening it would add error lines of its own. That makes the log
    // a witness to whether the full table was noticed first.
    EXPECT_EQ(table.load("missing.wav", "extra"), -1);
    EXPECT_EQ(table.count(), 50);
    // The refusal is the only line: the missing file was never opened.
    EXPECT_THAT(messagesSince(before), ElementsAre(table.arrayFull));
    // The last slot must survive the refused load.
    EXPECT_NE(table.find("blip49"), nullptr);
}

TEST_P(AudioTableTest, DuplicateLabelsAreBothStoredAndTheFirstIsFound) {
    const AudioTable& table = GetParam();
    writeFile("other.wav", tinyWav());
    ASSERT_EQ(table.load("blip.wav", "same"), 0);
    // Kept across the second load, so the comparison at the end also requires that a stored entry
    // does not move when another is added.
    const void* first = table.find("same");
    ASSERT_EQ(table.load("other.wav", "same"), 0);
    EXPECT_EQ(table.count(), 2);
    // The search goes from the first slot upwards and stops at a match, so the second entry is
    // counted but cannot be reached by this label.
    EXPECT_EQ(table.find("same"), first);
}

class SoundTableTest : public AudioFixture {};

// For sounds the slots are listed first and the announcement closes the group, and the
// announcement appears even in a default run. Music differs in both respects.
TEST_F(SoundTableTest, EachLoadIsAnnouncedAfterTheListOfSlots) {
    for (const char* name : {"a", "b", "c"}) {
        writeFile(std::string(name) + ".wav", tinyWav());
    }
    ASSERT_EQ(resources.loadSound("a.wav", "a"), 0);
    ASSERT_EQ(resources.loadSound("b.wav", "b"), 0);
    {
        // The override ends with this block, so only the load of 'c' is traced: three slot lines
        // and its announcement. The loads of 'a' and 'b' before it left one line each, which makes
        // six in the final check.
        LogLevelOverride tracing(3);
        const std::size_t before = logMessages().size();
        ASSERT_EQ(resources.loadSound("c.wav", "c"), 0);
        EXPECT_THAT(messagesSince(before),
                    ElementsAre("ResourceManager::loadSound(): Sound 0 is 'a'.",
                                "ResourceManager::loadSound(): Sound 1 is 'b'.",
                                "ResourceManager::loadSound(): Sound 2 is 'c'.",
                                "ResourceManager::loadSound(): Loaded sound 'c' from file "
                                "'c.wav'."));
    }
    // At the default level only the announcements remain.
    EXPECT_THAT(messagesSince(1),
                ElementsAre("ResourceManager::loadSound(): Loaded sound 'a' from file 'a.wav'.",
                            "ResourceManager::loadSound(): Loaded sound 'b' from file 'b.wav'.",
                            "ResourceManager::loadSound(): Sound 0 is 'a'.",
                            "ResourceManager::loadSound(): Sound 1 is 'b'.",
                            "ResourceManager::loadSound(): Sound 2 is 'c'.",
                            "ResourceManager::loadSound(): Loaded sound 'c' from file 'c.wav'."));
}

class MusicTableTest : public AudioFixture {
protected:
    // Fills slots 0 to 2 with 'a', 'b' and 'c'. The assertion leaves only this helper when it
    // fails, so the calling test still runs on.
    void loadThree() {
        for (const char* name : {"a", "b", "c"}) {
            writeFile(std::string(name) + ".wav", tinyWav());
            ASSERT_EQ(resources.loadMusic(std::string(name) + ".wav", name), 0);
        }
    }
};

TEST_F(MusicTableTest, LoadsAreTracedOnlyAndAnnouncedBeforeTheList) {
    loadThree();
    EXPECT_TRUE(messagesSince(1).empty()) << "a default run logs nothing for a loaded piece";

    LogLevelOverride tracing(3);
    writeFile("d.wav", tinyWav());
    // Taken after the file is written and just before the load, so that the list compared below
    // starts with the load itself.
    const std::size_t before = logMessages().size();
    ASSERT_EQ(resources.loadMusic("d.wav", "d"), 0);
    EXPECT_THAT(messagesSince(before),
                ElementsAre("ResourceManager::loadMusic(): Loaded music 'd' from file 'd.wav'.",
                            "ResourceManager::loadMusic(): Music 0 is 'a'.",
                            "ResourceManager::loadMusic(): Music 1 is 'b'.",
                            "ResourceManager::loadMusic(): Music 2 is 'c'.",
                            "ResourceManager::loadMusic(): Music 3 is 'd'."));
}

// Shows the search at work. 'c' sits in slot 2 and takes three checks, 'a' is found at the first,
// and 'C' passes all three and adds the not-found line, because labels are compared with their
// case.
TEST_F(MusicTableTest, LookupWritesACheckingLineForEachSlotItPasses) {
    loadThree();
    LogLevelOverride tracing(3);

    std::size_t before = logMessages().size();
    EXPECT_NE(resources.getMusic("c"), nullptr);
    EXPECT_THAT(messagesSince(before),
                ElementsAre("ResourceManager::getMusic(): Checking music 'a' for label 'c'.",
                            "ResourceManager::getMusic(): Checking music 'b' for label 'c'.",
                            "ResourceManager::getMusic(): Checking music 'c' for label 'c'."));

    before = logMessages().size();
    EXPECT_NE(resources.getMusic("a"), nullptr);
    EXPECT_THAT(messagesSince(before),
                ElementsAre("ResourceManager::getMusic(): Checking music 'a' for label 'a'."));

    before = logMessages().size();
    EXPECT_EQ(resources.getMusic("C"), nullptr);
    EXPECT_THAT(messagesSince(before),
                ElementsAre("ResourceManager::getMusic(): Checking music 'a' for label 'C'.",
                            "ResourceManager::getMusic(): Checking music 'b' for label 'C'.",
                            "ResourceManager::getMusic(): Checking music 'c' for label 'C'.",
                            "ResourceManager::getMusic(): Music 'C' not found."));
}

class AudioPlayTest : public AudioFixture {};

// The recorder hears each call as it reaches the sound or the piece, before
// any device is asked; the fixture's tear-down detaches it.
TEST_F(AudioPlayTest, PlayAndStopReachTheLoadedSoundAndMusicWhateverTheDevice) {
    ASSERT_EQ(resources.loadSound("blip.wav", "blip"), 0);
    ASSERT_EQ(resources.loadMusic("blip.wav", "tune"), 0);
    Sound* sound = resources.getSound("blip");
    Music* music = resources.getMusic("tune");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    AudioRecorder heard;
    AudioRecorder::attach(&heard);
    // Repeated calls are not folded together: the second play and the second stop of the music
    // each appear in the list, so the recorder tells what was asked and not what changed.
    sound->play(false);
    sound->play(false); // again while it may still play
    music->play(true);
    music->play(false);
    sound->stop();
    music->stop();
    music->stop();
    EXPECT_THAT(
        heard.descriptions(),
        ElementsAre("play sound 'blip' once", "play sound 'blip' once", "play music 'tune' looping",
                    "play music 'tune' once", "stop sound 'blip'", "stop music 'tune'", "stop music 'tune'"));

    // Slots that never loaded a file have nothing to play: the calls must
    // simply come back.
    Sound emptySound;
    Music closedMusic;
    emptySound.play(false);
    emptySound.stop();
    closedMusic.play(true);
    closedMusic.stop();
}

// Loads one sound and one piece and attaches the recorder last. The recorder is a member, so it
// lasts for the whole test body.
class AudioLevelTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        ASSERT_EQ(resources.loadSound("blip.wav", "blip"), 0);
        ASSERT_EQ(resources.loadMusic("blip.wav", "tune"), 0);
        AudioRecorder::attach(&heard);
    }

    // Dereferences the lookup without a check. That holds because set-up asserts both loads, and a
    // fatal failure there keeps the test body from running.
    Sound& blip() { return *resources.getSound("blip"); }
    Music& tune() { return *resources.getMusic("tune"); }

    AudioRecorder heard;
};

TEST_F(AudioLevelTest, VolumesStartFullAndAreClampedToPercent) {
    EXPECT_EQ(resources.getSoundVolume(), 100);
    EXPECT_EQ(resources.getMusicVolume(), 100);
    EXPECT_FALSE(resources.isMuted());
    // Each pair is the volume asked for and the volume kept, with values on, inside and outside
    // both limits.
    const std::pair<int, int> cases[] = {{-5, 0},    {0, 0},     {1, 1},     {37, 37},
                                         {100, 100}, {101, 100}, {1000, 100}};
    for (const auto& [asked, kept] : cases) {
        resources.setSoundVolume(asked);
        // Music gets the complement, for instance 63 when the sound keeps 37, so storing one
        // volume in the other's place would show.
        resources.setMusicVolume(100 - kept);
        EXPECT_EQ(resources.getSoundVolume(), kept) << asked;
        EXPECT_EQ(resources.getMusicVolume(), 100 - kept) << asked;
    }
}

// A muted sound is still recorded as played, marked "silent". Music that is already playing drops
// out of the audible list at once and comes back when unmuted. The volumes themselves are left
// alone, which is what lets unmuting restore them.
TEST_F(AudioLevelTest, MuteSilencesNewSoundsAndPlayingMusicUntilUnmuted) {
    tune().play(true);
    EXPECT_THAT(heard.audibleMusic(), ElementsAre("tune"));

    resources.setMuted(true);
    EXPECT_TRUE(resources.isMuted());
    EXPECT_TRUE(heard.audibleMusic().empty()) << "the piece waits, unheard";
    blip().play(false);
    EXPECT_EQ(resources.getSoundVolume(), 100) << "muting leaves the volumes as they were";

    resources.setMuted(false);
    EXPECT_THAT(heard.audibleMusic(), ElementsAre("tune")) << "heard again without a new play";
    blip().play(false);
    EXPECT_THAT(heard.descriptions(), ElementsAre("play music 'tune' looping",
                                                  "play sound 'blip' once silent", "play sound 'blip' once"));
}

// The recorder appends the level in force at the time of the play: " at 40%" for 40, " silent" for
// 0 and nothing for 100. Later changes of volume do not alter entries already made.
TEST_F(AudioLevelTest, RecordsTheLevelEachPlayIsHeardAtAndWhichMusicPlays) {
    resources.setSoundVolume(40);
    blip().play(false);
    resources.setSoundVolume(0);
    blip().play(true);
    resources.setMusicVolume(75);
    tune().play(false);
    EXPECT_THAT(heard.descriptions(),
                ElementsAre("play sound 'blip' once at 40%", "play sound 'blip' looping silent",
                            "play music 'tune' once at 75%"));
    // A piece played once counts as audible just as a looping one does.
    EXPECT_THAT(heard.audibleMusic(), ElementsAre("tune"));

    resources.setMusicVolume(0);
    EXPECT_TRUE(heard.audibleMusic().empty());
    // The volume is raised from 0 again before the stop, so the empty list that follows is due to
    // the stop and not to the volume.
    resources.setMusicVolume(10);
    tune().stop();
    EXPECT_TRUE(heard.audibleMusic().empty()) << "stopped";
}

TEST_F(AudioLevelTest, AFreshEngineIsUnmutedAtFullVolume) {
    // All three settings are moved off their defaults first, or the reset would have nothing to
    // prove. The reference `resources` is used again afterwards, so the reset has to work on the
    // same manager object.
    resources.setMuted(true);
    resources.setSoundVolume(5);
    resources.setMusicVolume(6);
    EngineReset::freshEngine();
    EXPECT_FALSE(resources.isMuted());
    EXPECT_EQ(resources.getSoundVolume(), 100);
    EXPECT_EQ(resources.getMusicVolume(), 100);
}

class LibraryErrorTest : public AudioFixture {};

// A file the audio library cannot read makes it write an error of its own.
TEST_F(LibraryErrorTest, TheLibrarysErrorsAreLoggedWhileTheGameIsStartedAndPrintedOtherwise) {
    writeFile("noise.wav", "no sound in here\n");
    // Loads the unreadable file and returns what reached standard error meanwhile. EXPECT is used
    // because an ASSERT would return without a value, which a lambda returning a string does not
    // allow. Each capture must be fetched before the next one starts.
    const auto loadPrinting = [this] {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(resources.loadSound("noise.wav", "noise"), -1);
        return ::testing::internal::GetCapturedStderr();
    };
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    // Nothing may be printed while the game is started; the same text has to turn up in the log
    // instead, with its prefix.
    EXPECT_EQ(loadPrinting(), "");
    const std::vector<std::string> library =
        logLinesWith("SFML: Failed to open sound file \"noise.wav\" (format not supported)");
    EXPECT_EQ(library.size(), 1u) << "each line of the library's message is one log line";
    EXPECT_FALSE(logContains("SFML: \n")) << "nor a blank one";

    // Shutting down ends the redirection, so the very same load now prints. This shows that the
    // empty result above came from redirecting and not from the library being silent.
    game.shutDown();
    EXPECT_THAT(loadPrinting(), ::testing::HasSubstr("Failed to open sound file \"noise.wav\""))
        << "the error stream is given back at shut-down";
}

// OpenAL reads its configuration once, when a process first opens a device,
// so each test here runs its playing in a child process of its own (a death
// test re-executes this binary for just that test), which inherits the
// environment the parent sets: the driver to use, and the folder with the
// files the parent wrote.
class AudioProcessTest : public ::testing::Test {
protected:
    // Runs in the parent and again in the child. The parent finds no variable, makes the folder
    // and its two files, and publishes the path; the child inherits the variable and uses that
    // folder instead of making a second one.
    void SetUp() override {
        if (const char* inherited = std::getenv("LX_TEST_AUDIO_DIR")) {
            dir = inherited;
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "lx-audio-XXXXXX").string();
            // mkdtemp() replaces the six X characters in place, which is why it gets the string's
            // own writable buffer and why `pattern` is the real path afterwards.
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            dir = pattern;
            std::ofstream(dir / "blip.wav", std::ios::binary) << tinyWav();
            // Three seconds, so that a test can let the piece run, hold it and watch it go on
            // without reaching the end and wrapping to 0.
            std::ofstream(dir / "tune.wav", std::ios::binary) << toneWav(3 * 22050);
            setenv("LX_TEST_AUDIO_DIR", dir.c_str(), 1);
        }
        // This style starts the binary afresh for the child; a plain fork would carry over
        // whatever the parent had already set up.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    // Only the parent gets here: the child exits inside the test.
    void TearDown() override {
        // Must go before the next test's set-up, which would otherwise take itself for a child and
        // look for files in a deleted folder.
        unsetenv("LX_TEST_AUDIO_DIR");
        std::error_code ignored;
        // The overload with an error code does not throw, so a clean-up problem does not fail the
        // test.
        std::filesystem::remove_all(dir, ignored);
    }

    std::string blip() const { return (dir / "blip.wav").string(); }
    std::string tune() const { return (dir / "tune.wav").string(); }

    std::filesystem::path dir;
};

// Muted, it writes how long after the device opened the mute took hold
// (in milliseconds) to `mutedAfter`, and waits a second before it exits.
[[noreturn]] void playThenExit(const std::string& soundFile, bool muted, const std::string& mutedAfter) {
    ResourceManager& resources = ResourceManager::getInstance();
    // Taken before the first load, so the time reported covers all that happens up to the mute,
    // loading included.
    const auto opened = std::chrono::steady_clock::now();
    if (resources.loadSound(soundFile, "blip") != 0 || resources.loadMusic(soundFile, "tune") != 0) {
        // Exit code 2 stands for a failed load, which the parent sees as a code other than 0.
        std::exit(2);
    }
    resources.setMuted(muted);
    if (muted) {
        const auto elapsed = std::chrono::steady_clock::now() - opened;
        std::ofstream(mutedAfter) << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }
    resources.getSound("blip")->play(false);
    resources.getMusic("tune")->play(true);
    // Muted, the wait is much longer than the margin of 250 ms the parent allows, so a device that
    // went on mixing would give itself away. Unmuted, 300 ms are enough to collect sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(muted ? 1000 : 300));
    // Exit with the music still playing: the manager, a function-local
    // static, must take its players down cleanly.
    std::exit(0);
}

// The bytes a second of a WAV file's sound takes, from its header.
std::uint32_t waveByteRate(const std::filesystem::path& file) {
    const std::string bytes = contentsOf(file);
    std::uint32_t rate = 0;
    for (std::size_t i = 0; i < 4 && bytes.size() >= 32; ++i) {
        // The field is at offset 28 with the lowest byte first. The step through unsigned char
        // keeps bytes from 0x80 up from turning negative and spoiling the higher bits.
        rate |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[28 + i])) << (8 * i);
    }
    return rate;
}

// The bytes after the "data" tag of a WAV file; empty if there is none.
std::string waveData(const std::filesystem::path& file) {
    const std::string bytes = contentsOf(file);
    const std::size_t data = bytes.find("data");
    // Steps over the four letters of the tag and the four bytes of its size. A file cut off inside
    // that size counts as having no data.
    return data == std::string::npos || bytes.size() < data + 8 ? std::string() : bytes.substr(data + 8);
}

class AudioDeviceTest : public AudioProcessTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(MutedOrNot, AudioDeviceTest, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "Muted" : "Unmuted"; });

// OpenAL's "wave" driver writes what it plays to a file: the same sound and
// music are played, muted or not, and the bytes that are not silence counted.
TEST_P(AudioDeviceTest, PlaysThroughTheDeviceUnlessMutedAndExitsCleanlyWhilePlaying) {
    const bool muted = GetParam();
    // Written by the parent before the child starts, because the child's OpenAL looks for it on
    // opening the device. The output goes to the same temporary folder and is removed with it.
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    // Named objects, so both settings last until the end of the test and are in place when the
    // child is started.
    const EnvironmentOverride conf("ALSOFT_CONF", (dir / "alsoft.conf").c_str());
    // The driver list would win over the file (./check names the null driver).
    const EnvironmentOverride drivers("ALSOFT_DRIVERS", nullptr);
    const std::string mutedAfter = (dir / "muted-after").string();
    EXPECT_EXIT(playThenExit(blip(), muted, mutedAfter), ::testing::ExitedWithCode(0), "");

    if (!std::filesystem::exists(dir / "out.wav")) {
        GTEST_SKIP() << "this OpenAL has no wave driver";
    }
    const std::string samples = waveData(dir / "out.wav");
    // Counts bytes, not samples: a silent 16-bit sample is two zero bytes, while a tone leaves few
    // zeros.
    const auto audible = std::count_if(samples.begin(), samples.end(), [](char byte) { return byte != 0; });
    if (muted) {
        EXPECT_EQ(audible, 0) << "the device wrote sound while muted";
        // Only what it mixed before the mute took hold, a few periods at
        // most, and nothing of the second after it.
        const double mixedMs = 1000.0 * static_cast<double>(samples.size()) / waveByteRate(dir / "out.wav");
        EXPECT_LT(mixedMs, std::stod(contentsOf(mutedAfter)) + 250.0)
            << "the device went on mixing while muted";
    } else {
        // Fatal, since a share of non-zero bytes says little about a file that is almost empty.
        ASSERT_GT(samples.size(), 1000u);
        EXPECT_GT(audible, static_cast<std::ptrdiff_t>(samples.size() / 10))
            << "the device wrote " << samples.size() << " bytes, nearly all silent";
    }
}

// How a piece of music is held and let go again.
struct HoldAndRelease {
    const char* name;
    void (*hold)(Music&);
    void (*release)(Music&);
};

const HoldAndRelease HOLDS[] = {
    {"Pause", [](Music& tune) { tune.pause(); }, [](Music& tune) { tune.play(true); }},
    {"Mute", [](Music&) { ResourceManager::getInstance().setMuted(true); },
     [](Music&) { ResourceManager::getInstance().setMuted(false); }},
};

std::ostream& operator<<(std::ostream& out, const HoldAndRelease& way) { return out << way.name; }

// Polls every 10 ms for about two seconds at most. The condition is asked once more at the end, so
// one that came true during the last sleep still counts. Fixed sleeps would be either slow or
// unreliable on a busy machine.
bool waitFor(const std::function<bool()>& done) {
    for (int tries = 0; tries < 200 && !done(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Exits 0 when the piece stood still while held and went on from there when
// let go; otherwise says what went wrong.
[[noreturn]] void holdAndReleaseThenExit(const std::string& file, const HoldAndRelease& way) {
    ResourceManager& resources = ResourceManager::getInstance();
    if (resources.loadMusic(file, "tune") != 0) {
        std::exit(2);
    }
    Music& tune = *resources.getMusic("tune");
    tune.play(true);
    // The piece must be well past its beginning before it is held, or starting again from 0 could
    // not be told from going on.
    if (!waitFor([&tune] { return tune.getPositionMs() >= 300; })) {
        std::cerr << "the piece never got under way\n";
        std::exit(3);
    }
    way.hold(tune);
    // Read after the hold, so the position covers anything played up to that moment.
    const long held = tune.getPositionMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Compared for equality after 300 ms: a held piece has to stand still, not just move slowly.
    if (tune.isPlaying() || tune.getPositionMs() != held) {
        std::cerr << "held at " << held << " ms, it went on to " << tune.getPositionMs() << " ms\n";
        std::exit(4);
    }
    way.release(tune);
    // Checked at once after letting go. A piece that began again would be near 0, below the 300 ms
    // or more at which it was held.
    if (!tune.isPlaying() || tune.getPositionMs() < held) {
        std::cerr << "held at " << held << " ms, it went on from " << tune.getPositionMs() << " ms\n";
        std::exit(5);
    }
    // Being reported as playing is not enough; the position has to move past the held one. With
    // three seconds of tune, the two seconds of waiting end before a wrap could bring the position
    // back to 0.
    if (!waitFor([&tune, held] { return tune.getPositionMs() > held; })) {
        std::cerr << "let go, it stayed at " << held << " ms\n";
        std::exit(6);
    }
    std::exit(0);
}

class MusicHoldTest : public AudioProcessTest, public ::testing::WithParamInterface<HoldAndRelease> {};

INSTANTIATE_TEST_SUITE_P(PauseAndMute, MusicHoldTest, ::testing::ValuesIn(HOLDS),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// OpenAL's null driver plays in time without a sound card.
TEST_P(MusicHoldTest, MusicStandsStillWhileHeldAndGoesOnFromThere) {
    // The driver is named in the environment and no configuration file is given, so the result
    // does not depend on the machine's own sound set-up.
    const EnvironmentOverride drivers("ALSOFT_DRIVERS", "null");
    const EnvironmentOverride conf("ALSOFT_CONF", nullptr);
    EXPECT_EXIT(holdAndReleaseThenExit(tune(), GetParam()), ::testing::ExitedWithCode(0), "");
}

[[noreturn]] void playWithoutADeviceThenExit(const std::string& file) {
    ResourceManager& resources = ResourceManager::getInstance();
    resources.startUp(); // looks for the device: what the system prints then may stay
    ::testing::internal::CaptureStderr();
    // The files must load even without a device; only playing them is allowed to have no effect.
    if (resources.loadMusic(file, "tune") != 0 || resources.loadSound(file, "blip") != 0) {
        std::exit(2);
    }
    resources.getSound("blip")->play(false);
    resources.getMusic("tune")->play(true);
    // Muting and unmuting takes the path that holds and resumes music, which must not bring a
    // player into being either.
    resources.setMuted(true);
    resources.setMuted(false);
    // Leaves time for a streaming thread, if one had been started, to fill standard error before
    // the capture is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    resources.getSound("blip")->stop();
    resources.getMusic("tune")->stop();
    const std::string noise = ::testing::internal::GetCapturedStderr();
    // Each player of the audio library made without a device prints OpenAL
    // errors, and a streamed piece retries without pause, by the megabyte:
    // none may be made.
    std::cerr << noise;
    // Any captured text at all makes the exit code 3, and the text itself has been passed on to
    // the real standard error by then, so the parent's report can show it.
    std::exit(noise.empty() ? 0 : 3);
}

// A driver list naming no real driver gives the no-sound-card case on any
// machine, this one and CI alike.
TEST_F(AudioProcessTest, WithNoDeviceSoundAndMusicLoadAndPlayQuietlyAndExitCleanly) {
    const EnvironmentOverride drivers("ALSOFT_DRIVERS", "no-such-driver");
    const EnvironmentOverride conf("ALSOFT_CONF", nullptr);
    // The short blip serves as sound and as music, since nothing is heard and only the calls
    // matter.
    EXPECT_EXIT(playWithoutADeviceThenExit(blip()), ::testing::ExitedWithCode(0), "")
        << "exit 3: playing with no device printed on standard error";
}

} // namespace
} // namespace lx::test
