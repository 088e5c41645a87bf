#pragma once

#include <optional>
#include <string>
#include <string_view>

// The clock of the timed modes counts passes of the loop, never wall-clock
// time, so that a replay of a game shows the same time to the hundredth. A
// pass counts as a thirtieth of a second (the loop's 33 ms, rounded to what
// it stands for), so that 3,600 passes read exactly two minutes. Passes in
// pause are not counted: whoever runs the game simply does not add them.
inline constexpr int CLOCK_PASSES_PER_SECOND = 30;
inline constexpr int CLOCK_PASSES_PER_MINUTE = 60 * CLOCK_PASSES_PER_SECOND;

// The clock as "M:SS.hh": minutes (as many digits as needed), seconds and
// hundredths, the hundredths cut rather than rounded, so that the clock never
// shows a time before it is reached. Negative counts read "0:00.00".
std::string clockText(int passes);

// The passes a clock text stands for: clockText read back. The hundredths
// were cut, so the count is the first one the clock shows that time at,
// ceil(hundredths * 3 / 10), which is the count the text was made from.
// Strict, for files: exactly "M:SS.hh" (minutes without a leading zero,
// seconds 00 to 59), of a count from 0 to INT_MAX, and only a time the clock
// shows ("0:00.01" is never shown: the clock goes from 0:00.00 to 0:00.03);
// anything else answers nothing.
std::optional<int> clockPassesOf(std::string_view text);

// Rates over the passes played, 0 before the first pass.
double piecesPerSecond(int pieces, int passes);
double rowsPerMinute(int rows, int passes);
double scorePerMinute(int score, int passes);
