#include "files/ScoreTable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

constexpr std::size_t FIELD_COUNT = 6;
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

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() <= FIELD_COUNT) {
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
    // Its place among the tab-separated fields.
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

// Reads one entry line into `entry`; answers what is wrong with it, or "".
std::string readEntry(std::string_view line, std::size_t lineNumber, ScoreEntry& entry) {
    const std::vector<std::string_view> fields = splitTabs(line);
    if (fields.size() != FIELD_COUNT) {
        return lineProblem(lineNumber, fields.size() > FIELD_COUNT
                                           ? "more than 6 tab-separated fields"
                                           : std::to_string(fields.size()) + " tab-separated fields, not 6");
    }
    for (const NumberField& field : NUMBER_FIELDS) {
        const std::int64_t value = numberIn(fields[field.place], field.low, field.high);
        if (value < 0) {
            return lineProblem(lineNumber, std::string(field.name) + " is not a whole number from " +
                                               std::to_string(field.low) + " to " +
                                               std::to_string(field.high));
        }
        entry.*field.member = static_cast<int>(value);
    }
    if (!isUtcTime(fields[ENDED_PLACE])) {
        return lineProblem(lineNumber, "ended is not a UTC time such as 2026-12-15T22:19:42Z");
    }
    entry.ended = std::string(fields[ENDED_PLACE]);
    return {};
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

void keepBestTen(std::vector<ScoreEntry>& table) {
    std::stable_sort(table.begin(), table.end(), ranksBefore);
    if (table.size() > SCORE_TABLE_SIZE) {
        table.resize(SCORE_TABLE_SIZE);
    }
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
    if (withoutLineEnd(text, 0, next) != SCORE_TABLE_HEADER) {
        parsed.problem = std::string("the first line is not '") + SCORE_TABLE_HEADER + "'";
        return parsed;
    }
    for (std::size_t lineNumber = 2; next < text.size(); ++lineNumber) {
        const std::string_view line = withoutLineEnd(text, next, next);
        if (line.empty()) {
            continue;
        }
        ScoreEntry entry;
        if (std::string problem = readEntry(line, lineNumber, entry); !problem.empty()) {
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
        for (const int number : {entry.score, entry.lines, entry.level, entry.startLevel}) {
            text.append(std::to_string(number)).append("\t");
        }
        text.append(entry.ended).append("\t").append(std::to_string(entry.seconds)).append("\n");
    }
    return text;
}

bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    return a.ended < b.ended;
}

int rankOf(const std::vector<ScoreEntry>& table, const ScoreEntry& game) {
    const auto found = std::find(table.begin(), table.end(), game);
    return found == table.end() ? 0 : static_cast<int>(found - table.begin()) + 1;
}

int insertScore(std::vector<ScoreEntry>& table, const ScoreEntry& game) {
    if (game.score <= 0) {
        return 0;
    }
    // After every entry it does not rank before: a tie goes below the older game.
    const auto place = std::upper_bound(table.begin(), table.end(), game, ranksBefore);
    const auto rank = static_cast<std::size_t>(place - table.begin()) + 1;
    if (rank > SCORE_TABLE_SIZE) {
        return 0;
    }
    table.insert(place, game);
    if (table.size() > SCORE_TABLE_SIZE) {
        table.resize(SCORE_TABLE_SIZE);
    }
    return static_cast<int>(rank);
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
