#pragma once

namespace lx {

// A seam for tests: brings every engine manager back to the state of a fresh
// process (no objects, ids from 0, no sprites, no sounds or music counted,
// log closed, loop counters at zero), without a window.
class EngineReset {
public:
    static void freshEngine();
    // Sets the log level (so that a test can read level-3 tracing lines) and
    // answers the one it replaced.
    static int exchangeLogLevel(int level);
};

} // namespace lx
