#pragma once

namespace lx::detail {

// True when the audio library has a device to play to. Asked before any
// player or sample buffer of the library is made: without a device each of
// them prints OpenAL errors on standard error when made, played and
// destroyed. So without a device none is made at all.
// The device is opened once, on the first call, and closed again; the answer
// holds for the run. The system's audio libraries look for a device then
// without a word on standard error: ALSA's complaints go to the log (at the
// tracing level), and OpenAL Soft is told to keep quiet unless the user's
// ALSOFT_LOGLEVEL says otherwise.
bool audioOutputAvailable();

// Stops the audio library's mixing while nothing is to be heard, and starts
// it again: the device's mixer otherwise runs all along, mixing silence.
// What was playing stays where it was while the output is held. Does
// nothing where the library cannot hold its output, or before any sound or
// music has been made, or when the output already is as asked.
void holdAudioOutput(bool hold);

// Called once a pass by the loop: after a second in which nothing played
// (a paused game, the end of a game), the output is held until the next
// sound or piece of music starts.
void settleAudioOutput();

} // namespace lx::detail
