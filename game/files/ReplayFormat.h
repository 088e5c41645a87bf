#pragma once

#include "rules/GameMode.h"

#include <lumivex/input/Key.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A recorded game as plain data, and its text file: read, written and
// checked here with no file, window or engine. docs/replays.md describes the
// text.

// A CLASSIC game's replay is written in version 1, which has no mode; a
// SPRINT or ULTRA game's in version 2, which names its mode and SPRINT's
// time. Both are read.
inline constexpr int REPLAY_FORMAT_VERSION = 1;
inline constexpr int REPLAY_FORMAT_MODE_VERSION = 2;
// Limits a reader holds a file to, whoever wrote it.
inline constexpr std::size_t MAX_REPLAY_BYTES = 16 * 1024 * 1024;
inline constexpr std::size_t MAX_REPLAY_LINE_BYTES = 4096;
inline constexpr std::size_t MAX_REPLAY_VERSION_TEXT = 32;
// The writer puts at most this many events on one line and carries the rest
// of a busy pass on to further lines under the same pass number; the longest
// event text, 15 bytes with its space, keeps such a line under the limit.
inline constexpr std::size_t MAX_REPLAY_EVENTS_PER_LINE = 200;
inline constexpr int MIN_REPLAY_START_LEVEL = 1;
inline constexpr int MAX_REPLAY_START_LEVEL = 10;
inline constexpr int MAX_REPLAY_TIMING_MS = 1000;

// One keyboard or focus event of a pass, as the window delivered it.
struct ReplayEvent {
    enum class Kind { KEY_PRESSED, KEY_RELEASED, FOCUS_LOST, FOCUS_GAINED };
    Kind kind = Kind::KEY_PRESSED;
    // The key pressed or released; NO_KEY for the focus events.
    lx::Key key = lx::NO_KEY;

    bool operator==(const ReplayEvent&) const = default;
};

// A pass that had input: its number (1 is the pass that starts the game) and
// its events in the order they came.
struct ReplayPass {
    int pass = 1;
    std::vector<ReplayEvent> events;

    bool operator==(const ReplayPass&) const = default;
};

// How the recorded game ended.
struct ReplayEnd {
    int score = 0;
    int lines = 0;
    int level = 1;
    // Every pass of the game, with input or not, pauses included.
    int passes = 1;
    // A SPRINT game's time at its 40th row, in passes of the clock; -1 when
    // it has none (it ended otherwise, or is of another mode).
    int clockPasses = -1;

    // "score S lines L level V passes P", then " time 1:02.33" when there is
    // a time, as a check prints it and the file's last line ends.
    std::string describe() const;
    bool operator==(const ReplayEnd&) const = default;
};

// A whole game: what it started from, the settings that change play, the
// input of every pass that had some, and its end.
struct Replay {
    // Versions of the programs that recorded it: one word each, at most
    // MAX_REPLAY_VERSION_TEXT printable characters.
    std::string engineVersion;
    std::string gameVersion;
    // The random generator's seed; the pieces follow from it.
    std::uint32_t seed = 0;
    int startLevel = 1;
    // Auto-shift: the delay before a held direction repeats, and the repeat.
    int dasMs = 167;
    int arrMs = 33;
    // The ghost piece's state at the start.
    bool ghost = true;
    GameMode mode = GameMode::CLASSIC;
    // Strictly increasing pass numbers, none beyond end.passes; passes with no
    // events have no entry.
    std::vector<ReplayPass> passes;
    // Its clockPasses is -1 unless the mode is SPRINT.
    ReplayEnd end;

    bool operator==(const Replay&) const = default;
};

// Why a text is not a replay. `line` counts from 1; 0 when the problem is
// the text as a whole.
struct ReplayProblem {
    int line = 0;
    std::string what;

    // "line 12: unknown key 'lefty'", or `what` alone for the whole text.
    std::string describe() const;
};

// Either a replay or the first problem found in the text.
struct ReplayReading {
    std::optional<Replay> replay;
    ReplayProblem problem;
};

// Reads a replay file's text. Anything that breaks a rule of the format or a
// limit above is refused with the line it is on; every quoted piece of the
// text in a problem is cut short and made printable.
ReplayReading parseReplay(std::string_view text);

// The text of a replay, which parseReplay reads back as the same replay when
// the replay keeps the rules written beside its fields. A pass with no
// events writes no line, so it does not come back. A CLASSIC replay is
// written in version 1, any other in version 2.
std::string serialiseReplay(const Replay& replay);
