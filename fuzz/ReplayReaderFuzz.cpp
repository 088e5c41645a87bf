// Feeds arbitrary bytes to the replay reader: a crash, a sanitizer report, a
// replay that breaks the format's rules (a time only in SPRINT, a CLASSIC
// game written in version 1 with no mode line) or does not survive being
// written and read again, or a problem message unfit for a terminal is a find.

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
    if (replay.end.clockPasses < -1 || (replay.end.clockPasses >= 0 && replay.mode != GameMode::SPRINT)) {
        std::abort();
    }
    // A CLASSIC game is written as before there were modes.
    const std::string text = serialiseReplay(replay);
    const bool classic = replay.mode == GameMode::CLASSIC;
    if (!text.starts_with(classic ? "tumbra-replay 1\n" : "tumbra-replay 2\n") ||
        (text.find("\nmode ") == std::string::npos) != classic) {
        std::abort();
    }
    const ReplayReading again = parseReplay(text);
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
