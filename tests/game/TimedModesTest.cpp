/*
 * Checks the rules of timed play, from single functions up to a whole game: how fast pieces fall,
 * how levels rise, how a count of passes is shown and read as a clock, and when each mode ends.
 * Time is counted in passes, thirty to the second, so 1800 passes make a minute. The last two
 * tests drive a TimedGame through pass() and lock() and then read its level, end, clock and score.
 */
#include "rules/GameClock.h"
#include "rules/GameMode.h"
#include "rules/ModernGravity.h"
#include "rules/TimedGame.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

// At level 3 the interval is 0.786 * 0.786, about 0.618 seconds; times 30 that is 18.53, which
// rounds to 19. Level 0 falls like level 1, and at high levels the result stays at 1 and must not
// round down to 0.
TEST(ModernGravityTest, FallPassesByLevel) {
    // level, passes a row: the interval in seconds times 30, to the nearest.
    const std::pair<int, int> table[] = {
        {0, 30}, {1, 30}, {2, 24}, {3, 19}, {4, 14}, {5, 11}, {6, 8},
        {7, 6},  {8, 4},  {9, 3},  {10, 2}, {11, 1}, {15, 1}, {500, 1},
    };
    for (const auto& [level, passes] : table) {
        EXPECT_EQ(fallPasses(level), passes) << "level " << level;
    }
    EXPECT_DOUBLE_EQ(fallSeconds(1), 1.0);
    EXPECT_DOUBLE_EQ(fallSeconds(2), 0.793);
    EXPECT_DOUBLE_EQ(fallSeconds(3), 0.786 * 0.786);
}

TEST(ModernGravityTest, ALevelForEveryTenRows) {
    struct Case {
        int start, rows, level;
    };
    // Each full ten rows add one level to the start: 5 with 25 rows gives 5 + 2 = 7. A start of 0
    // counts as 1, so ten rows lead to 2, and a negative row count takes no level away.
    for (const Case c : {Case{1, 0, 1}, Case{1, 9, 1}, Case{1, 10, 2}, Case{1, 39, 4}, Case{1, 40, 5},
                         Case{5, 25, 7}, Case{0, 10, 2}, Case{3, -4, 3}}) {
        EXPECT_EQ(levelAfterRows(c.start, c.rows), c.level) << c.start << " + " << c.rows << " rows";
    }
}

TEST(GameClockTest, PassesAsMinutesSecondsAndHundredths) {
    // Hundredths are cut, not rounded: 2 passes are 0.0667 seconds and show as .06. The largest
    // int is 1193046 whole minutes and 847 passes, which is 28.23 seconds, so the conversion must
    // not overflow on the way.
    const std::pair<int, const char*> table[] = {
        {0, "0:00.00"},    {1, "0:00.03"},      {2, "0:00.06"},    {3, "0:00.10"},
        {30, "0:01.00"},   {1799, "0:59.96"},   {1800, "1:00.00"}, {3599, "1:59.96"},
        {3600, "2:00.00"}, {18000, "10:00.00"}, {-5, "0:00.00"},   {2147483647, "1193046:28.23"},
    };
    for (const auto& [passes, text] : table) {
        EXPECT_EQ(clockText(passes), text) << passes << " passes";
    }
}

TEST(GameClockTest, AClockTextReadsBackAsThePassesItWasMadeFrom) {
    for (int passes = 0; passes <= 2 * 60 * 60 * CLOCK_PASSES_PER_SECOND; ++passes) {
        ASSERT_EQ(clockPassesOf(clockText(passes)), passes) << clockText(passes);
    }
    for (const int passes : {1193046 * CLOCK_PASSES_PER_MINUTE - 1, 2147483646, 2147483647}) {
        EXPECT_EQ(clockPassesOf(clockText(passes)), passes) << clockText(passes);
    }
}

TEST(GameClockTest, OnlyATimeTheClockShowsIsRead) {
    // Only text that clockText can produce is read. Pass 1870 shows 1:02.33 and pass 1871 shows
    // 1:02.36, so 1:02.34 belongs to no pass. The last entry states its length because the view
    // would otherwise end at the null character.
    const std::string_view refused[] = {
        "",
        "1:02.33 ",
        " 1:02.33",
        "1:02.3",
        "1:02.333",
        "1:2.33",
        "1.02.33",
        "1:02:33",
        "0:60.00",
        "0:99.99",
        "01:02.33",
        "-1:02.33",
        "+1:02.33",
        "a:02.33",
        "1:0a.33",
        ":02.33",
        "1:02.",
        "0:00.01",
        "0:00.02",
        "1:02.34",
        "1193046:28.27",
        "1193047:00.00",
        "999999999:00.00",
        std::string_view("1:02\0.3", 7),
    };
    for (const std::string_view text : refused) {
        EXPECT_EQ(clockPassesOf(text), std::nullopt) << "'" << text << "'";
    }
    EXPECT_EQ(clockPassesOf("1193046:28.23"), 2147483647);
    EXPECT_EQ(clockPassesOf("0:00.03"), 1);
    // 62 seconds are 1860 passes; .33 of a second is 9.9 passes and must go up to 10, because the
    // shown hundredths were cut.
    EXPECT_EQ(clockPassesOf("1:02.33"), 1870);
}

TEST(GameClockTest, RatesOverThePassesPlayed) {
    EXPECT_DOUBLE_EQ(piecesPerSecond(100, 1500), 2.0);
    EXPECT_DOUBLE_EQ(rowsPerMinute(40, 3600), 20.0);
    EXPECT_DOUBLE_EQ(scorePerMinute(12345, 3600), 6172.5);
    EXPECT_EQ(piecesPerSecond(3, 0), 0.0);
    EXPECT_EQ(rowsPerMinute(3, 0), 0.0);
    EXPECT_EQ(scorePerMinute(3, 0), 0.0);
}

TEST(GameModeTest, EachModeEndsItsOwnWay) {
    struct Case {
        GameMode mode;
        int rows, passes;
        ModeEnd end;
    };
    // The row goal is "at least 40", not "exactly 40", since one lock can clear several rows and
    // jump past it, as with 42.
    const Case table[] = {
        {GameMode::SPRINT, 39, 100000, ModeEnd::NOT_YET},
        {GameMode::SPRINT, 40, 1, ModeEnd::GOAL_ROWS_CLEARED},
        {GameMode::SPRINT, 42, 900, ModeEnd::GOAL_ROWS_CLEARED},
        {GameMode::ULTRA, 500, 3599, ModeEnd::NOT_YET},
        {GameMode::ULTRA, 0, 3600, ModeEnd::TIME_UP},
        {GameMode::CLASSIC, 500, 100000, ModeEnd::NOT_YET},
    };
    for (const Case& c : table) {
        EXPECT_EQ(modeEnd(c.mode, c.rows, c.passes), c.end)
            << modeName(c.mode) << " " << c.rows << " rows " << c.passes << " passes";
    }
    EXPECT_EQ(clockText(ULTRA_TIME_PASSES), "2:00.00");
}

TEST(GameModeTest, NamesMenuOrderAndStartLevels) {
    const GameMode modes[] = {GameMode::CLASSIC, GameMode::SPRINT, GameMode::ULTRA};
    const char* names[] = {"CLASSIC", "SPRINT", "ULTRA"};
    for (int i = 0; i < GAME_MODES; ++i) {
        EXPECT_EQ(modeName(modes[i]), names[i]);
        EXPECT_EQ(modeNamed(names[i]), modes[i]);
        // The order is a ring: one step on from ULTRA is CLASSIC, and one step back from CLASSIC
        // is ULTRA.
        EXPECT_EQ(nextMode(modes[i], 1), modes[(i + 1) % GAME_MODES]);
        EXPECT_EQ(nextMode(modes[(i + 1) % GAME_MODES], -1), modes[i]);
    }
    EXPECT_EQ(modeNamed("sprint"), std::nullopt);
    EXPECT_EQ(modeNamed(""), std::nullopt);

    EXPECT_EQ(startLevelFor(GameMode::SPRINT, 7), 1);
    EXPECT_EQ(startLevelFor(GameMode::ULTRA, 7), 7);
    EXPECT_EQ(startLevelFor(GameMode::CLASSIC, 7), 7);
}

} // namespace

namespace {

LockOutcome rowsCleared(int rows) { return {rows, TSpin::NONE, false}; }

} // namespace

TEST(TimedGameRulesTest, SprintStopsItsClockWithTheLockOfItsFortiethRow) {
    TimedGame sprint(GameMode::SPRINT, 7);
    EXPECT_EQ(sprint.level(), 1) << "SPRINT starts at level 1 whatever is chosen";
    for (int lock = 0; lock < 9; ++lock) {
        sprint.pass();
        sprint.lock(rowsCleared(4));
    }
    // Nine locks of four rows make 36, so the level is 1 + 3 and the goal is still four rows away.
    EXPECT_EQ(sprint.level(), 4);
    EXPECT_EQ(sprint.end(), ModeEnd::NOT_YET);
    sprint.pass();
    sprint.lock(rowsCleared(4));
    EXPECT_EQ(sprint.end(), ModeEnd::GOAL_ROWS_CLEARED);
    // The game has ended, so this pass must leave the clock at 10.
    sprint.pass();
    EXPECT_EQ(sprint.clockPasses(), 10);
}

TEST(TimedGameRulesTest, UltraStopsAtTwoMinutesAndScoresAtTheLevelInForce) {
    TimedGame ultra(GameMode::ULTRA, 3);
    ultra.lock(rowsCleared(1));
    EXPECT_EQ(ultra.score(), 300);
    // Starting at 1 gives 3599 passes, one short of the limit. Of the two passes after the check,
    // the first ends the game and the second must not count.
    for (int pass = 1; pass < ULTRA_TIME_PASSES; ++pass) {
        ultra.pass();
    }
    EXPECT_EQ(ultra.end(), ModeEnd::NOT_YET);
    ultra.pass();
    ultra.pass();
    EXPECT_EQ(ultra.end(), ModeEnd::TIME_UP);
    EXPECT_EQ(ultra.clockPasses(), ULTRA_TIME_PASSES);
}
