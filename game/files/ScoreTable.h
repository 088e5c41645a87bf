#pragma once

// The best-ten table of finished games as plain text, and the rules that rank
// it: pure functions, safe on any bytes a file may hold.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One finished game.
struct ScoreEntry {
    int score = 0;
    int lines = 0;
    // The level in force when the game ended.
    int level = 1;
    int startLevel = 1;
    // UTC wall time at the end, as "2026-12-15T22:19:42Z".
    std::string ended;
    // The game's length.
    int seconds = 0;

    bool operator==(const ScoreEntry&) const = default;
};

inline constexpr const char* SCORE_TABLE_HEADER = "# tumbra scores 1";
inline constexpr std::size_t SCORE_TABLE_SIZE = 10;
// No valid table comes near this; a larger file is not read at all.
inline constexpr std::size_t SCORE_TABLE_MAX_BYTES = 64 * 1024;

// What a table's text holds: its entries best first, or, when the text is
// not a table, why (and no entries).
struct ParsedScoreTable {
    std::vector<ScoreEntry> entries;
    std::string problem;
};

// Reads a table. Empty text is an empty table; blank lines are skipped; more
// than ten entries keep the best ten; anything else not in the format (a
// header of another kind, a line without six good fields, bytes that are not
// UTF-8, a text over SCORE_TABLE_MAX_BYTES) is a problem.
ParsedScoreTable parseScoreTable(std::string_view text);

// The text of a table: the header and one line per entry, in the given order.
std::string serialiseScoreTable(const std::vector<ScoreEntry>& entries);

// True when `a` ranks before `b`: a higher score, then an earlier end.
bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b);

// Puts a game in its place in a ranked table, which keeps its best ten;
// answers the game's rank from 1, or 0 when it did not enter (a score of 0 or
// less never does).
int insertScore(std::vector<ScoreEntry>& table, const ScoreEntry& game);

// Both tables in one, ranked, best ten, an entry found in both kept once.
std::vector<ScoreEntry> mergeScoreTables(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b);

// The rank `game` holds in a ranked table, or 0 when it is not there.
int rankOf(const std::vector<ScoreEntry>& table, const ScoreEntry& game);

// True for a UTC time written as "2026-12-15T22:19:42Z".
bool isUtcTime(std::string_view text);
