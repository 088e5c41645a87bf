/*
 * Taps keys, lets the engine run passes and compares the box in the last recorded frame, character
 * by character, with expected pictures. Three tests start the program and go through the menu into
 * a game; the last puts an InfoBox on a bare engine and hands it events directly. Keys and events
 * change state at once, but a picture changes only with a new frame, so a pass has to run before
 * box() or boxDrawn() is asked.
 */
#include "play/Tetronimo.h"
#include "rules/GameEvents.h"
#include "screens/InfoBox.h"
#include "support/GameTest.h"

#include <lumivex/world/EventStep.h>

namespace lx::test {
namespace {

class InfoBoxTest : public GameTest {
protected:
    // Column 5, row 17, 21 wide and 14 high: the size of the expected pictures, 14 lines of 21
    // characters.
    std::string box() const { return shown(5, 17, 21, 14); }
    // The menu's title and lines cross the box's cells, so its title row tells.
    bool boxDrawn() const {
        return FrameRecorder::screen(recorder.lastFrame()).find("|______TUMBRA_______|") != std::string::npos;
    }
    // A cell that is not in the frame gives COLOR_NONE, so the comparison fails instead of
    // dereferencing null.
    Color colorAt(int x, int y) const {
        const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), x, y);
        return cell != nullptr ? cell->color : COLOR_NONE;
    }
    // A top-out shows as no Tetronimo left in the world. The limit of 60 slams turns a game that
    // does not end into a failed assertion rather than an endless loop. That assertion returns
    // only from this helper, not from the calling test.
    static void slamUntilTopOut() {
        for (int piece = 0; piece < 60 && countOfType("Tetronimo") == 1; ++piece) {
            tap(UP_ARROW);
            passes(1);
        }
        ASSERT_EQ(countOfType("Tetronimo"), 0);
    }
};

const char* const CONTROLS_PICTURE =
    " ___________________ \n"
    "|______TUMBRA_______|\n"
    "|                   |\n"
    "|  Left: Move Left  |\n"
    "| Right: Move Right |\n"
    "|  Down: Fast Drop  |\n"
    "|   Up: Slam Down   |\n"
    "| Space: Hold Piece |\n"
    "|   E: Rotate CW    |\n"
    "|   Q: Rotate CCW   |\n"
    "|  G: Toggle Ghost  |\n"
    "| P: Pause  M: Mute |\n"
    "|   ESC: To Menu    |\n"
    "|___________________|\n";

TEST_F(InfoBoxTest, ControlsDuringAGameNameTheKeysThePieceTurnsOn) {
    startProgram();
    passes(1);
    EXPECT_FALSE(boxDrawn());
    tap(ENTER);
    passes(1);
    EXPECT_EQ(box(), CONTROLS_PICTURE);
    // Two samples of the colour: the left border on the title row, then the E of "E: Rotate CW"
    // (box column 4, box row 8).
    EXPECT_EQ(colorAt(5, 18), GREEN);
    EXPECT_EQ(colorAt(9, 25), GREEN);

    Tetronimo* piece = the<Tetronimo>("Tetronimo");
    ASSERT_NE(piece, nullptr);
    tap(E);
    EXPECT_EQ(piece->getRotation(), 1) << "E turns clockwise";
    // From rotation 1 two turns back go through 0 and wrap round to 3.
    tap(Q);
    tap(Q);
    EXPECT_EQ(piece->getRotation(), 3) << "Q turns counter-clockwise";
}

// The box names the keys of the settings in force; the others stay.
TEST_F(InfoBoxTest, ControlsNameThePlayersOwnKeys) {
    writeFile("config/tumbra/settings.conf", "rotate_cw = x\nleft = a\nmute = f5\n");
    startProgram();
    tap(ENTER);
    passes(1);
    // Each rebound line is laid out anew within the 19 inner columns: the shorter "A: Move Left"
    // gets more padding, and "F5" uses up the space that stood before "P: Pause".
    EXPECT_EQ(box(),
              " ___________________ \n"
              "|______TUMBRA_______|\n"
              "|                   |\n"
              "|   A: Move Left    |\n"
              "| Right: Move Right |\n"
              "|  Down: Fast Drop  |\n"
              "|   Up: Slam Down   |\n"
              "| Space: Hold Piece |\n"
              "|   X: Rotate CW    |\n"
              "|   Q: Rotate CCW   |\n"
              "|  G: Toggle Ghost  |\n"
              "|P: Pause  F5: Mute |\n"
              "|   ESC: To Menu    |\n"
              "|___________________|\n");
}

TEST_F(InfoBoxTest, GameOverAfterATopOutUntilEscapeThenControlsInTheNextGame) {
    startProgram();
    tap(ENTER);
    passes(1);
    slamUntilTopOut();
    EXPECT_EQ(box(),
              " ___________________ \n"
              "|______TUMBRA_______|\n"
              "|                   |\n"
              "|    GAME OVER!!    |\n"
              "|                   |\n"
              "| Press ESC to Exit |\n"
              "|                   |\n"
              "|                   |\n"
              "|                   |\n"
              "|                   |\n"
              "|                   |\n"
              "|                   |\n"
              "|                   |\n"
              "|___________________|\n");
    EXPECT_EQ(colorAt(10, 20), GREEN);

    tap(ESCAPE);
    passes(1);
    EXPECT_FALSE(boxDrawn());
    tap(ENTER);
    passes(1);
    EXPECT_EQ(box(), CONTROLS_PICTURE);
}

// A lose event is noted but does not show a hidden box. The end event clears the note, so the
// following start shows the controls and not GAME OVER. The step event is the one answered with 0.
TEST_F(InfoBoxTest, ALoseWhileHiddenIsForgottenAtTheNextEnd) {
    startEngine();
    auto* info = new InfoBox;
    const EventLose lose;
    const EventEnd end;
    const EventStart start(2);
    const EventStep step(1);
    EXPECT_EQ(info->eventHandler(&lose), 1);
    EXPECT_TRUE(info->isGameLost());
    EXPECT_FALSE(info->isVisible());
    passes(1);
    EXPECT_FALSE(boxDrawn());

    EXPECT_EQ(info->eventHandler(&end), 1);
    EXPECT_FALSE(info->isGameLost());
    EXPECT_EQ(info->eventHandler(&start), 1);
    EXPECT_EQ(info->eventHandler(&step), 0);
    passes(1);
    EXPECT_EQ(box(), CONTROLS_PICTURE);
}

} // namespace
} // namespace lx::test
