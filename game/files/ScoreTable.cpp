#include "files/ScoreTable.h"

#include "rules/GameClock.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Version 1: score, lines, level, start level, ended, seconds. Version 2
// puts the mode before them and the time after.
constexpr std::size_t V1_FIELD_COUNT = 6;
constexpr std::size_t V2_FIELD_COUNT = 8;
constexpr std::size_t TIME_PLACE = 7;
// The time of an entry without one.
constexpr std::string_view NO_TIME = "-";
constexpr int LOWEST_LEVEL = 1;
constexpr int HIGHEST_LEVEL = 10;
// Ten digits hold every 32-bit value; a longer number is out of range unread.
constexpr std::size_t MAX_DIGITS = 10;

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned int low = 0x80;
    unsigned int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned int next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// The offset of the first byte that is not UTF-8, or npos.
std::size_t firstNonUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

// A field of plain decimal digits from `low` to `high`, or -1. Leading
// zeros are read by their value, however many there are.
std::int64_t numberIn(std::string_view field, std::int64_t low, std::int64_t high) {
    if (field.empty() || field.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    const std::string_view significant = field.substr(std::min(field.find_first_not_of('0'), field.size()));
    if (significant.size() > MAX_DIGITS) {
        return -1;
    }
    std::int64_t value = 0;
    for (const char c : significant) {
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high ? value : -1;
}

// The first `count` + 1 fields at most: enough to tell a line of too many.
std::vector<std::string_view> splitTabs(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() <= count) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? line.size() - start : tab - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    return fields;
}

struct NumberField {
    const char* name;
    // Its place among the tab-separated fields of version 1; one further in
    // version 2.
    std::size_t place;
    int ScoreEntry::*member;
    std::int64_t low;
    std::int64_t high;
};

// The five numbers of a line (ended is the fifth field).
constexpr std::size_t ENDED_PLACE = 4;
constexpr std::array<NumberField, 5> NUMBER_FIELDS{{
    {"score", 0, &ScoreEntry::score, 1, INT_MAX},
    {"lines", 1, &ScoreEntry::lines, 0, INT_MAX},
    {"level", 2, &ScoreEntry::level, LOWEST_LEVEL, HIGHEST_LEVEL},
    {"start_level", 3, &ScoreEntry::startLevel, LOWEST_LEVEL, HIGHEST_LEVEL},
    {"seconds", 5, &ScoreEntry::seconds, 0, INT_MAX},
}};

std::string lineProblem(std::size_t lineNumber, const std::string& what) {
    return "line " + std::to_string(lineNumber) + ": " + what;
}

// A SPRINT game may score nothing: its time ranks it.
std::int64_t lowestOf(const NumberField& field, GameMode mode) {
    return field.member == &ScoreEntry::score && mode == GameMode::SPRINT ? 0 : field.low;
}

// Reads a version 2 line's time into `entry`, whose mode is read; answers
// what is wrong with it, or "".
std::string readTime(std::string_view field, ScoreEntry& entry) {
    if (entry.mode != GameMode::SPRINT) {
        return field == NO_TIME ? "" : "time is not '-': only a SPRINT entry has a time";
    }
    if (field == NO_TIME) {
        return "a SPRINT entry needs a time such as 1:02.33";
    }
    const std::optional<int> passes = clockPassesOf(field);
    if (!passes) {
        return "time is not a clock time such as 1:02.33";
    }
    entry.clockPasses = *passes;
    return {};
}

// Reads one entry line of a table of `version` into `entry`; answers what is
// wrong with it, or "".
std::string readEntry(std::string_view line, std::size_t lineNumber, int version, ScoreEntry& entry) {
    const std::size_t fieldCount = version == 1 ? V1_FIELD_COUNT : V2_FIELD_COUNT;
    const std::string count = std::to_string(fieldCount);
    const std::vector<std::string_view> fields = splitTabs(line, fieldCount);
    if (fields.size() != fieldCount) {
        return lineProblem(lineNumber,
                           fields.size() > fieldCount
                               ? "more than " + count + " tab-separated fields"
                               : std::to_string(fields.size()) + " tab-separated fields, not " + count);
    }
    const std::size_t shift = version == 1 ? 0 : 1;
    if (version != 1) {
        const std::optional<GameMode> mode = modeNamed(fields[0]);
        if (!mode) {
            return lineProblem(lineNumber, "mode is not CLASSIC, SPRINT or ULTRA");
        }
        entry.mode = *mode;
    }
    for (const NumberField& field : NUMBER_FIELDS) {
        const std::int64_t low = lowestOf(field, entry.mode);
        const std::int64_t value = numberIn(fields[field.place + shift], low, field.high);
        if (value < 0) {
            return lineProblem(lineNumber, std::string(field.name) + " is not a whole number from " +
                                               std::to_string(low) + " to " + std::to_string(field.high));
        }
        entry.*field.member = static_cast<int>(value);
    }
    if (!isUtcTime(fields[ENDED_PLACE + shift])) {
        return lineProblem(lineNumber, "ended is not a UTC time such as 2026-12-15T22:19:42Z");
    }
    entry.ended = std::string(fields[ENDED_PLACE + shift]);
    if (version != 1) {
        if (std::string problem = readTime(fields[TIME_PLACE], entry); !problem.empty()) {
            return lineProblem(lineNumber, problem);
        }
    }
    return {};
}

// The version a header names, or 0.
int versionOf(std::string_view header) {
    if (header == SCORE_TABLE_HEADER_V1) {
        return 1;
    }
    return header == SCORE_TABLE_HEADER_V2 ? 2 : 0;
}

// A line without its end, "\n" or "\r\n": a table copied from another
// system reads as it was written.
std::string_view withoutLineEnd(std::string_view text, std::size_t start, std::size_t& next) {
    const std::size_t end = text.find('\n', start);
    next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::size_t modeIndex(GameMode mode) { return static_cast<std::size_t>(mode); }

// Drops from a ranked table the entries past each mode's tenth.
void keepTenOfEachMode(std::vector<ScoreEntry>& table) {
    std::array<std::size_t, GAME_MODES> kept{};
    std::vector<ScoreEntry> best;
    best.reserve(std::min(table.size(), SCORE_TABLE_SIZE * GAME_MODES));
    for (ScoreEntry& entry : table) {
        if (++kept[modeIndex(entry.mode)] <= SCORE_TABLE_SIZE) {
            best.push_back(std::move(entry));
        }
    }
    table = std::move(best);
}

void keepBestTen(std::vector<ScoreEntry>& table) {
    std::stable_sort(table.begin(), table.end(), ranksBefore);
    keepTenOfEachMode(table);
}

// The game as the table keeps it: a time only in SPRINT.
ScoreEntry asKept(const ScoreEntry& game) {
    ScoreEntry kept = game;
    if (kept.mode != GameMode::SPRINT) {
        kept.clockPasses = -1;
    }
    return kept;
}

bool mayEnter(const ScoreEntry& game) {
    return game.mode == GameMode::SPRINT ? game.clockPasses >= 0 && game.score >= 0 : game.score > 0;
}

// The rank among its mode's entries of a game at `place` in a ranked table.
int rankAt(const std::vector<ScoreEntry>& table, std::vector<ScoreEntry>::const_iterator place,
           GameMode mode) {
    return static_cast<int>(
               std::count_if(table.begin(), place, [mode](const ScoreEntry& e) { return e.mode == mode; })) +
           1;
}

} // namespace

bool isUtcTime(std::string_view text) {
    // 2026-12-15T22:19:42Z
    constexpr std::string_view SHAPE = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != SHAPE.size()) {
        return false;
    }
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        if (SHAPE[i] != 'd' && text[i] != SHAPE[i]) {
            return false;
        }
    }
    const auto within = [text](std::size_t at, std::size_t count, int low, int high) {
        return numberIn(text.substr(at, count), low, high) >= 0;
    };
    return within(0, 4, 0, 9999) && within(5, 2, 1, 12) && within(8, 2, 1, 31) && within(11, 2, 0, 23) &&
           within(14, 2, 0, 59) && within(17, 2, 0, 60);
}

ParsedScoreTable parseScoreTable(std::string_view text) {
    ParsedScoreTable parsed;
    if (text.size() > SCORE_TABLE_MAX_BYTES) {
        parsed.problem = "larger than " + std::to_string(SCORE_TABLE_MAX_BYTES) + " bytes";
        return parsed;
    }
    if (const std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos) {
        const auto lineNumber = static_cast<std::size_t>(std::count(
                                    text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n')) +
                                1;
        parsed.problem = lineProblem(lineNumber, "not UTF-8 text");
        return parsed;
    }
    if (text.empty()) {
        return parsed;
    }
    std::size_t next = 0;
    parsed.version = versionOf(withoutLineEnd(text, 0, next));
    if (parsed.version == 0) {
        parsed.problem = std::string("the first line is neither '") + SCORE_TABLE_HEADER_V2 + "' nor '" +
                         SCORE_TABLE_HEADER_V1 + "'";
        return parsed;
    }
    for (std::size_t lineNumber = 2; next < text.size(); ++lineNumber) {
        const std::string_view line = withoutLineEnd(text, next, next);
        if (line.empty()) {
            continue;
        }
        ScoreEntry entry;
        if (std::string problem = readEntry(line, lineNumber, parsed.version, entry); !problem.empty()) {
            parsed.entries.clear();
            parsed.problem = std::move(problem);
            return parsed;
        }
        parsed.entries.push_back(std::move(entry));
    }
    keepBestTen(parsed.entries);
    return parsed;
}

std::string serialiseScoreTable(const std::vector<ScoreEntry>& entries) {
    std::string text = SCORE_TABLE_HEADER;
    text += '\n';
    for (const ScoreEntry& entry : entries) {
        text.append(modeName(entry.mode)).append("\t");
        for (const int number : {entry.score, entry.lines, entry.level, entry.startLevel}) {
            text.append(std::to_string(number)).append("\t");
        }
        text.append(entry.ended).append("\t").append(std::to_string(entry.seconds)).append("\t");
        const bool timed = entry.mode == GameMode::SPRINT && entry.clockPasses >= 0;
        text.append(timed ? clockText(entry.clockPasses) : std::string(NO_TIME)).append("\n");
    }
    return text;
}

bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.mode != b.mode) {
        return a.mode < b.mode;
    }
    if (a.mode == GameMode::SPRINT) {
        if (a.clockPasses != b.clockPasses) {
            return a.clockPasses < b.clockPasses;
        }
    } else if (a.score != b.score) {
        return a.score > b.score;
    }
    return a.ended < b.ended;
}

int rankOf(const std::vector<ScoreEntry>& table, const ScoreEntry& game) {
    const ScoreEntry kept = asKept(game);
    const auto found = std::find(table.begin(), table.end(), kept);
    return found == table.end() ? 0 : rankAt(table, found, kept.mode);
}

int insertScore(std::vector<ScoreEntry>& table, const ScoreEntry& game) {
    const ScoreEntry kept = asKept(game);
    if (!mayEnter(kept)) {
        return 0;
    }
    // After every entry it does not rank before: a tie goes below the older game.
    const auto place = std::upper_bound(table.begin(), table.end(), kept, ranksBefore);
    const int rank = rankAt(table, place, kept.mode);
    if (rank > static_cast<int>(SCORE_TABLE_SIZE)) {
        return 0;
    }
    table.insert(place, kept);
    keepTenOfEachMode(table);
    return rank;
}

std::vector<ScoreEntry> mergeScoreTables(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b) {
    std::vector<ScoreEntry> merged = a;
    for (const ScoreEntry& entry : b) {
        if (std::find(merged.begin(), merged.end(), entry) == merged.end()) {
            merged.push_back(entry);
        }
    }
    keepBestTen(merged);
    return merged;
}

std::vector<ScoreEntry> entriesOf(const std::vector<ScoreEntry>& table, GameMode mode) {
    std::vector<ScoreEntry> entries;
    std::copy_if(table.begin(), table.end(), std::back_inserter(entries),
                 [mode](const ScoreEntry& entry) { return entry.mode == mode; });
    return entries;
}

int entriesCount(const std::vector<ScoreEntry>& table, GameMode mode) {
    return static_cast<int>(std::count_if(table.begin(), table.end(),
                                          [mode](const ScoreEntry& entry) { return entry.mode == mode; }));
}
