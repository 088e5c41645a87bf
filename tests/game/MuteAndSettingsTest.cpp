/*
 * Covers muting with the M key and the settings file that is read when the program starts. The
 * mute tests look at what can be heard and at the note in the corner, from the menu on into a
 * game. The settings tests write the file first, start the program and then check the values in
 * force and how the piece answers its keys.
 */
#include "files/Settings.h"
#include "game/PlayTest.h"
#include "play/TileColorManager.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"

#include <lumivex/resources/ResourceManager.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MuteTest : public PlayTest {};

TEST_F(MuteTest, MSilencesTheTitleMusicAndTheGameAndBringsThemBack) {
    startProgram();
    ASSERT_THAT(audio.audibleMusic(), ElementsAre("tumbra_music_title"));
    tap(M);
    EXPECT_TRUE(ResourceManager::getInstance().isMuted());
    EXPECT_THAT(audio.audibleMusic(), IsEmpty());

    // Muted for the run: the game starts silent, and its sounds are not heard.
    tap(ENTER);
    tap(UP_ARROW);
    EXPECT_THAT(audio.audibleMusic(), IsEmpty());
    // The slam's sound is still played and recorded, but at volume 0.
    EXPECT_EQ(audio.recorded().back().volume, 0) << audio.recorded().back().describe();

    tap(M);
    EXPECT_FALSE(ResourceManager::getInstance().isMuted());
    // The main music was started while muted, so it must have been running silently to be heard
    // now.
    EXPECT_THAT(audio.audibleMusic(), ElementsAre("tumbra_music_main"));
}

TEST_F(MuteTest, MutedIsShownOnTheMenuAndInAGameWhileMuted) {
    const auto cornerNote = [this] { return shown(79, 31, 5, 1); };
    startProgram();
    passes(1);
    EXPECT_EQ(cornerNote(), "     \n");
    tap(M);
    passes(2);
    EXPECT_EQ(cornerNote(), "MUTED\n");
    tap(ENTER);
    passes(2);
    EXPECT_EQ(cornerNote(), "MUTED\n");
    tap(M);
    passes(2);
    EXPECT_EQ(cornerNote(), "     \n");
}

class SettingsAtStartTest : public PlayTest {
protected:
    // Must be called before startGame() or startProgram(), or the run starts without these values.
    void writeSettings(const std::string& text) const { writeFile("config/tumbra/settings.conf", text); }
};

TEST_F(SettingsAtStartTest, FileRebindsTurnsSetsTimingsAndVolumesAndReportsBadLines) {
    writeSettings(
        "# mine\nrotate_cw = x\nspeed = 3\narr_ms = 0\nmusic_volume = 40\nghost = off\npalette = bright\n");
    startGame();
    EXPECT_EQ(TileColorManager::getInstance().getPalette(), Palette::BRIGHT);
    EXPECT_EQ(programFlow()->settings().bindings.keyOf(Action::ROTATE_CW), X);
    EXPECT_EQ(ResourceManager::getInstance().getMusicVolume(), 40);
    EXPECT_FALSE(piece().isGhostOn());
    EXPECT_EQ(linesWith("tumbra: settings.conf line 3: unknown name 'speed'; line ignored"), 1);

    tap(E);
    EXPECT_EQ(piece().getRotation(), 0);
    tap(X);
    EXPECT_EQ(piece().getRotation(), 1);

    // A repeat rate of 0: once the delay has passed, the piece is at the wall.
    press(RIGHT_ARROW);
    // Six passes outlast the default delay of 167 ms, about five passes of 33 ms.
    passes(6);
    int rightmost = 0;
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        // The largest column over the piece's cells is its right edge, whichever piece the game
        // began with.
        rightmost = std::max(rightmost, cellOfSlot(slot).column);
    }
    EXPECT_EQ(rightmost, GRID_COLUMNS - 1);
}

TEST_F(SettingsAtStartTest, FileCanStartTheRunMuted) {
    writeSettings("muted = on\n");
    startProgram();
    EXPECT_TRUE(ResourceManager::getInstance().isMuted());
    EXPECT_THAT(audio.audibleMusic(), IsEmpty());
}

} // namespace
} // namespace lx::test
