#include "files/ScoreTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string HEADER = std::string(SCORE_TABLE_HEADER) + "\n";

std::string line(int score, const std::string& ended = "2026-12-15T22:19:42Z") {
    return std::to_string(score) + "\t4\t2\t1\t" + ended + "\t95\n";
}

ScoreEntry entry(int score, const std::string& ended = "2026-12-15T22:19:42Z") {
    return ScoreEntry{score, 4, 2, 1, ended, 95};
}

std::vector<int> scoresOf(const std::vector<ScoreEntry>& entries) {
    std::vector<int> scores;
    for (const ScoreEntry& e : entries) {
        scores.push_back(e.score);
    }
    return scores;
}

std::string elevenEntries() {
    std::string text = HEADER;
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
    const std::string tab6 = "100\t4\t2\t1\t2026-12-15T22:19:42Z\t95";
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
        {"no header", line(100), {}, "the first line is not '# tumbra scores 1'"},
        {"another version",
         "# tumbra scores 2\n" + line(100),
         {},
         "the first line is not '# tumbra scores 1'"},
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
         std::string(SCORE_TABLE_HEADER) + "\r\n" + tab6 + "\r\n\r\n" +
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
        EXPECT_EQ(scoresOf(parsed.entries), c.scores) << c.name;
        EXPECT_EQ(parsed.problem, c.problem) << c.name;
    }
}

TEST(ScoreTableTest, EveryFieldReadsBackAsWritten) {
    const std::vector<ScoreEntry> table = {
        ScoreEntry{2147483647, 0, 10, 10, "2026-12-15T22:19:42Z", 2147483647},
        ScoreEntry{1, 7, 1, 1, "1999-01-01T00:00:00Z", 0},
    };
    const std::string text = serialiseScoreTable(table);
    EXPECT_EQ(text,
              "# tumbra scores 1\n"
              "2147483647\t0\t10\t10\t2026-12-15T22:19:42Z\t2147483647\n"
              "1\t7\t1\t1\t1999-01-01T00:00:00Z\t0\n");
    const ParsedScoreTable parsed = parseScoreTable(text);
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.entries, table);
}

TEST(ScoreTableTest, AGameEntersInItsPlaceOrNotAtAll) {
    struct Case {
        const char* name;
        std::vector<int> table;
        ScoreEntry game;
        int rank;
        std::vector<int> after;
    };
    const std::vector<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const std::vector<Case> cases = {
        {"first game", {}, entry(100), 1, {100}},
        {"a score of zero never enters", {}, entry(0), 0, {}},
        {"in the middle", {300, 100}, entry(200), 2, {300, 200, 100}},
        {"a tie goes below the earlier game",
         {300, 100},
         entry(300, "2026-12-16T00:00:00Z"),
         2,
         {300, 300, 100}},
        {"a full table drops its last",
         full,
         entry(250),
         9,
         {1000, 900, 800, 700, 600, 500, 400, 300, 250, 200}},
        {"below a full table", full, entry(50), 0, full},
        {"equal to the last of a full table", full, entry(100, "2026-12-16T00:00:00Z"), 0, full},
    };
    for (const Case& c : cases) {
        std::vector<ScoreEntry> table;
        for (const int score : c.table) {
            table.push_back(entry(score));
        }
        EXPECT_EQ(insertScore(table, c.game), c.rank) << c.name;
        EXPECT_EQ(scoresOf(table), c.after) << c.name;
        if (c.rank > 0) {
            EXPECT_EQ(rankOf(table, c.game), c.rank) << c.name;
        }
    }
}

TEST(ScoreTableTest, MergingKeepsBothSidesOnceAndTheBestTen) {
    const std::vector<ScoreEntry> mine = {entry(900), entry(500), entry(100)};
    const std::vector<ScoreEntry> theirs = {entry(800), entry(500), entry(300, "2026-12-16T01:00:00Z")};
    EXPECT_EQ(scoresOf(mergeScoreTables(mine, theirs)), (std::vector<int>{900, 800, 500, 300, 100}));

    std::vector<ScoreEntry> many;
    for (int score = 1; score <= 12; ++score) {
        many.push_back(entry(score * 10));
    }
    EXPECT_EQ(mergeScoreTables(many, mine).size(), SCORE_TABLE_SIZE);
    EXPECT_EQ(mergeScoreTables(many, mine).front().score, 900);
}

} // namespace
