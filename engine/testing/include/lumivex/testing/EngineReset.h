#pragma once

namespace lx {

class FrameRecorder;

// A seam for tests: brings every engine manager back to the state of a fresh
// process (no objects, ids from 0, no sprites, no sounds or music counted,
// log closed, loop counters at zero, no recorder), without a window. Each
// manager's own code does its part, through steps it registers in the
// engine's private headers, so the public classes carry no friend for it.
class EngineReset {
public:
    static void freshEngine();
    // Sets the log level (so that a test can read level-3 tracing lines) and
    // answers the one it replaced.
    static int exchangeLogLevel(int level);

    // A fresh engine whose display never opens a window, whatever DISPLAY
    // says: `recorder` stands in for it, and input comes only from what the
    // caller delivers.
    static void freshHeadlessEngine(FrameRecorder& recorder);

    // Run first by freshEngine, before the engine shuts down and its sprites
    // are released, so that a game can reset managers of its own
    // that share the engine's sprites. Null removes it.
    static void setGameReset(void (*reset)()) { gameReset = reset; }

private:
    static inline void (*gameReset)() = nullptr;
};

} // namespace lx
