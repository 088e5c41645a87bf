/*
 * Pins down the score table as text and as a list of entries: which files are read, the exact
 * problem named for those refused, and how games are ranked, inserted and merged. Small builders
 * make a line of text and the entry it stands for with the same fixed values, so a test can go
 * from one form to the other. Most tests are lists of cases run through one loop, with the case
 * name printed on failure. Nothing here touches a file; parseScoreTable() and
 * serialiseScoreTable() work on strings.
 */
#include "files/ScoreTable.h"
#include "rules/GameClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built from the constants of the format, while some expected texts below spell the header out, so
// a changed constant is noticed.
const std::string HEADER = std::string(SCORE_TABLE_HEADER_V1) + "\n";
const std::string HEADER_V2 = std::string(SCORE_TABLE_HEADER_V2) + "\n";
const std::string ENDED = "2026-12-15T22:19:42Z";

// A version 1 line.
std::string line(int score, const std::string& ended = ENDED) {
    // The fixed 4, 2, 1 and 95 are lines, level, start level and seconds. They match entry(), so
    // line(300) parses to entry(300).
    return std::to_string(score) + "\t4\t2\t1\t" + ended + "\t95\n";
}

// A version 2 line.
std::string line2(const std::string& mode, int score, const std::string& time,
                  const std::string& ended = ENDED) {
    // The mode and the time go in unchecked, so a case can pass wrong text. A time of
    // "1:02.33\t9", for instance, makes a line of nine fields.
    return mode + "\t" + std::to_string(score) + "\t4\t2\t1\t" + ended + "\t95\t" + time + "\n";
}

// The mode and time are left at their defaults, which make this a CLASSIC game without a time.
ScoreEntry entry(int score, const std::string& ended = ENDED) {
    return ScoreEntry{score, 4, 2, 1, ended, 95};
}

ScoreEntry ultra(int score, const std::string& ended = ENDED) {
    ScoreEntry game = entry(score, ended);
    game.mode = GameMode::ULTRA;
    return game;
}

// Time is counted in clock passes, 30 to the second, so 1800 is 1:00.00. The score defaults to 0
// because a sprint may enter without points.
ScoreEntry sprint(int clockPasses, const std::string& ended = ENDED, int score = 0) {
    ScoreEntry game = entry(score, ended);
    game.mode = GameMode::SPRINT;
    game.clockPasses = clockPasses;
    return game;
}

std::vector<int> scoresOf(const std::vector<ScoreEntry>& entries) {
    std::vector<int> scores;
    for (const ScoreEntry& e : entries) {
        scores.push_back(e.score);
    }
    return scores;
}

// Each entry as "CLASSIC 300", or "SPRINT 1:02.33" for a game with a time.
std::vector<std::string> shown(const std::vector<ScoreEntry>& entries) {
    std::vector<std::string> lines;
    for (const ScoreEntry& e : entries) {
        // The choice depends on the time and not on the mode. A time wrongly kept on an ULTRA
        // entry would therefore show up as "ULTRA 1:00.00" and fail the comparison.
        lines.push_back(std::string(modeName(e.mode)) + " " +
                        (e.clockPasses >= 0 ? clockText(e.clockPasses) : std::to_string(e.score)));
    }
    return lines;
}

std::string elevenEntries() {
    std::string text = HEADER;
    // The scores run upwards from 100 to 1100, worst first, so the reader must both sort them and
    // drop the 100.
    for (int score = 100; score <= 1100; score += 100) {
        text += line(score);
    }
    return text;
}

TEST(ScoreTableTest, FilesAndWhatIsReadOrSetAside) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> scores; // read, best first
        std::string problem;     // "" when the file is a table
    };
    // Six good fields without a line end, so that a case can add a newline, a Windows line end, a
    // seventh field or nothing.
    const std::string tab6 = "100\t4\t2\t1\t2026-12-15T22:19:42Z\t95";
    // A refused file gives no entries at all, even when an earlier line was good. Numbers are
    // judged by value and not by length: many leading zeros are fine, but 2147483648 is one more
    // than a signed 32-bit number holds. Bytes that are not UTF-8 are reported as such before the
    // fields are counted, while valid UTF-8 that is no entry gets the field count. A carriage
    // return is accepted only at the end of a line.
    const std::vector<Case> cases = {
        {"valid", HEADER + line(300) + line(100), {300, 100}, ""},
        {"valid without a final newline", HEADER + tab6, {100}, ""},
        {"empty", "", {}, ""},
        {"header only", HEADER, {}, ""},
        {"blank lines skipped", HEADER + "\n" + line(100) + "\n", {100}, ""},
        {"eleven entries keep the best ten",
         elevenEntries(),
         {1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200},
         ""},
        {"unsorted, ties by earlier end",
         HEADER + line(100) + line(500, "2026-12-15T23:00:00Z") + line(500, "2026-12-14T23:00:00Z"),
         {500, 500, 100},
         ""},
        {"no header", line(100), {}, "the first line is neither '# tumbra scores 2' nor '# tumbra scores 1'"},
        {"a later version",
         "# tumbra scores 3\n" + line(100),
         {},
         "the first line is neither '# tumbra scores 2' nor '# tumbra scores 1'"},
        {"a version 2 line in version 1",
         HEADER + line2("CLASSIC", 100, "-"),
         {},
         "line 2: more than 6 tab-separated fields"},
        {"five fields",
         HEADER + "100\t4\t2\t1\t2026-12-15T22:19:42Z\n",
         {},
         "line 2: 5 tab-separated fields, not 6"},
        {"seven fields", HEADER + tab6 + "\t7\n", {}, "line 2: more than 6 tab-separated fields"},
        {"spaces instead of tabs",
         HEADER + "100 4 2 1 2026-12-15T22:19:42Z 95\n",
         {},
         "line 2: 1 tab-separated fields, not 6"},
        {"a word for the score",
         HEADER + "lots\t4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"a score of zero",
         HEADER + "0\t4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"a negative line count",
         HEADER + "100\t-4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: lines is not a whole number from 0 to 2147483647"},
        {"level 11",
         HEADER + "100\t4\t11\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: level is not a whole number from 1 to 10"},
        {"start level 0",
         HEADER + "100\t4\t2\t0\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: start_level is not a whole number from 1 to 10"},
        {"a bad date",
         HEADER + line(100, "2026-13-15T22:19:42Z"),
         {},
         "line 2: ended is not a UTC time such as 2026-12-15T22:19:42Z"},
        {"a local time",
         HEADER + line(100, "2026-12-15T22:19:42+01"),
         {},
         "line 2: ended is not a UTC time such as 2026-12-15T22:19:42Z"},
        {"seconds beyond 32 bits",
         HEADER + "100\t4\t2\t1\t2026-12-15T22:19:42Z\t4294967296\n",
         {},
         "line 2: seconds is not a whole number from 0 to 2147483647"},
        {"score one past the largest",
         HEADER + line(100) + "2147483648\t4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 3: score is not a whole number from 1 to 2147483647"},
        {"a huge number",
         HEADER + std::string(5000, '9') + "\t4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"windows line ends",
         std::string(SCORE_TABLE_HEADER_V1) + "\r\n" + tab6 + "\r\n\r\n" +
             line(300).insert(line(300).size() - 1, "\r"),
         {300, 100},
         ""},
        {"a carriage return inside a line",
         HEADER + "100\t4\r\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: lines is not a whole number from 0 to 2147483647"},
        {"leading zeros",
         HEADER + "0000000000000000300\t0004\t02\t01\t2026-12-15T22:19:42Z\t00000000000000000000095\n",
         {300},
         ""},
        {"leading zeros before a number too large",
         HEADER + "0000000002147483648\t4\t2\t1\t2026-12-15T22:19:42Z\t95\n",
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"not UTF-8", HEADER + line(100) + "caf\xe9\n", {}, "line 3: not UTF-8 text"},
        {"an overlong encoding", HEADER + "\xc0\xaf\n", {}, "line 2: not UTF-8 text"},
        {"UTF-8 but not a line", HEADER + "caf\xc3\xa9\n", {}, "line 2: 1 tab-separated fields, not 6"},
        {"a line of a megabyte", HEADER + std::string(1 << 20, 'x') + "\n", {}, "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        const ParsedScoreTable parsed = parseScoreTable(c.text);
        // The scores are compared in order, so this checks the sorting and the limit of ten too.
        EXPECT_EQ(scoresOf(parsed.entries), c.scores) << c.name;
        EXPECT_EQ(parsed.problem, c.problem) << c.name;
    }
}

TEST(ScoreTableTest, Version2LinesAndWhatIsRefused) {
    struct Case {
        const char* name;
        std::string lines; // after the header
        std::vector<std::string> read;
        std::string problem;
    };
    // The mode decides how the other fields are read. SPRINT accepts a score of 0 but needs a
    // time; CLASSIC and ULTRA need at least 1 point and a "-" in the time field. The time must be
    // one the clock can show: a pass lasts a thirtieth of a second, so 0:00.00 is followed by
    // 0:00.03, and 0:00.01 is refused.
    const std::vector<Case> cases = {
        {"every mode, grouped and ranked its own way",
         line2("ULTRA", 700, "-") + line2("SPRINT", 9000, "1:10.00") + line2("CLASSIC", 100, "-") +
             line2("SPRINT", 20, "0:58.33") + line2("ULTRA", 900, "-") + line2("CLASSIC", 300, "-"),
         {"CLASSIC 300", "CLASSIC 100", "SPRINT 0:58.33", "SPRINT 1:10.00", "ULTRA 900", "ULTRA 700"},
         ""},
        {"a sprint of no points", line2("SPRINT", 0, "1:02.33"), {"SPRINT 1:02.33"}, ""},
        {"windows line ends and leading zeros",
         "SPRINT\t000\t04\t02\t01\t" + ENDED + "\t095\t1:02.33\r\n\r\n" + line2("ULTRA", 5, "-"),
         {"SPRINT 1:02.33", "ULTRA 5"},
         ""},
        {"eleven sprints keep the ten fastest",
         [] {
             std::string lines;
             // Eleven times from 1:20.00 down to 1:10.00, slowest first. Ten are kept, so 1:20.00
             // is the one that goes.
             for (int second = 20; second >= 10; --second) {
                 lines += line2("SPRINT", 0, "1:" + std::to_string(second) + ".00");
             }
             return lines;
         }(),
         {"SPRINT 1:10.00", "SPRINT 1:11.00", "SPRINT 1:12.00", "SPRINT 1:13.00", "SPRINT 1:14.00",
          "SPRINT 1:15.00", "SPRINT 1:16.00", "SPRINT 1:17.00", "SPRINT 1:18.00", "SPRINT 1:19.00"},
         ""},
        {"sprint ties by earlier end",
         line2("SPRINT", 50, "1:00.00", "2026-12-16T00:00:00Z") + line2("SPRINT", 10, "1:00.00"),
         {"SPRINT 1:00.00", "SPRINT 1:00.00"},
         ""},
        {"seven fields",
         "SPRINT\t0\t4\t2\t1\t" + ENDED + "\t95\n",
         {},
         "line 2: 7 tab-separated fields, not 8"},
        {"nine fields", line2("SPRINT", 0, "1:02.33\t9"), {}, "line 2: more than 8 tab-separated fields"},
        {"a version 1 line", line(100), {}, "line 2: 6 tab-separated fields, not 8"},
        {"an unknown mode", line2("MARATHON", 100, "-"), {}, "line 2: mode is not CLASSIC, SPRINT or ULTRA"},
        {"a mode in small letters",
         line2("sprint", 0, "1:02.33"),
         {},
         "line 2: mode is not CLASSIC, SPRINT or ULTRA"},
        {"no points in classic",
         line2("CLASSIC", 0, "-"),
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"no points in ultra",
         line2("ULTRA", 0, "-"),
         {},
         "line 2: score is not a whole number from 1 to 2147483647"},
        {"a negative sprint score",
         line2("SPRINT", -1, "1:02.33"),
         {},
         "line 2: score is not a whole number from 0 to 2147483647"},
        {"a time on a classic line",
         line2("CLASSIC", 100, "1:02.33"),
         {},
         "line 2: time is not '-': only a SPRINT entry has a time"},
        {"a time on an ultra line",
         line2("ULTRA", 100, "2:00.00"),
         {},
         "line 2: time is not '-': only a SPRINT entry has a time"},
        {"no time field on a classic line",
         line2("CLASSIC", 100, ""),
         {},
         "line 2: time is not '-': only a SPRINT entry has a time"},
        {"a sprint without its time",
         line2("SPRINT", 100, "-"),
         {},
         "line 2: a SPRINT entry needs a time such as 1:02.33"},
        {"a time of seconds",
         line2("SPRINT", 100, "62.33"),
         {},
         "line 2: time is not a clock time such as 1:02.33"},
        {"a time the clock never shows",
         line2("SPRINT", 100, "0:00.01"),
         {},
         "line 2: time is not a clock time such as 1:02.33"},
        {"a time past 59 seconds",
         line2("SPRINT", 100, "0:61.00"),
         {},
         "line 2: time is not a clock time such as 1:02.33"},
        {"a good line then a bad one",
         line2("CLASSIC", 100, "-") + line2("CLASSIC", 100, "x"),
         {},
         "line 3: time is not '-': only a SPRINT entry has a time"},
    };
    for (const Case& c : cases) {
        const ParsedScoreTable parsed = parseScoreTable(HEADER_V2 + c.lines);
        EXPECT_EQ(shown(parsed.entries), c.read) << c.name;
        EXPECT_EQ(parsed.problem, c.problem) << c.name;
    }
}

TEST(ScoreTableTest, TheVersionReadIsToldAndVersion1EntriesAreClassicWithoutTime) {
    // The version comes from the first line alone. A version 1 header followed by a broken line
    // still tells 1, while an empty text and an unknown header tell 0.
    const struct {
        std::string text;
        int version;
    } cases[] = {{"", 0}, {HEADER, 1}, {HEADER_V2, 2}, {"# tumbra scores 3\n", 0}, {HEADER + "x\n", 1}};
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(parseScoreTable(text).version, version) << text;
    }
    const ParsedScoreTable v1 = parseScoreTable(HEADER + line(300) + line(500));
    EXPECT_EQ(v1.entries, (std::vector<ScoreEntry>{entry(500), entry(300)}));
    // Writing uses version 2 whatever version was read. The old entries gain CLASSIC in front and
    // "-" at the end.
    EXPECT_EQ(serialiseScoreTable(v1.entries),
              HEADER_V2 + line2("CLASSIC", 500, "-") + line2("CLASSIC", 300, "-"));
}

TEST(ScoreTableTest, EveryFieldReadsBackAsWritten) {
    // The largest values the fields take. 2147483647 passes are 71582788.23 seconds, which is
    // 1193046 minutes and 28.23 seconds, so minutes are not limited to two digits and are not
    // turned into hours.
    ScoreEntry slowest = sprint(2147483647, "2026-12-15T22:19:42Z", 2147483647);
    slowest.level = 10;
    // The list is already in table order, grouped by mode and best first, because reading sorts
    // the entries and the result is compared as a whole. It includes a sprint of 0 passes, which
    // is a time and not a missing one, and an end time with a leap second.
    const std::vector<ScoreEntry> table = {
        ScoreEntry{2147483647, 0, 10, 10, "2026-12-15T22:19:42Z", 2147483647},
        ScoreEntry{1, 7, 1, 1, "1999-01-01T00:00:00Z", 0},
        sprint(0, "2026-01-02T03:04:05Z"),
        sprint(1870, "2026-01-02T03:04:05Z", 1200),
        slowest,
        ultra(45000, "2026-06-30T23:59:60Z"),
    };
    const std::string text = serialiseScoreTable(table);
    EXPECT_EQ(text,
              "# tumbra scores 2\n"
              "CLASSIC\t2147483647\t0\t10\t10\t2026-12-15T22:19:42Z\t2147483647\t-\n"
              "CLASSIC\t1\t7\t1\t1\t1999-01-01T00:00:00Z\t0\t-\n"
              "SPRINT\t0\t4\t2\t1\t2026-01-02T03:04:05Z\t95\t0:00.00\n"
              "SPRINT\t1200\t4\t2\t1\t2026-01-02T03:04:05Z\t95\t1:02.33\n"
              "SPRINT\t2147483647\t4\t10\t1\t2026-12-15T22:19:42Z\t95\t1193046:28.23\n"
              "ULTRA\t45000\t4\t2\t1\t2026-06-30T23:59:60Z\t95\t-\n");
    const ParsedScoreTable parsed = parseScoreTable(text);
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.version, 2);
    // The time survives the text although hundredths are cut off. Passes lie 3 or 4 hundredths
    // apart, so no two counts share a text and 1:02.33 leads back to 1870.
    EXPECT_EQ(parsed.entries, table);
}

// Ten entries made by `make` from 1 to 10.
template <typename Make>
std::vector<ScoreEntry> ten(Make make) {
    // The number given to `make` starts at 1, so 1100 - 100 * i runs from 1000 down to 100, best
    // first as a table must be.
    std::vector<ScoreEntry> entries;
    for (int i = 1; i <= 10; ++i) {
        entries.push_back(make(i));
    }
    return entries;
}

template <typename T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    // The first list is taken by value, so the full tables that several cases share are not
    // changed.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ScoreTableTest, AGameEntersInItsModesPlaceOrNotAtAll) {
    struct Case {
        const char* name;
        std::vector<ScoreEntry> table;
        ScoreEntry game;
        int rank;
        std::vector<std::string> after;
    };
    // The three full tables: points from 1000 down to 100 for CLASSIC and ULTRA, and times from
    // 1830 to 2100 passes, which is 1:01.00 to 1:10.00, for SPRINT.
    const auto fullClassic = ten([](int i) { return entry(1100 - 100 * i); });
    const auto fullSprint = ten([](int i) { return sprint(1800 + 30 * i); });
    const auto fullUltra = ten([](int i) { return ultra(1100 - 100 * i); });
    // Rank 0 means that the game did not enter and the table is unchanged. Ranks count within the
    // mode, and so does the limit of ten. For example, 250 has eight better scores above it in the
    // full CLASSIC table, takes rank 9 and pushes out the 100. Equal games are ordered by end
    // time, the earlier first, so a later game that ties with the last of a full table stays out.
    const std::vector<Case> cases = {
        {"first game", {}, entry(100), 1, {"CLASSIC 100"}},
        {"a score of zero never enters", {}, entry(0), 0, {}},
        {"in the middle",
         {entry(300), entry(100)},
         entry(200),
         2,
         {"CLASSIC 300", "CLASSIC 200", "CLASSIC 100"}},
        {"a tie goes below the earlier game",
         {entry(300), entry(100)},
         entry(300, "2026-12-16T00:00:00Z"),
         2,
         {"CLASSIC 300", "CLASSIC 300", "CLASSIC 100"}},
        {"a full table drops its last",
         fullClassic,
         entry(250),
         9,
         {"CLASSIC 1000", "CLASSIC 900", "CLASSIC 800", "CLASSIC 700", "CLASSIC 600", "CLASSIC 500",
          "CLASSIC 400", "CLASSIC 300", "CLASSIC 250", "CLASSIC 200"}},
        {"below a full table", fullClassic, entry(50), 0, shown(fullClassic)},
        {"equal to the last of a full table", fullClassic, entry(100, "2026-12-16T00:00:00Z"), 0,
         shown(fullClassic)},
        {"a sprint ranks by its time, not its points",
         {sprint(1800, ENDED, 10), sprint(2400, ENDED, 5000)},
         sprint(2100, ENDED, 9000),
         2,
         {"SPRINT 1:00.00", "SPRINT 1:10.00", "SPRINT 1:20.00"}},
        {"a sprint tie goes below the earlier game",
         {sprint(1800, "2026-12-15T23:00:00Z")},
         sprint(1800, "2026-12-15T23:00:01Z"),
         2,
         {"SPRINT 1:00.00", "SPRINT 1:00.00"}},
        {"an earlier sprint of the same time goes first",
         {sprint(1800, "2026-12-15T23:00:00Z")},
         sprint(1800, "2026-12-15T22:00:00Z"),
         1,
         {"SPRINT 1:00.00", "SPRINT 1:00.00"}},
        {"a sprint without a time never enters", {}, sprint(-1, ENDED, 5000), 0, {}},
        {"a sprint of no points with a time enters", {}, sprint(900), 1, {"SPRINT 0:30.00"}},
        {"an ultra of no points never enters", {}, ultra(0), 0, {}},
        {"ultra ranks by points", {ultra(500)}, ultra(800), 1, {"ULTRA 800", "ULTRA 500"}},
        {"each mode goes in its own group",
         {entry(300), sprint(1800), ultra(500)},
         entry(100),
         2,
         {"CLASSIC 300", "CLASSIC 100", "SPRINT 1:00.00", "ULTRA 500"}},
        {"a full classic ten leaves room in the others", joined<ScoreEntry>(fullClassic, {ultra(200)}),
         ultra(100), 2, joined<std::string>(shown(fullClassic), {"ULTRA 200", "ULTRA 100"})},
        {"a full sprint ten drops its slowest, the others untouched",
         joined<ScoreEntry>(joined<ScoreEntry>({entry(10)}, fullSprint), {ultra(10)}),
         sprint(1000),
         1,
         {"CLASSIC 10", "SPRINT 0:33.33", "SPRINT 1:01.00", "SPRINT 1:02.00", "SPRINT 1:03.00",
          "SPRINT 1:04.00", "SPRINT 1:05.00", "SPRINT 1:06.00", "SPRINT 1:07.00", "SPRINT 1:08.00",
          "SPRINT 1:09.00", "ULTRA 10"}},
        {"slower than a full sprint ten", fullSprint, sprint(2101), 0, shown(fullSprint)},
        {"a full ultra ten keeps out a game a classic one would take",
         joined<ScoreEntry>({entry(10)}, fullUltra), ultra(50), 0,
         joined<std::string>({"CLASSIC 10"}, shown(fullUltra))},
        {"a time on a game of another mode is not kept",
         {},
         [] {
             // An ULTRA game that carries a time by mistake. Inserting it must drop the time,
             // since a saved ULTRA line can only have "-" there.
             ScoreEntry timed = ultra(500);
             timed.clockPasses = 1800;
             return timed;
         }(),
         1,
         {"ULTRA 500"}},
    };
    for (const Case& c : cases) {
        // insertScore() changes the table it is given, and the case is const, so each case works
        // on a copy.
        std::vector<ScoreEntry> table = c.table;
        EXPECT_EQ(insertScore(table, c.game), c.rank) << c.name;
        EXPECT_EQ(shown(table), c.after) << c.name;
        if (c.rank > 0) {
            // Looking the game up afterwards must give the rank that inserting it gave. This also
            // holds for the ULTRA game above, whose stored entry no longer has the time that
            // c.game still carries.
            EXPECT_EQ(rankOf(table, c.game), c.rank) << c.name;
        }
    }
}

TEST(ScoreTableTest, EachModesEntriesAreFoundAndCounted) {
    const std::vector<ScoreEntry> table = {entry(300), entry(100), sprint(1800), ultra(900), ultra(200)};
    EXPECT_EQ(entriesOf(table, GameMode::CLASSIC), (std::vector<ScoreEntry>{entry(300), entry(100)}));
    EXPECT_EQ(entriesOf(table, GameMode::SPRINT), (std::vector<ScoreEntry>{sprint(1800)}));
    EXPECT_EQ(entriesOf(table, GameMode::ULTRA), (std::vector<ScoreEntry>{ultra(900), ultra(200)}));
    EXPECT_EQ(entriesCount(table, GameMode::CLASSIC), 2);
    EXPECT_EQ(entriesCount(table, GameMode::SPRINT), 1);
    EXPECT_EQ(entriesCount({}, GameMode::ULTRA), 0);
    // The rank counts within the mode: this entry is fifth in the table but second in ULTRA.
    EXPECT_EQ(rankOf(table, ultra(200)), 2);
    EXPECT_EQ(rankOf(table, sprint(1800)), 1);
    // One pass of difference makes it another game, and a game that is not in the table has rank
    // 0.
    EXPECT_EQ(rankOf(table, sprint(1801)), 0);
}

TEST(ScoreTableTest, MergingKeepsBothSidesOnceAndTheBestTenOfEachMode) {
    // entry(500) is on both sides with the same fields and must appear once in the result. The
    // sprint of 2000 passes lasts 66.666 seconds and shows as 1:06.66, because hundredths are cut
    // and not rounded.
    const std::vector<ScoreEntry> mine = {entry(900), entry(500), entry(100), sprint(2000)};
    const std::vector<ScoreEntry> theirs = {entry(800), entry(500), entry(300, "2026-12-16T01:00:00Z"),
                                            sprint(1900), ultra(50)};
    EXPECT_EQ(shown(mergeScoreTables(mine, theirs)),
              (std::vector<std::string>{"CLASSIC 900", "CLASSIC 800", "CLASSIC 500", "CLASSIC 300",
                                        "CLASSIC 100", "SPRINT 1:03.33", "SPRINT 1:06.66", "ULTRA 50"}));

    std::vector<ScoreEntry> many;
    // Twelve games of each of two modes, mixed together and with the CLASSIC scores rising, so
    // merging cannot rely on sorted input.
    for (int score = 1; score <= 12; ++score) {
        many.push_back(entry(score * 10));
        many.push_back(sprint(score * 100));
    }
    const std::vector<ScoreEntry> merged = mergeScoreTables(many, mine);
    // Each of the two modes is cut to ten on its own, which makes twenty entries.
    EXPECT_EQ(merged.size(), 2 * SCORE_TABLE_SIZE);
    EXPECT_EQ(merged.front().score, 900);
    EXPECT_EQ(entriesOf(merged, GameMode::SPRINT).front(), sprint(100));
    // Of the sprints from 100 to 1200 passes and the one of 2000, the ten fastest end at 1000.
    EXPECT_EQ(entriesOf(merged, GameMode::SPRINT).back(), sprint(1000));
}

} // namespace
