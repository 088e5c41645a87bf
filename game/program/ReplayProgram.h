#pragma once

#include <cstdio>
#include <string>

// Plays the replay in `file` in the window until Escape (or Enter at its
// end), or, `verifying`, plays it without a window as fast as it goes and
// writes its end on `out` as "score S lines L level V passes P". Answers the
// exit status: 0 when played (verifying: the end matches the recorded one),
// 1 when verifying finds another end or the window cannot open, 2 when the
// file is not a replay (one line on `err` names the file and the problem).
int runReplay(const std::string& file, bool verifying, std::FILE* out, std::FILE* err);
