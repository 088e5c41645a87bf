/*
 * Checks how a falling piece turns when walls or placed tiles are in its way. A turn tries
 * numbered positions in order: test 0 comes first, tests 1 to 4 are the fallbacks, and -1 means
 * that none was free. A table of cases drives one parameterised test, which compares the tiles,
 * the rotation state and the logged test number after a key press. The plain tests cover full
 * circles, the log's layout, failed turns and sounds. Each scene needs a started game, then its
 * placed tiles, then the piece.
 */
#include "game/PlayTest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace lx::test {
namespace {

// Scenes cover rows 10 to 14, the five lines of each expected picture, so a pivot in row 12 lies
// on the middle line.
constexpr int FIRST_ROW = 10;

struct KickCase {
    const char* name;
    int pieceType;
    std::vector<int> turnsBefore; // made where the piece appears
    GridCell pivot;
    std::vector<std::string> stack; // placed tiles from FIRST_ROW down
    Key key;
    // -1 when the piece can't turn. In IUprightUpIntoAPocketTakesTest4, column 5 is blocked at row
    // 12 for test 0, column 3 at row 12 for test 1 and at row 14 for test 3, and column 6 at row
    // 14 for test 2. Test 4 takes column 6 from row 10 to row 13, just above that tile.
    int expectedTest;
    // Counted clockwise from 0 as the piece appears: one turn with E gives 1, one with Q gives 3.
    int expectedRotation;
    std::string after; // rows FIRST_ROW to FIRST_ROW + 4
};

// Any key but E counts as counter-clockwise, so pass only E or Q. A turn that fails is expected in
// the log too, as KICK VALUE -1.
std::string logMessageOf(Key key, int test) {
    return std::string(key == E ? "CLOCKWISE" : "COUNTERCLOCKWISE") + " ROTATION:  KICK VALUE " +
           std::to_string(test);
}

class KickTest : public PlayTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickTest, TurnTakesTheFirstFreeTest) {
    const KickCase& c = GetParam();
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    placeTiles(grid(), FIRST_ROW, c.stack);
    putPiece(c.pieceType, c.pivot.column, c.pivot.row, c.turnsBefore);

    // The key acts at once, without a pass, and no pass runs before the checks, so the piece can't
    // fall out of the expected picture.
    tap(c.key);
    EXPECT_EQ(tilesIn(FIRST_ROW, FIRST_ROW + 4), c.after);
    // The picture alone can't prove a turn: an O piece fills the same cells in each state, so only
    // the state and the log show that it went from 0 to 1.
    EXPECT_EQ(piece().getRotation(), c.expectedRotation);
    // Exactly one line must match. The cases that turn the piece beforehand do so in the other
    // direction from the tested key, so a line from the setup can't be counted here; a new case
    // should keep to that.
    EXPECT_EQ(linesWith(logMessageOf(c.key, c.expectedTest)), 1);
}

// In the pictures a dot is an empty cell, @ a tile of the falling piece and J a placed tile. In
// BoxedInTurnsNowhere the stack leaves open just the T piece's four cells and column 9, which is
// too narrow for a T piece in any state and keeps every row from being full.
INSTANTIATE_TEST_SUITE_P(
    Families, KickTest,
    ::testing::Values(KickCase{"TClockwise",
                               T_PIECE,
                               {},
                               {4, 12},
                               {},
                               E,
                               0,
                               1,
                               "..........\n"
                               "....@.....\n"
                               "....@@....\n"
                               "....@.....\n"
                               "..........\n"},
                      KickCase{"JClockwise",
                               J_PIECE,
                               {},
                               {4, 12},
                               {},
                               E,
                               0,
                               1,
                               "..........\n"
                               "....@@....\n"
                               "....@.....\n"
                               "....@.....\n"
                               "..........\n"},
                      KickCase{"LCounterClockwise",
                               L_PIECE,
                               {},
                               {4, 12},
                               {},
                               Q,
                               0,
                               3,
                               "..........\n"
                               "...@@.....\n"
                               "....@.....\n"
                               "....@.....\n"
                               "..........\n"},
                      KickCase{"SClockwise",
                               S_PIECE,
                               {},
                               {4, 12},
                               {},
                               E,
                               0,
                               1,
                               "..........\n"
                               "....@.....\n"
                               "....@@....\n"
                               ".....@....\n"
                               "..........\n"},
                      KickCase{"ZCounterClockwise",
                               Z_PIECE,
                               {},
                               {4, 12},
                               {},
                               Q,
                               0,
                               3,
                               "..........\n"
                               "....@.....\n"
                               "...@@.....\n"
                               "...@......\n"
                               "..........\n"},
                      KickCase{"TCounterClockwiseFromSpawnIsState3",
                               T_PIECE,
                               {},
                               {4, 12},
                               {},
                               Q,
                               0,
                               3,
                               "..........\n"
                               "....@.....\n"
                               "...@@.....\n"
                               "....@.....\n"
                               "..........\n"},
                      // The I piece turns about its pivot tile; the kick offsets move it
                      // one column right (clockwise) or one row down (counter-clockwise).
                      KickCase{"IClockwise",
                               I_PIECE,
                               {},
                               {4, 12},
                               {},
                               E,
                               0,
                               1,
                               "..........\n"
                               ".....@....\n"
                               ".....@....\n"
                               ".....@....\n"
                               ".....@....\n"},
                      KickCase{"ICounterClockwise",
                               I_PIECE,
                               {},
                               {4, 12},
                               {},
                               Q,
                               0,
                               3,
                               "..........\n"
                               "....@.....\n"
                               "....@.....\n"
                               "....@.....\n"
                               "....@.....\n"},
                      KickCase{"OKeepsItsCells",
                               O_PIECE,
                               {},
                               {4, 12},
                               {},
                               E,
                               0,
                               1,
                               "..........\n"
                               "....@@....\n"
                               "....@@....\n"
                               "..........\n"
                               "..........\n"},
                      KickCase{"TAgainstTheRightWallTakesTest1",
                               T_PIECE,
                               {-1},
                               {9, 12},
                               {},
                               E,
                               1,
                               0,
                               "..........\n"
                               "........@.\n"
                               ".......@@@\n"
                               "..........\n"
                               "..........\n"},
                      // The I piece's kicks 1 to 4 in play, against the walls and the stack.
                      KickCase{"IFlatOffTheLeftWallTakesTest1",
                               I_PIECE,
                               {1},
                               {0, 12},
                               {},
                               Q,
                               1,
                               0,
                               "..........\n"
                               "..........\n"
                               "@@@@......\n"
                               "..........\n"
                               "..........\n"},
                      KickCase{"IFlatOffTheRightWallTakesTest2",
                               I_PIECE,
                               {1},
                               {9, 12},
                               {},
                               Q,
                               2,
                               0,
                               "..........\n"
                               "..........\n"
                               "......@@@@\n"
                               "..........\n"
                               "..........\n"},
                      KickCase{"IUprightBesideATileTakesTest1",
                               I_PIECE,
                               {},
                               {4, 12},
                               {"..........", "..........", "..........", "..........", ".....J...."},
                               E,
                               1,
                               1,
                               "..........\n"
                               "...@......\n"
                               "...@......\n"
                               "...@......\n"
                               "...@.J....\n"},
                      KickCase{"IUprightUnderAnOverhangTakesTest3",
                               I_PIECE,
                               {},
                               {4, 11},
                               {"...J.JJ..."},
                               E,
                               3,
                               1,
                               "...J.JJ...\n"
                               "...@......\n"
                               "...@......\n"
                               "...@......\n"
                               "...@......\n"},
                      KickCase{"IUprightUpIntoAPocketTakesTest4",
                               I_PIECE,
                               {},
                               {4, 13},
                               {"..........", "..........", "...J.J....", "..........", "...J..J..."},
                               E,
                               4,
                               1,
                               "......@...\n"
                               "......@...\n"
                               "...J.J@...\n"
                               "......@...\n"
                               "...J..J...\n"},
                      KickCase{"BoxedInTurnsNowhere",
                               T_PIECE,
                               {},
                               {4, 12},
                               {"JJJJJJJJJ.", "JJJJ.JJJJ.", "JJJ...JJJ.", "JJJJJJJJJ.", "JJJJJJJJJ."},
                               E,
                               -1,
                               0,
                               "JJJJJJJJJ.\n"
                               "JJJJ@JJJJ.\n"
                               "JJJ@@@JJJ.\n"
                               "JJJJJJJJJ.\n"
                               "JJJJJJJJJ.\n"}),
    caseName<KickCase>);

class RotationTest : public PlayTest {};

TEST_F(RotationTest, FourTurnsEitherWayBringEveryPieceHome) {
    startGame();
    // Needs the piece types to be consecutive numbers, with I_PIECE the lowest and Z_PIECE the
    // highest; a type outside that range would go untested.
    for (int pieceType = I_PIECE; pieceType <= Z_PIECE; ++pieceType) {
        for (const int turn : {1, -1}) {
            putPiece(pieceType, 4, 12);
            const std::string home = tilesIn(FIRST_ROW, FIRST_ROW + 4);
            std::vector<int> tests;
            for (int i = 0; i < 4; ++i) {
                tests.push_back(piece().rotate(turn));
            }
            EXPECT_EQ(tests, std::vector<int>(4, 0)) << "type " << pieceType << " turn " << turn;
            EXPECT_EQ(tilesIn(FIRST_ROW, FIRST_ROW + 4), home) << "type " << pieceType << " turn " << turn;
            EXPECT_EQ(piece().getRotation(), 0);
        }
    }
}

TEST_F(RotationTest, EachTurnLeavesAnEmptyLogLineAfterItsOwn) {
    startGame();
    putPiece(T_PIECE, 4, 12);
    tap(E);
    tap(Q);
    tap(G); // the next line pushes out the last one's closing newline
    const std::vector<std::string> lines = logLines();
    for (const std::string message :
         {"CLOCKWISE ROTATION:  KICK VALUE 0", "COUNTERCLOCKWISE ROTATION:  KICK VALUE 0"}) {
        // Compares whole messages, since the counter-clockwise message contains the clockwise one
        // and a search for a part could stop at the wrong line.
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return messageOf(line) == message; });
        ASSERT_NE(found, lines.end()) << message;
        ASSERT_NE(found + 1, lines.end());
        EXPECT_EQ(*(found + 1), "") << message;
    }
}

TEST_F(RotationTest, FailedTurnMovesNothingAndRebuildsNothing) {
    startGame();
    // In test 0 both turns of the T piece need the cell below its pivot, column 4 of row 13, which
    // is filled here.
    placeTiles(grid(), FIRST_ROW, {"JJJJJJJJJ.", "JJJJ.JJJJ.", "JJJ...JJJ.", "JJJJJJJJJ.", "JJJJJJJJJ."});
    putPiece(T_PIECE, 4, 12);
    // Held as pointers, so the later comparison asks for the very same four tiles. New tiles could
    // by chance get the old addresses, which is why the log's count is compared as well.
    const std::array<Tile*, 4> ghost = piece().getGhostTiles();
    const int ghostLinesBefore = linesWith("Making new ghost tile.");

    EXPECT_EQ(piece().rotate(1), -1);
    EXPECT_EQ(piece().rotate(-1), -1);
    EXPECT_EQ(piece().getGhostTiles(), ghost);
    EXPECT_EQ(linesWith("Making new ghost tile."), ghostLinesBefore);
    EXPECT_THAT(audioHeard(), ::testing::Not(::testing::Contains(::testing::HasSubstr("rotate_"))));
}

TEST_F(RotationTest, SuccessfulTurnsPlayTheirSounds) {
    startGame();
    putPiece(T_PIECE, 4, 12);
    // Drops what the setup may have played, since ElementsAre below accepts exactly the two
    // turning sounds in this order.
    audio.clear();
    tap(E);
    tap(Q);
    EXPECT_THAT(audioHeard(),
                ::testing::ElementsAre("play sound 'rotate_1' once", "play sound 'rotate_2' once"));
    EXPECT_FALSE(logContains("not found."));
}

} // namespace
} // namespace lx::test
