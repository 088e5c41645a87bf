// Feeds arbitrary bytes to the score table reader, then checks what it read:
// at most ten entries of each mode, grouped by mode and best first, a time on
// every SPRINT entry and on no other, and a table that reads back as written.

#include "files/ScoreTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// What every table the reader accepts must satisfy.
void checkTable(const ParsedScoreTable& parsed) {
    const std::vector<ScoreEntry>& entries = parsed.entries;
    if (parsed.version < 0 || parsed.version > 2 || (parsed.version == 0 && !entries.empty())) {
        std::abort();
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (ranksBefore(entries[i], entries[i - 1])) {
            std::abort();
        }
    }
    for (const GameMode mode : {GameMode::CLASSIC, GameMode::SPRINT, GameMode::ULTRA}) {
        if (entriesCount(entries, mode) > static_cast<int>(SCORE_TABLE_SIZE)) {
            std::abort();
        }
    }
    for (const ScoreEntry& entry : entries) {
        const bool sprint = entry.mode == GameMode::SPRINT;
        if (sprint != (entry.clockPasses >= 0) || (parsed.version == 1 && entry.mode != GameMode::CLASSIC) ||
            entry.score < (sprint ? 0 : 1)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScoreTable parsed = parseScoreTable(text);
    if (!parsed.problem.empty()) {
        if (!parsed.entries.empty()) {
            std::abort();
        }
        return 0;
    }
    checkTable(parsed);
    const ParsedScoreTable again = parseScoreTable(serialiseScoreTable(parsed.entries));
    if (!again.problem.empty() || again.version != 2 || again.entries != parsed.entries) {
        std::abort();
    }
    return 0;
}
