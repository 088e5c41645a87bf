// The loaders handed files that lie about themselves or are not files at all:
// each is refused with the usual failure, and nothing hangs or allocates
// what a header claims.
#include "support/EngineTest.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace lx::test {
namespace {

// What a WAV file declares, and how much sample data it really holds.
struct WavShape {
    // Zero is written as it stands, giving a header with no channels and a byte rate of 0.
    std::uint32_t channels = 1;
    std::uint32_t dataBytes = 800;
    // Declared sizes; zero means the true one.
    std::uint32_t declaredData = 0;
    // Counts the bytes after the tag and the size field, so a declared value is 8 less than the
    // file length it implies.
    std::uint32_t declaredRiff = 0;
};

// Builds a 44-byte header followed by `dataBytes` zero bytes. The declared sizes change the header
// alone, never the amount of data, which is how a file comes to claim more than it holds.
std::string wavBytes(const WavShape& shape) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // Lowest byte first, as WAV requires: 22050 is 0x5622 and is written as 22 56 00 00.
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
        }
    };
    constexpr std::uint32_t RATE = 22050;
    bytes.append("RIFF");
    // 36 is the 44-byte header less the 8 bytes of tag and size. With the default 800 data bytes
    // the field says 836 and the file is 844 bytes long.
    put(shape.declaredRiff != 0 ? shape.declaredRiff : 36 + shape.dataBytes, 4);
    bytes.append("WAVEfmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(shape.channels, 2);
    put(RATE, 4);
    // Bytes a second, then bytes for one sample of all channels. These follow the channel count,
    // so 8 channels give 352800 and 16 and the header agrees with itself.
    put(RATE * 2 * shape.channels, 4);
    put(2 * shape.channels, 2);
    put(16, 2);
    bytes.append("data");
    put(shape.declaredData != 0 ? shape.declaredData : shape.dataBytes, 4);
    bytes.append(shape.dataBytes, '\0');
    return bytes;
}

// Starts the log after the base set-up, since these tests judge a failed load by its log lines as
// much as by its return value.
class HostileAssetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
    }
};

TEST_F(HostileAssetTest, SoundAndMusicWhoseHeadersLieAreRefusedBeforeTheyAreRead) {
    // Each shape changes only the fields it names and keeps the defaults for the rest. The reasons
    // carry the numbers that were declared: 0x7FFFFFFF is 2147483647, and the 8 bytes before the
    // counted part make it 2147483655. For 200 channels, 400 bytes are exactly one 16-bit sample
    // of each, so the channel count is the one thing wrong.
    const struct {
        const char* name;
        WavShape shape;
        const char* reason;
    } cases[] = {
        {"data size past the end", {.declaredData = 0xFFFFFFF0u}, "'data' chunk of 4294967280 bytes"},
        {"riff size past the end", {.declaredRiff = 0x7FFFFFFFu}, "declares 2147483655 bytes but holds 844"},
        {"no channels", {.channels = 0}, "declares 0 channels"},
        {"200 channels", {.channels = 200, .dataBytes = 400}, "declares 200 channels"},
    };
    ResourceManager& resources = ResourceManager::getInstance();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::string file = "lying-";
        // The distance from the start of the array is the case's index, giving lying-0.wav and so
        // on. This needs `each` to be a reference into the array. Separate names keep the line
        // counts below apart, because the log is not emptied between cases.
        file.append(std::to_string(&each - cases)).append(".wav");
        writeFile(file, wavBytes(each.shape));
        EXPECT_EQ(resources.loadSound(file, "sound"), -1);
        EXPECT_EQ(resources.loadMusic(file, "music"), -1);
        for (const char* loader : {"Sound::loadSound(): ", "Music::loadMusic(): "}) {
            std::string refusal = loader;
            refusal.append("Refusing file ").append(file).append(": it ");
            EXPECT_TRUE(logContains(refusal)) << refusal;
        }
        EXPECT_EQ(logLinesWith("Sound::loadSound(): Error loading sound from file " + file).size(), 1u);
        EXPECT_EQ(logLinesWith("Music::loadMusic(): Error loading music from file " + file).size(), 1u);
        EXPECT_TRUE(logContains(each.reason)) << each.reason;
    }
    // A refused file takes no slot in either table.
    EXPECT_EQ(resources.getSoundCount(), 0);
    EXPECT_EQ(resources.getMusicCount(), 0);
}

TEST_F(HostileAssetTest, AnHonestWavWithEightChannelsStillLoads) {
    ResourceManager& resources = ResourceManager::getInstance();
    for (const std::uint32_t channels : {1u, 2u, 8u}) {
        // 16 bytes for each channel make 8 samples a channel whatever the count, so the three
        // files differ in channels and not in length. The name writeFile() returns serves as both
        // file and label.
        const std::string file = writeFile("honest-" + std::to_string(channels) + ".wav",
                                           wavBytes({.channels = channels, .dataBytes = 16 * channels}));
        EXPECT_EQ(resources.loadMusic(file, file), 0) << channels << " channels";
    }
}

// A folder where a file should be made the audio library's probe spin for
// ever; every kind of asset must fail on one as on a missing file.
TEST_F(HostileAssetTest, AFolderInPlaceOfAnyAssetFailsAsAMissingFileDoes) {
    for (const char* folder :
         {"sprites/tile-spr.txt", "sounds/place.wav", "sounds/music.wav", FONT_FILE_NAME}) {
        // Creates a directory at the very path where the loader expects a file, so the name exists
        // but cannot be read as one.
        std::filesystem::create_directories(workDir / folder);
    }
    ResourceManager& resources = ResourceManager::getInstance();
    EXPECT_EQ(resources.loadSprite("sprites/tile-spr.txt", "tile"), -1);
    EXPECT_EQ(resources.loadSound("sounds/place.wav", "place"), -1);
    EXPECT_EQ(resources.loadMusic("sounds/music.wav", "music"), -1);
    EXPECT_EQ(DisplayManager::getInstance().startUp(), -1);
    EXPECT_FALSE(DisplayManager::getInstance().hasFont());

    EXPECT_EQ(
        logLinesWith("ResourceManager::loadSprite(): Unable to open file 'sprites/tile-spr.txt'.").size(),
        1u);
    EXPECT_EQ(logLinesWith("Sound::loadSound(): Error loading sound from file sounds/place.wav").size(), 1u);
    EXPECT_EQ(logLinesWith("Music::loadMusic(): Error loading music from file sounds/music.wav").size(), 1u);
    EXPECT_EQ(logLinesWith("DisplayManager::startUp(): Error loading font file 'lx-font.ttf'.").size(), 1u);
}

TEST_F(HostileAssetTest, AFileThisUserCannotReadFailsAsAMissingFileDoes) {
    // Permission bits do not hold root back, so the files would load and the test would fail for
    // the wrong reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::string sprite = writeFile("sprites/tile-spr.txt", "1\n1\n1\n1\nred\n#\n");
    const std::string sound = writeFile("sounds/place.wav", wavBytes({}));
    for (const std::string& file : {sprite, sound}) {
        // Asserted, because a file left readable would make the failures expected below
        // meaningless.
        ASSERT_EQ(chmod((workDir / file).c_str(), 0), 0);
    }
    ResourceManager& resources = ResourceManager::getInstance();
    EXPECT_EQ(resources.loadSprite(sprite, "tile"), -1);
    EXPECT_EQ(resources.loadSound(sound, "place"), -1);
    EXPECT_EQ(resources.loadMusic(sound, "music"), -1);
    EXPECT_EQ(
        logLinesWith("ResourceManager::loadSprite(): Unable to open file 'sprites/tile-spr.txt'.").size(),
        1u);
    // A refusal speaks of a file's contents. Here nothing could be read, so the failure must be
    // the plain one.
    EXPECT_FALSE(logContains("Refusing"));
}

} // namespace
} // namespace lx::test
