#pragma once

namespace lx::detail {

// True when the audio library has a device to play to. Asked before any
// player or sample buffer of the library is made: without a device each of
// them prints OpenAL errors on standard error when made, played and
// destroyed, and a streamed piece asked to play spins in its feeding thread,
// retrying without pause. So without a device none is made at all.
// The device is opened once, on the first call, and closed again; the answer
// holds for the run. What the system's audio libraries print while they look
// for a device is printed then, once.
bool audioOutputAvailable();

} // namespace lx::detail
