#pragma once

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/Manager.h>

#include <cstdint>

namespace lx {

class TimeSource;

// Owns the game loop and the start and stop order of every engine manager.
class GameManager : public Manager {
public:
    static GameManager& getInstance();

    // Chooses the data root (DataPaths), then starts the log, display,
    // input, world and resource managers, in that order. -1 when already
    // started, and -1 when no window can be opened or a manager the game
    // needs does not start: then what had started is shut down again in
    // order, the reason is the last line of the log, and nothing is left
    // running. A log that cannot be written or a missing font is no reason
    // to fail (DisplayManager::hasFont says the latter). From here until
    // shutDown, a first SIGTERM or SIGINT ends the loop after the pass that
    // sees it, as a window close does; a second one ends the process at once.
    int startUp() override;
    // The same for a game that draws nothing (one checking a recorded game,
    // say): no window is tried and no font loaded, whatever the display,
    // and passes skip the drawing and the showing of frames. Input then
    // comes from an input source (InputManager::setInputSource) or from the
    // game itself.
    int startUpWithoutWindow();
    // Stops them in reverse order, sets the game-over flag and gives the
    // signals back to their earlier handlers. Nothing to do when not started.
    void shutDown() override;

    // Runs passes until the game-over flag is set; each pass is followed by a
    // sleep for the rest of the frame time, less the last oversleep, unless
    // the loop is unpaced.
    void run();

    // Paced (the default), run() keeps one pass per frame time; unpaced, it
    // runs the passes back to back, as fast as the machine allows, which
    // changes nothing of what they do.
    void setPaced(bool isPaced) { paced = isPaced; }
    bool isPaced() const { return paced; }
    // False after startUpWithoutWindow.
    bool isDrawing() const { return drawing; }

    // Still, passes take input and draw, but the world neither moves nor
    // gets step events: the picture holds, as for a recorded game that has
    // ended. Set during a pass's input, it holds that pass already.
    void setWorldStill(bool isStill) { still = isStill; }
    bool isWorldStill() const { return still; }

    // One pass of the loop without any timing: input, world update, draw,
    // swap and one step event to a copy of the object list. The step count
    // is not advanced; run() does that.
    void runPass();

    // Up to `count` passes as run() makes them, counted but not timed;
    // stops after a pass that set the game-over flag. Answers the passes run.
    int runPasses(int count);

    void setGameOver(bool isGameOver = true) { gameOver = isGameOver; }
    bool isGameOver() const { return gameOver; }
    int getStepCount() const { return stepCount; }
    int getFrameTime() const { return frameTime; }

    // The clock and sleep used by run(); tests install a fake. Null restores
    // the system one.
    void setTimeSource(TimeSource* source);

private:
    GameManager();
    void sendStepEvent() const;
    // The last manager a failed start-up started.
    enum class StartStage { DISPLAY, INPUT, WORLD };
    int abandonStartUp(const char* reason, StartStage reached);
    void logDataRoot() const;
    void endOnStopSignal();
    void logPassTiming(std::int64_t takenMs, std::int64_t loopMs, std::int64_t sleepMs,
                       std::int64_t adjustmentMs) const;

    bool gameOver = false;
    int stepCount = 0;
    int frameTime = 33;
    bool paced = true;
    bool drawing = true;
    bool still = false;
    TimeSource* timeSource;
};

} // namespace lx

#ifdef LUMIVEX_PACKAGE_DATA_DIR
// A game built against the installed package is told by the package's
// configuration where the engine's data (its default font) really is, even
// when the install moved it with --prefix; every game includes this header.
namespace lx::detail {
inline const bool packageDataFolderSet = (DataPaths::setPackageDataFolder(LUMIVEX_PACKAGE_DATA_DIR), true);
} // namespace lx::detail
#endif
