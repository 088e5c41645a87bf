#pragma once

// The tables of the best ten finished games of each mode, kept together as
// plain text, and the rules that rank them: pure functions, safe on any bytes
// a file may hold.

#include "rules/GameMode.h"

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
    GameMode mode = GameMode::CLASSIC;
    // A SPRINT game's time at its 40th row, in passes of the clock; -1 when
    // it has none (it topped out first, or it is of another mode: only a
    // SPRINT entry has a time, and a SPRINT entry needs one).
    int clockPasses = -1;

    bool operator==(const ScoreEntry&) const = default;
};

// Version 1 kept CLASSIC games alone; version 2 adds each game's mode and
// time. Both are read, version 2 is written.
inline constexpr const char* SCORE_TABLE_HEADER_V1 = "# tumbra scores 1";
inline constexpr const char* SCORE_TABLE_HEADER_V2 = "# tumbra scores 2";
inline constexpr const char* SCORE_TABLE_HEADER = SCORE_TABLE_HEADER_V2;
// The entries kept for each mode.
inline constexpr std::size_t SCORE_TABLE_SIZE = 10;
// No valid table comes near this; a larger file is not read at all.
inline constexpr std::size_t SCORE_TABLE_MAX_BYTES = 64 * 1024;

// What a table's text holds: its entries ranked, or, when the text is not a
// table, why (and no entries).
struct ParsedScoreTable {
    std::vector<ScoreEntry> entries;
    std::string problem;
    // The version its header names, 1 or 2; 0 when the text is empty or its
    // first line is no header this program reads.
    int version = 0;
};

// Reads a table of version 1 (every entry CLASSIC, with no time) or 2. Empty
// text is an empty table; blank lines are skipped; more than ten entries of
// a mode keep its best ten; anything else not in the format (a header of
// another kind or version, a line without its six or eight good fields,
// bytes that are not UTF-8, a text over SCORE_TABLE_MAX_BYTES) is a problem.
ParsedScoreTable parseScoreTable(std::string_view text);

// The text of a table in version 2: the header and one line per entry, in
// the given order.
std::string serialiseScoreTable(const std::vector<ScoreEntry>& entries);

// A ranked table: the modes in the order CLASSIC, SPRINT, ULTRA, each best
// first. True when `a` ranks before `b`: of an earlier mode, or of the same
// and better: in CLASSIC and ULTRA a higher score, in SPRINT a shorter time;
// then an earlier end.
bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b);

// Puts a game in its place in a ranked table, which keeps the best ten of
// each mode; answers the game's rank among its mode's entries from 1, or 0
// when it did not enter. A CLASSIC or ULTRA game needs a score above 0, a
// SPRINT game a time (its score may be 0); a time on a game of another mode
// is not kept.
int insertScore(std::vector<ScoreEntry>& table, const ScoreEntry& game);

// Both tables in one, ranked, best ten of each mode, an entry found in both
// kept once.
std::vector<ScoreEntry> mergeScoreTables(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b);

// The rank `game` holds among its mode's entries of a ranked table, or 0
// when it is not there.
int rankOf(const std::vector<ScoreEntry>& table, const ScoreEntry& game);

// The entries of one mode, in the table's order.
std::vector<ScoreEntry> entriesOf(const std::vector<ScoreEntry>& table, GameMode mode);
int entriesCount(const std::vector<ScoreEntry>& table, GameMode mode);

// True for a UTC time written as "2026-12-15T22:19:42Z".
bool isUtcTime(std::string_view text);
