/*
 * Drives the program from its menu with keys and events and checks what it does with the scores
 * table: the text it shows and the file it writes. Some tests put a table file in place before the
 * program starts and read the screen; others finish a game, by a loss or by Escape, and read the
 * file back. Text on the screen is compared only after a pass has run, so that the picture is up
 * to date.
 */
#include "files/PlayerFiles.h"
#include "files/ScoreTable.h"
#include "rules/GameEvents.h"
#include "screens/MainMenu.h"
#include "screens/TitleBanner.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>

#include <fstream>

namespace lx::test {
namespace {

class SavedScoresTest : public GameTest {
protected:
    static std::string tablePath() { return PlayerFiles::dataFolder() + "/scores.tsv"; }

    static void saveTable(const std::string& text) {
        // The folder is made first because ofstream doesn't make folders and would fail without a
        // word. The unnamed stream closes at the end of its statement, so the whole text is in the
        // file on return.
        std::filesystem::create_directories(PlayerFiles::dataFolder());
        std::ofstream(tablePath(), std::ios::binary) << text;
    }

    static ParsedScoreTable savedTable() {
        return parseScoreTable(PlayerFiles::readBounded(tablePath(), SCORE_TABLE_MAX_BYTES).bytes);
    }

    // A game started from the menu that scores `points` and tops out.
    static void playAndTopOut(int points, int passesPlayed = 1) {
        tap(ENTER);
        passes(passesPlayed);
        // The events stand in for play: the points, with one line, must come before the loss for
        // the ended game to hold them.
        send(EventScore(points, 1));
        send(EventLose());
        passes(1);
    }

    // The text of one row between columns 21 and 62, without the spaces around it.
    std::string rowText(int row) const {
        const std::string text = shown(21, row, 42, 1);
        // The newline counts as blank because shown ends each row with one. A row of blanks gives
        // npos, on which substr would throw, hence the empty text. For "No scores yet" the first
        // letter is at 15 and the last at 27, so 27 - 15 + 1 = 13 characters are taken.
        const std::size_t first = text.find_first_not_of(" \n");
        return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \n") - first + 1);
    }
    std::string highScoreLine() const { return rowText(29); }
    // The info box's game-over lines.
    std::string gameOverText() const { return shown(6, 20, 19, 5); }
};

TEST_F(SavedScoresTest, TheMenuShowsTheBestSavedScoreAndHShowsTheTableUntilAnyKey) {
    // Layout 1 has no mode column, and its games are expected in the CLASSIC table.
    saveTable(
        "# tumbra scores 1\n"
        "1200\t12\t3\t1\t2026-12-15T22:19:42Z\t300\n"
        "300\t3\t1\t1\t2026-12-14T08:00:00Z\t90\n");
    startProgram();
    passes(1);
    EXPECT_EQ(highScoreLine(), "High Score: 1200");

    tap(H);
    passes(1);
    EXPECT_EQ(shown(21, 4, 42, 16),
              "                BEST SCORES               \n"
              "                < CLASSIC >               \n"
              "Rank      Score   Lines  Level  Date      \n"
              "   1       1200      12      3  2026-12-15\n"
              "   2        300       3      1  2026-12-14\n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "                                          \n"
              "               Press any key              \n");
    EXPECT_TRUE(the<TitleTumbra>("TitleTumbra")->isHidden());

    // Left and Right show the other modes' tables and keep it up.
    tap(LEFT_ARROW);
    passes(1);
    EXPECT_EQ(shown(21, 5, 42, 2),
              "                 < ULTRA >                \n"
              "               No scores yet              \n");
    EXPECT_TRUE(the<MainMenu>("MainMenu")->isShowingScores());
    tap(RIGHT_ARROW);
    passes(1);

    // The key that closes the table does nothing else.
    tap(ENTER);
    passes(1);
    // Enter would start a game from the menu, so the lack of a piece shows that the closing key
    // went no further.
    EXPECT_EQ(countOfType("Tetronimo"), 0);
    EXPECT_FALSE(the<MainMenu>("MainMenu")->isShowingScores());
    EXPECT_FALSE(the<TitleLX>("TitleLX")->isHidden());
    EXPECT_EQ(rowText(6), "");
}

TEST_F(SavedScoresTest, SprintsTableAndBestLineShowTimesFastestFirst) {
    // The slower sprint has the higher score and comes first in the file, so only sorting by the
    // time in the last column gives the expected order.
    saveTable(
        "# tumbra scores 2\n"
        "CLASSIC\t1200\t12\t3\t1\t2026-12-15T22:19:42Z\t300\t-\n"
        "SPRINT\t9000\t40\t5\t1\t2026-12-16T10:00:00Z\t80\t1:20.00\n"
        "SPRINT\t7000\t41\t5\t1\t2026-12-17T10:00:00Z\t65\t1:05.50\n");
    startProgram();
    // Right picks SPRINT on the menu, which changes both the best line and the mode the table
    // opens with.
    tap(RIGHT_ARROW);
    passes(1);
    EXPECT_EQ(highScoreLine(), "Best Time: 1:05.50");
    tap(H);
    passes(1);
    EXPECT_EQ(shown(21, 5, 42, 4),
              "                < SPRINT >                \n"
              "Rank       Time   Lines  Level  Date      \n"
              "   1    1:05.50      41      5  2026-12-17\n"
              "   2    1:20.00      40      5  2026-12-16\n");
}

TEST_F(SavedScoresTest, AnEmptyTableSaysSo) {
    startProgram();
    tap(H);
    passes(1);
    EXPECT_EQ(rowText(6), "No scores yet");
    EXPECT_EQ(highScoreLine(), "High Score: 0");

    // Escape closes the table; only the next one quits.
    tap(ESCAPE);
    passes(1);
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
    EXPECT_FALSE(the<MainMenu>("MainMenu")->isShowingScores());
    tap(ESCAPE);
    EXPECT_TRUE(GameManager::getInstance().isGameOver());
}

TEST_F(SavedScoresTest, AToppedOutGameIsSavedAndShowsItsRank) {
    startProgram();
    // 31 passes of 33 ms: one second.
    playAndTopOut(500, 31);
    EXPECT_EQ(gameOverText(),
              "    GAME OVER!!    \n"
              "                   \n"
              " Press ESC to Exit \n"
              "                   \n"
              "  New best score!  \n");
    ParsedScoreTable saved = savedTable();
    ASSERT_EQ(saved.problem, "");
    ASSERT_EQ(saved.entries.size(), 1U);
    // A reference into saved, so it must not be used once saved is assigned again below.
    const ScoreEntry& first = saved.entries.front();
    EXPECT_EQ((std::vector<int>{first.score, first.lines, first.level, first.startLevel, first.seconds}),
              (std::vector<int>{500, 1, 1, 1, 1}));
    EXPECT_TRUE(isUtcTime(first.ended));

    // Escape after the top-out does not enter the game twice.
    tap(ESCAPE);
    passes(2);
    EXPECT_EQ(savedTable().entries.size(), 1U);
    EXPECT_EQ(highScoreLine(), "High Score: 500");

    // Picks start level 3, at which 100 points are saved as 120; that is below 500, so the game
    // takes rank 2.
    tap(NUM3);
    playAndTopOut(100);
    EXPECT_EQ(shown(6, 24, 19, 1), "    Rank 2 of 2    \n");
    saved = savedTable();
    ASSERT_EQ(saved.entries.size(), 2U);
    EXPECT_EQ(saved.entries[1].startLevel, 3);
    EXPECT_EQ(saved.entries[1].score, 120) << "level 3 scales the points";
}

TEST_F(SavedScoresTest, EscapeEntersAGameWithPointsAndNotOneWithout) {
    startProgram();
    tap(ENTER);
    passes(1);
    tap(ESCAPE);
    passes(2);
    // Looks for the file itself: a game without points must not even create it.
    EXPECT_FALSE(std::filesystem::exists(tablePath()));

    tap(ENTER);
    passes(1);
    send(EventScore(300, 2));
    tap(ESCAPE);
    passes(2);
    ASSERT_EQ(savedTable().entries.size(), 1U);
    EXPECT_EQ(savedTable().entries[0].lines, 2);
    EXPECT_EQ(highScoreLine(), "High Score: 300");
}

} // namespace
} // namespace lx::test
