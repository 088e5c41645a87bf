#pragma once

namespace lx::detail {

// SIGTERM (a desktop's logout) and SIGINT (Ctrl-C) ask the loop to end as a
// window close does, so the game still shuts down in order. The handlers only
// note the signal; the loop reads the note once a pass. A second signal,
// SIGTERM or SIGINT, ends the process at once as if nobody watched.
void watchStopSignals();
// Puts back the handlers that were there before, and forgets the note.
void unwatchStopSignals();
// The signal received since watching began, or 0.
int stopSignalReceived();

} // namespace lx::detail
