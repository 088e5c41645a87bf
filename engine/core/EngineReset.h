#pragma once

namespace lx {

// A seam for tests: brings every engine manager back to the state of a fresh
// process (no objects, ids from 0, no sprites, no sounds or music counted,
// log closed, loop counters at zero), without a window.
class EngineReset {
public:
    static void freshEngine();
};

} // namespace lx
