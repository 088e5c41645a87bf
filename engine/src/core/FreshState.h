#pragma once

namespace lx::detail {

// The way back to the state of a fresh process (no objects, nothing loaded,
// no window, log closed), for the engine reset of the testing library. Each
// manager registers its own step from its constructor, whose code may touch
// the manager's private state, so that the public headers need no friend for
// it; a manager never constructed is fresh already and has registered none.
// The steps are quiet: they write no log line.
enum class FreshStep { GAME, WORLD, RESOURCES, DISPLAY, INPUT, LOG, COUNT };
using FreshHook = void (*)();

void setFreshHook(FreshStep step, FreshHook hook);
// Runs the step its manager registered, if any.
void runFreshHook(FreshStep step);

// The next object made gets id 0 again.
void restartObjectIds();

} // namespace lx::detail
