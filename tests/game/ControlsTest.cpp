/*
 * Drives Controls pass by pass, with neither window nor well, and tracks the column a piece would
 * stand in. Key presses, releases and new pieces go in first, then pass() is called once; the
 * commands that come back move the column, and the columns of all passes form one string to
 * compare. Two further tests cover the rounding of milliseconds to passes and the lookup of keys
 * in Bindings.
 */
#include "rules/Controls.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

// One pass of keys: upper case presses, lower case releases; L and R the
// directions, E a turn, N a new piece. The well is ten columns wide and the
// piece starts in column 4.
struct ShiftCase {
    // Becomes part of the test's name: GoogleTest takes only letters, digits and underscores, and
    // no name twice in a suite.
    const char* name;
    int dasMs;
    int arrMs;
    // May be shorter than columns; the passes past its end get no keys.
    std::vector<std::string> keys;
    // The piece's column after each pass.
    std::string columns;
};

// Takes the lower case letter for a press too, so the caller lowers it first.
lx::Key keyOf(char letter) {
    switch (letter) {
        case 'l': return lx::LEFT_ARROW;
        case 'r': return lx::RIGHT_ARROW;
        case 'e': return lx::E;
        default: return lx::NO_KEY;
    }
}

class AutoShiftTest : public ::testing::TestWithParam<ShiftCase> {};

// Goes cell by cell and stops at columns 0 and 9, so a command of more cells than there is room
// for ends at the wall. Other actions have a step of 0 and leave the column alone.
int moved(int column, const Command& command) {
    const int step = command.action == Action::MOVE_LEFT ? -1 : command.action == Action::MOVE_RIGHT ? 1 : 0;
    for (int i = 0; i < command.cells && column + step >= 0 && column + step <= 9; ++i) {
        column += step;
    }
    return column;
}

TEST_P(AutoShiftTest, PieceColumnPassByPass) {
    const ShiftCase& c = GetParam();
    Controls controls(Bindings(), Controls::passesOf(c.dasMs), Controls::passesOf(c.arrMs));
    int column = 4;
    std::string columns;
    // A column is a single digit, so the length of the expected string is the number of passes to
    // run.
    for (std::size_t pass = 0; pass < c.columns.size(); ++pass) {
        const std::string keys = pass < c.keys.size() ? c.keys[pass] : "";
        for (const char k : keys) {
            if (k == 'N') {
                controls.newPiece();
            } else if (std::islower(static_cast<unsigned char>(k))) {
                controls.release(keyOf(k));
            } else if (const std::optional<Command> command =
                           controls.press(keyOf(static_cast<char>(std::tolower(k))))) {
                column = moved(column, *command);
            }
        }
        // Comes after the keys of the same pass. With no delay, a press moves the piece from 4 to
        // 3 and this call takes it to 2 at once; with a delay of five passes, the column stays 3
        // for five passes and turns 2 in the sixth.
        if (const std::optional<Command> repeat = controls.pass()) {
            column = moved(column, *repeat);
        }
        columns += std::to_string(column);
    }
    EXPECT_EQ(columns, c.columns);
}

// In LastPressedWins, R comes in the third pass and waits a delay of its own: column 4 shows five
// times before 5. A new piece likewise starts the delay afresh, even for a key held all along.
INSTANTIATE_TEST_SUITE_P(
    Passes, AutoShiftTest,
    ::testing::Values(ShiftCase{"Tap", 167, 33, {"Ll"}, "33333333"},
                      ShiftCase{"ReleasedJustBeforeTheDelay", 167, 33, {"L", "", "", "", "l"}, "33333333"},
                      ShiftCase{"HeldSlidesToTheWallAfterFivePasses", 167, 33, {"L"}, "3333321000"},
                      ShiftCase{"SlowerRepeat", 167, 100, {"L"}, "3333322211"},
                      ShiftCase{"RepeatOfZeroGoesToTheWallAtOnce", 167, 0, {"L"}, "3333300000"},
                      ShiftCase{"NoDelay", 0, 33, {"L"}, "2100000"},
                      ShiftCase{"LastPressedWins", 167, 33, {"L", "", "R"}, "3344444567899"},
                      // Right held last and released: Left, held all along, repeats at once.
                      ShiftCase{"ReleasingTheLastHandsBackTheRepeat",
                                167,
                                33,
                                {"L", "", "", "", "", "", "", "R", "", "r"},
                                "33333212210000"},
                      ShiftCase{
                          "ReleasingTheOtherChangesNothing", 167, 33, {"R", "", "L", "r"}, "5544444321"},
                      ShiftCase{"TurnDoesNotStopTheRepeat", 167, 33, {"R", "", "Ee", "E", "e"}, "555556789"},
                      ShiftCase{"NewPieceWaitsItsOwnDelay", 167, 33, {"L", "", "", "N"}, "33333333210"}),
    [](const ::testing::TestParamInfo<ShiftCase>& testCase) { return std::string(testCase.param.name); });

// 1000 ms are 30 passes, so 16 ms is 0.48 of a pass and goes down to 0, while 17 ms is 0.51 and
// goes up to 1.
TEST(ControlsTest, MillisecondsRoundToPassesOfTheLoop) {
    EXPECT_EQ(Controls::passesOf(167), 5);
    EXPECT_EQ(Controls::passesOf(33), 1);
    EXPECT_EQ(Controls::passesOf(0), 0);
    EXPECT_EQ(Controls::passesOf(16), 0);
    EXPECT_EQ(Controls::passesOf(17), 1);
    EXPECT_EQ(Controls::passesOf(1000), 30);
}

TEST(ControlsTest, PressesFollowTheBindings) {
    Bindings keys;
    // Moves the turn to X, so E gives no command below. An action can still have two keys, as P
    // and PAUSE show.
    keys.bind(Action::ROTATE_CW, lx::X);
    Controls controls(keys, 5, 1);
    EXPECT_EQ(controls.press(lx::X), (Command{Action::ROTATE_CW}));
    EXPECT_EQ(controls.press(lx::E), std::nullopt);
    EXPECT_EQ(controls.press(lx::P), (Command{Action::PAUSE}));
    EXPECT_EQ(controls.press(lx::PAUSE), (Command{Action::PAUSE}));
    EXPECT_EQ(controls.press(lx::M), (Command{Action::MUTE}));
    EXPECT_EQ(controls.press(lx::NO_KEY), std::nullopt);
}

} // namespace
