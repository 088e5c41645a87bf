// Feeds arbitrary bytes to the score table reader, then checks what it read:
// at most ten entries, best first, and a table that reads back as written.

#include "files/ScoreTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScoreTable parsed = parseScoreTable(text);
    if (!parsed.problem.empty()) {
        if (!parsed.entries.empty()) {
            std::abort();
        }
        return 0;
    }
    if (parsed.entries.size() > SCORE_TABLE_SIZE) {
        std::abort();
    }
    for (std::size_t i = 1; i < parsed.entries.size(); ++i) {
        if (ranksBefore(parsed.entries[i], parsed.entries[i - 1])) {
            std::abort();
        }
    }
    const ParsedScoreTable again = parseScoreTable(serialiseScoreTable(parsed.entries));
    if (!again.problem.empty() || again.entries != parsed.entries) {
        std::abort();
    }
    return 0;
}
