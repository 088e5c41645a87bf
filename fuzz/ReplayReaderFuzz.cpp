// Feeds arbitrary bytes to the replay reader: a crash, a sanitizer report, a
// replay that breaks the format's rules or does not survive being written
// and read again, or a problem message unfit for a terminal is a find.

#include "files/ReplayFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// What every replay the reader accepts must satisfy.
void checkReplay(const Replay& replay) {
    int previous = 0;
    for (const ReplayPass& pass : replay.passes) {
        if (pass.pass <= previous || pass.events.empty()) {
            std::abort();
        }
        previous = pass.pass;
    }
    if (previous > replay.end.passes || replay.end.passes < 1) {
        std::abort();
    }
    const ReplayReading again = parseReplay(serialiseReplay(replay));
    if (!again.replay || !(*again.replay == replay)) {
        std::abort();
    }
}

// A problem is one short line of printable text.
void checkProblem(const ReplayProblem& problem) {
    const std::string message = problem.describe();
    if (problem.what.empty() || message.size() > 300 || problem.line < 0) {
        std::abort();
    }
    for (const char c : message) {
        if (c < ' ' || c > '~') {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ReplayReading reading = parseReplay(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reading.replay) {
        checkReplay(*reading.replay);
    } else {
        checkProblem(reading.problem);
    }
    return 0;
}
