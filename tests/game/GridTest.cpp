/*
 * Checks the grid that holds the locked tiles: its geometry, its border, the clearing of full
 * rows, the top-out, the events it handles and its help dump. Pieces are locked straight into it,
 * without a falling piece, and the outcome is read from four sides: the table, the tiles in the
 * world, the notes of a listener and the recorded audio. Each note carries the number of audio
 * calls made so far, which ties the order of events to that of sounds. Table and tiles are
 * separate records of the same cells and have to agree after a pass.
 */
#include "play/Grid.h"

#include "game/PlayfieldSupport.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "support/GameTest.h"
#include "support/LogLevelOverride.h"

#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* GAME_OVER_LINE =
    "Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid.";
constexpr const char* RULE = "--------------------------------------------------";

// A grid on a started engine with the game's assets, and a listener behind
// it that notes the events the grid sends.
class GridTest : public GameTest {
protected:
    // The engine has to run before the grid is made, since the grid builds its border of tiles in
    // the world at once. The listener comes last so that its notes start with an empty list once
    // the grid stands.
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
        grid = new Grid;
        listener = new EventListener(&audio);
    }

    // The index of the first log line whose message is `message`; -1 if none.
    int lineOf(const std::string& message) const {
        // The whole message has to match, not a part of it. A smaller index means an earlier line,
        // which the top-out test uses to put two lines in order.
        const std::vector<std::string> lines = logLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (messageOf(lines[i]) == message) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The fixture does not delete either object. A test that sends the end event and runs a pass
    // must not use the grid pointer afterwards, as the grid has then left the world.
    Grid* grid = nullptr;
    EventListener* listener = nullptr;
};

TEST_F(GridTest, StandsInTheMiddleOfTheWindowWithItsOriginAtTheWellsCorner) {
    EXPECT_EQ(logLinesWith("Grid::Grid(): Creating grid at (42.000000, 16.000000)").size(), 1u);
    EXPECT_EQ(grid->getPosition(), Vector(42, 16));
    EXPECT_EQ(grid->getAltitude(), 0);
    EXPECT_EQ(grid->getSolidness(), INTANGIBLE);
    EXPECT_EQ(grid->origin(), Vector(32, 3));
    EXPECT_EQ(tableText(*grid), tablePicture({}));

    // A centre is 32 + 2 * column + 1 across and 3 + row + 0.5 down, so cell (9, 24) gives (51,
    // 27.5). Columns and rows just outside the well have to work too, because the walls and the
    // floor are placed there.
    EXPECT_EQ(grid->cellCentre(0, 0), Vector(33, 3.5f));
    EXPECT_EQ(grid->cellCentre(9, 24), Vector(51, 27.5f));
    EXPECT_EQ(grid->cellCentre(-1, -3), Vector(31, 0.5f));
    EXPECT_EQ(grid->cellCentre(10, 25), Vector(53, 28.5f));
    EXPECT_FLOAT_EQ(grid->rowCentre(20), 23.5f);

    struct Case {
        Vector point;
        GridCell cell;
    };
    // The way back is (x - 33) / 2 and y - 3.5, each rounded. For (34, 4) both give 0.5 and so
    // cell (1, 1); for (32, 3) both give -0.5 and so (-1, -1), which means that the origin corner
    // itself counts as outside the well.
    const Case cases[] = {
        {{33, 3.5f}, {0, 0}},    {{51, 27.5f}, {9, 24}}, {{43, 0.5f}, {5, -3}}, // the spawn point
        {{43, -0.5f}, {5, -4}},                                                 // the upper spawn row
        {{34, 4.0f}, {1, 1}},                                                   // halves go away from zero...
        {{32, 3.0f}, {-1, -1}},                                                 // ...on both sides of it
        {{33.9f, 3.9f}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->cellOf(c.point), c.cell) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(GridTest, BorderIsBuiltRowByRowThenTheFloorInItsColours) {
    struct Expected {
        Vector where;
        int type;
    };
    std::vector<Expected> expected;
    // Rows -3 to 0 give four upper wall tiles a side and rows 1 to 25 give 25 wall tiles a side.
    // With the ten floor tiles that makes 2 * 29 + 10 = 68. Row 25 is level with the floor, so the
    // corners belong to the side walls.
    for (int row = -3; row <= 25; ++row) {
        const int type = row <= 0 ? UPPER_WALL_TILE : WALL_TILE;
        const float y = 3.5f + static_cast<float>(row);
        expected.push_back({{31, y}, type});
        expected.push_back({{53, y}, type});
    }
    for (int column = 0; column < 10; ++column) {
        expected.push_back({{33.0f + 2.0f * static_cast<float>(column), 28.5f}, WALL_TILE});
    }
    const std::vector<Object*> tiles = objectsOfType("Tile");
    // The loop below indexes both lists together, so a different count has to stop the test here.
    // Comparing by index also fixes the order in which the tiles are made.
    ASSERT_EQ(tiles.size(), expected.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto* tile = static_cast<const Tile*>(tiles[i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(tile->getPosition(), expected[i].where);
        EXPECT_EQ(tile->getTileType(), expected[i].type);
        EXPECT_EQ(tile->getSolidness(), PASSABLE);
    }
    // The floor lies below the table and is not recorded.
    EXPECT_EQ(tableText(*grid), tablePicture({}));

    passes(1);
    // A character that was not drawn comes back as a default cell, so the expectations never read
    // through a null pointer.
    const auto drawnAt = [this](int x, int y) {
        const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), x, y);
        return cell == nullptr ? DrawnCell{} : DrawnCell{cell->position, cell->ch, cell->color};
    };
    const auto expectDrawn = [&drawnAt](int x, int y, char ch, Color color) {
        const DrawnCell cell = drawnAt(x, y);
        EXPECT_EQ(cell.ch, ch) << x << ", " << y;
        EXPECT_EQ(cell.color, color) << x << ", " << y;
    };
    // A tile centred at x 31 covers characters 30 and 31, so its '[' is at 30; one centred at 53
    // has '[' at 52 and ']' at 53.
    expectDrawn(30, 0, '[', BLACK);  // upper wall beside the spawn rows
    expectDrawn(52, 3, '[', BLACK);  // beside row 0
    expectDrawn(30, 4, '[', WHITE);  // beside row 1
    expectDrawn(53, 28, ']', WHITE); // right end of the floor
    expectDrawn(32, 28, '[', WHITE); // left end of the floor
    // The background sprite fills the well itself.
    const DrawnCell* inside = FrameRecorder::cellAt(recorder.lastFrame(), 40, 15);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->color, GRAY);
}

TEST_F(GridTest, RowsTwentyAndTwentyTwoClearedAroundAnIncompleteRow) {
    placeTiles(*grid, 0, {"J........."});
    placeTiles(*grid, 19,
               {"S.........", "OOOOOOOOO.", "TTTTTTTT..", "LLLLLLLLL.", "ZZZZZZZZZ.", "ZZZZZZZZZ."});
    // A vertical I in the last column, pivot in row 20 as a clockwise turn leaves it.
    lockPiece(*grid, I_PIECE, {{9, 20}, {9, 19}, {9, 21}, {9, 22}});

    // All clear events come before the first row moves down, then the score, and only then the
    // sound: the count is still 0 at the score and 1 at the placement event.
    EXPECT_THAT(listener->notes, ElementsAre("clear_line 23.5 (audio 0)", "clear_line 25.5 (audio 0)",
                                             "down_line 23.5 (audio 0)", "down_line 25.5 (audio 0)",
                                             "score 300 2 (audio 0)", "tetronimo_placed (audio 1)"));
    const std::string after = tablePicture(
        {{2, "J........."}, {21, "S........I"}, {22, "TTTTTTTT.I"}, {23, "ZZZZZZZZZ."}, {24, "ZZZZZZZZZ."}});
    EXPECT_EQ(tableText(*grid), after);
    EXPECT_THAT(audioHeard(), ElementsAre("play sound 'line_clear_2' once"));
    // The tiles went where the table says once the cleared ones are gone.
    passes(1);
    EXPECT_EQ(tilesInWell(*grid), after);
}

TEST_F(GridTest, VerticalIPieceClearingFourRows) {
    placeTiles(*grid, 19,
               {".S........", "ZZ........", "JJJJ.JJJJJ", "LLLL.LLLLL", "TTTT.TTTTT", "OOOO.OOOOO"});
    // The order of the cells matters, since the rows are announced in the order of the piece's
    // tiles: 22, 21, 23, 24.
    lockPiece(*grid, I_PIECE, {{4, 22}, {4, 21}, {4, 23}, {4, 24}});

    // 25.5 appears twice among the down events because removing row 22 first lowers the full row
    // 21 into its place, so that row is removed as row 22 too. Rows 23 and 24 lie below and keep
    // their numbers. Using the old number 21 for the second removal would take out the wrong row.
    EXPECT_THAT(listener->notes, ElementsAre("clear_line 25.5 (audio 0)", "clear_line 24.5 (audio 0)",
                                             "clear_line 26.5 (audio 0)", "clear_line 27.5 (audio 0)",
                                             "down_line 25.5 (audio 0)", "down_line 25.5 (audio 0)",
                                             "down_line 26.5 (audio 0)", "down_line 27.5 (audio 0)",
                                             "score 1000 4 (audio 0)", "tetronimo_placed (audio 1)"));
    const std::string after = tablePicture({{23, ".S........"}, {24, "ZZ........"}});
    EXPECT_EQ(tableText(*grid), after);
    EXPECT_THAT(audioHeard(), ElementsAre("play sound 'line_clear_4' once"));
    passes(1);
    EXPECT_EQ(tilesInWell(*grid), after);
}

TEST_F(GridTest, PointsAndSoundByRowsCleared) {
    struct Case {
        int rows;
        const char* score;
        const char* sound;
    };
    // Three rows share the sound of two. Four rows have a score and a sound of their own, checked
    // in the test before.
    const Case cases[] = {
        {1, "score 100 1", "play sound 'line_clear_1' once"},
        {2, "score 300 2", "play sound 'line_clear_2' once"},
        {3, "score 500 3", "play sound 'line_clear_2' once"},
    };
    // The same grid serves all cases, so each one has to leave the well empty and the notes and
    // audio are cleared before the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        listener->notes.clear();
        audio.clear();
        // Complete rows at the bottom but for column 0, then fill it with a
        // vertical piece standing on the floor.
        std::vector<std::string> rows(static_cast<std::size_t>(c.rows), ".IIIIIIIII");
        placeTiles(*grid, GRID_ROWS - c.rows, rows);
        std::vector<PieceCell> cells;
        // One cell is locked for each row to complete, so the piece has one to three tiles: for
        // two rows these are (0, 23) and (0, 24).
        for (int row = GRID_ROWS - c.rows; row < GRID_ROWS; ++row) {
            cells.push_back({0, row});
        }
        lockPiece(*grid, J_PIECE, cells);
        EXPECT_EQ(std::count_if(listener->notes.begin(), listener->notes.end(),
                                [](const std::string& note) { return note.rfind("clear_line", 0) == 0; }),
                  c.rows);
        EXPECT_THAT(listener->notes, ::testing::Contains(std::string(c.score) + " (audio 0)"));
        EXPECT_THAT(audioHeard(), ElementsAre(c.sound));
        EXPECT_EQ(tableText(*grid), tablePicture({}));
        // Cleared tiles stay in the world until a pass has run, and they must not be there when
        // the next case fills the same rows.
        passes(1);
    }
}

TEST_F(GridTest, RowTouchedByThreeTilesIsClearedOnce) {
    placeTiles(*grid, 24, {"ZZZ...ZZZZ"});
    // Three tiles of the T land in row 24. Checking rows tile by tile would find it full three
    // times, yet it has to count once: one clear event, 100 points, and the tile at (4, 23) drops
    // by a single row.
    lockPiece(*grid, T_PIECE, {{4, 24}, {3, 24}, {4, 23}, {5, 24}});
    EXPECT_THAT(listener->notes, ElementsAre("clear_line 27.5 (audio 0)", "down_line 27.5 (audio 0)",
                                             "score 100 1 (audio 0)", "tetronimo_placed (audio 1)"));
    EXPECT_EQ(tableText(*grid), tablePicture({{24, "....T....."}}));
}

TEST_F(GridTest, PlacementWithoutRowsScoresNothingAndPlaysAPlacementSoundFromTheGamesGenerator) {
    std::set<std::string> heard;
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        // A twin generator with the same seed foretells the draws: the first value modulo 3 picks
        // the sound, and the second has to be what the grid's generator gives next. This holds
        // only if the grid draws exactly once.
        AdditiveRandom same(seed);
        const int pick = same.next() % 3;
        const int after = same.next();
        AdditiveRandom random(seed);
        audio.clear();
        listener->notes.clear();
        // The single tile goes to row 10 + seed, which is 11 to 22, so every seed has a row of its
        // own and no row can fill up.
        lockPiece(*grid, O_PIECE, {{static_cast<int>(seed % 10), 10 + static_cast<int>(seed)}}, random);
        const std::string expected = std::string("play sound 'place_") + std::to_string(pick + 1) + "' once";
        EXPECT_THAT(audioHeard(), ElementsAre(expected)) << "seed " << seed;
        EXPECT_THAT(listener->notes, ElementsAre("score 0 0 (audio 0)", "tetronimo_placed (audio 1)"));
        EXPECT_EQ(random.next(), after) << "the grid drew more than one value";
        heard.insert(expected);
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(GridTest, FillingRowZeroWhileCompletingARowBelowGoesOn) {
    placeTiles(*grid, 3, {".OOOOOOOOO"});
    lockPiece(*grid, I_PIECE, {{0, 1}, {0, 0}, {0, 2}, {0, 3}});
    EXPECT_THAT(listener->notes, ElementsAre("clear_line 6.5 (audio 0)", "down_line 6.5 (audio 0)",
                                             "score 100 1 (audio 0)", "tetronimo_placed (audio 1)"));
    EXPECT_EQ(tableText(*grid), tablePicture({{1, "I........."}, {2, "I........."}, {3, "I........."}}));
    EXPECT_THAT(audioHeard(), ElementsAre("play sound 'line_clear_1' once"));
    EXPECT_EQ(lineOf(GAME_OVER_LINE), -1);
}

TEST_F(GridTest, TopOutScoresThenLosesLogsSwitchesTheMusicAndSounds) {
    struct Case {
        const char* what;
        std::vector<PieceCell> cells;
        std::string table;
    };
    // The table has no rows above 0, so tiles locked there end the game without being recorded:
    // the second case keeps only its two tiles in row 0, the third none.
    const std::vector<Case> cases = {
        {"a tile in row 0",
         {{4, 1}, {4, 0}, {5, 0}, {5, 1}},
         tablePicture({{0, "....OO...."}, {1, "....OO...."}})},
        {"a tile above row 0", {{4, 0}, {4, -1}, {5, -1}, {5, 0}}, tablePicture({{0, "....OO...."}})},
        {"the whole piece above row 0", {{4, -1}, {4, -2}, {5, -2}, {5, -1}}, tablePicture({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new engine, as the last one ended in a loss. The audio recorder is
        // attached again and emptied, so the counts in the notes start at 0, and the old grid and
        // listener pointers are replaced.
        EngineReset::freshHeadlessEngine(recorder);
        AudioRecorder::attach(&audio);
        audio.clear();
        startEngine();
        grid = new Grid;
        listener = new EventListener(&audio);

        lockPiece(*grid, O_PIECE, c.cells);
        // A losing piece still sends its score and its placement event. The latter sees three
        // audio calls: the main music stopped, the game over music started and the placement sound
        // played.
        EXPECT_THAT(listener->notes,
                    ElementsAre("score 0 0 (audio 0)", "lose (audio 0)", "tetronimo_placed (audio 3)"));
        const std::vector<std::string> heard = audioHeard();
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0], "stop music 'tumbra_music_main'");
        EXPECT_EQ(heard[1], "play music 'tumbra_music_gameover' once");
        EXPECT_THAT(heard[2], ::testing::MatchesRegex("play sound 'place_[123]' once"));
        // The log line comes after the lose delivery.
        const int loseNoted = lineOf("EventListener: lose (audio 0)");
        const int gameOver = lineOf(GAME_OVER_LINE);
        ASSERT_NE(gameOver, -1);
        EXPECT_LT(loseNoted, gameOver);
        EXPECT_EQ(logLinesWith(GAME_OVER_LINE).size(), 1u);
        EXPECT_EQ(tableText(*grid), c.table);
    }
}

TEST_F(GridTest, TileLockedAboveTheWellThatComesDownWithClearedRowsIsRecorded) {
    placeTiles(*grid, 1, {".ZZZZZZZZZ", ".ZZZZZZZZZ"});
    // The tile at row -1 has no cell in the table when it locks, but two cleared rows bring it
    // down to row 1. It has to be recorded then, or the table would miss a tile that stands in the
    // well.
    lockPiece(*grid, I_PIECE, {{0, 0}, {0, -1}, {0, 1}, {0, 2}});
    // Rows 1 and 2 go; the tiles of rows -1 and 0 drop into rows 1 and 2.
    EXPECT_EQ(tableText(*grid), tablePicture({{1, "I........."}, {2, "I........."}}));
    EXPECT_EQ(lineOf(GAME_OVER_LINE), -1);
    passes(1);
    EXPECT_EQ(tilesInWell(*grid), tableText(*grid));
}

TEST_F(GridTest, ShiftRowsDownMovesTheTableAndAnnouncesTheRow) {
    placeTiles(*grid, 0, {"S.........", ".Z........"});
    placeTiles(*grid, 9, {"..T.......", "IIIII.IIII", "...J......"});
    // Row 10 is the one removed: the rows above it take its place.
    grid->shiftRowsDown(10);
    EXPECT_EQ(tableText(*grid),
              tablePicture({{1, "S........."}, {2, ".Z........"}, {10, "..T......."}, {11, "...J......"}}));
    EXPECT_THAT(listener->notes, ElementsAre("down_line 13.5 (audio 0)"));
}

TEST_F(GridTest, HandlesKeysPlacementsAndEndOnly) {
    const EventKeyboard key(A, KEY_PRESSED);
    const EventKeyboard released(P, KEY_RELEASED);
    const EventStep step;
    const EventScore score(100, 1);
    // Key events count as handled whether pressed or released and whatever the key, while the
    // grid's own score event does not. Neither key here may set off the help dump.
    EXPECT_EQ(grid->eventHandler(&key), 1);
    EXPECT_EQ(grid->eventHandler(&released), 1);
    EXPECT_EQ(grid->eventHandler(&step), 0);
    EXPECT_EQ(grid->eventHandler(&score), 0);
    EXPECT_EQ(lineOf("Grid::printHelp(): Grid help information:"), -1);

    // "end" dismisses the grid and its border.
    send(EventEnd());
    // Removal waits for the end of a pass, so the grid still counts right after the event.
    EXPECT_EQ(countOfType("Grid"), 1);
    passes(1);
    EXPECT_EQ(countOfType("Grid"), 0);
    EXPECT_EQ(countOfType("Tile"), 0);
}

TEST_F(GridTest, HelpWritesTheWorldAndTheFilledCells) {
    placeTiles(*grid, 24, {"...T......"});
    placeTiles(*grid, 23, {"I........."});
    const int objects = static_cast<int>(WorldManager::getInstance().copyObjects().getCount());

    // The dump's lines among the log lines from `first` on.
    const auto helpLines = [this](std::size_t first) {
        // Collecting starts at the first rule line from that index on and leaves out the
        // listener's own lines, so a second dump can be read apart from the first.
        std::vector<std::string> lines;
        bool inHelp = false;
        const std::vector<std::string> all = logLines();
        for (std::size_t i = first; i < all.size(); ++i) {
            const std::string message = messageOf(all[i]);
            inHelp = inHelp || message == RULE;
            if (inHelp && message.rfind("EventListener", 0) != 0) {
                lines.push_back(message);
            }
        }
        return lines;
    };

    grid->printHelp();
    std::vector<std::string> expected = {
        RULE,
        "Grid::printHelp(): Grid help information:",
        "Grid::printHelp(): Grid position is (42.000000, 16.000000)",
        RULE,
        std::string("Grid::printHelp(): There are ") + std::to_string(objects) + " objects in the world.",
        "Object 0: ID=0, Type='Grid', Pos=(42.000000,16.000000), Altitude=0, Solidness=2",
        "Object 1: ID=1, Type='Tile', Pos=(31.000000,0.500000), Altitude=2, Solidness=1",
    };
    std::vector<std::string> lines = helpLines(0);
    // Five heading lines, one line for each object, a rule, the two filled cells and the closing
    // rule.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 + objects + 1 + 2 + 1));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
    EXPECT_EQ(lines[static_cast<std::size_t>(5 + objects - 1)].rfind(
                  std::string("Object ") + std::to_string(objects - 1) +
                      ": ID=" + std::to_string(objects - 1) + ", Type='Tile'",
                  0),
              0u);
    // The cells are walked column by column, so (0, 23) comes before (3, 24) although the T was
    // placed first.
    EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
                ElementsAre(RULE, "Grid::printHelp(): Cell (0, 23) is FILLED with type 1",
                            "Grid::printHelp(): Cell (3, 24) is FILLED with type 5", RULE));

    // At the tracing level every empty cell is listed too, column by column.
    const std::size_t before = logLines().size();
    {
        // The block ends the override with this one call, so later lines are logged at the usual
        // level again.
        const LogLevelOverride tracing(3);
        grid->printHelp();
    }
    lines = helpLines(before);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 + objects + 1 + 250 + 1));
    // The 250 cell lines sit just before the closing rule, hence the range from 251 to 1 before
    // the end.
    std::vector<std::string> cellLines(lines.end() - 251, lines.end() - 1);
    ASSERT_EQ(cellLines.size(), 250u);
    std::size_t i = 0;
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        for (int row = 0; row < GRID_ROWS; ++row, ++i) {
            const bool filled = (column == 0 && row == 23) || (column == 3 && row == 24);
            const std::string cell =
                std::string("(") + std::to_string(column) + ", " + std::to_string(row) + ")";
            EXPECT_EQ(cellLines[i], filled ? "Grid::printHelp(): Cell " + cell + " is FILLED with type " +
                                                 std::to_string(column == 0 ? 1 : 5)
                                           : "Grid::printHelp(): Cell " + cell + " is EMPTY");
        }
    }
}

} // namespace
} // namespace lx::test
