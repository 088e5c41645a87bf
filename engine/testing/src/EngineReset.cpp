#include <lumivex/testing/EngineReset.h>

#include "core/FreshState.h"
#include "display/DisplayHooks.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/testing/AudioRecorder.h>
#include <lumivex/testing/FrameRecorder.h>
#include <lumivex/world/WorldManager.h>

namespace lx {
namespace {

// Takes the manager so that it is constructed first: its constructor is what
// registers its fresh step.
void freshen(const Manager& /*constructed*/, detail::FreshStep step) { detail::runFreshHook(step); }

} // namespace

void EngineReset::freshEngine() {
    AudioRecorder::attach(nullptr);
    // The game's managers first: their sprite copies share the frames of the
    // sprites that the shut-down below releases.
    if (gameReset != nullptr) {
        gameReset();
    }
    GameManager& game = GameManager::getInstance();
    if (game.isStarted()) {
        game.shutDown();
    }
    freshen(game, detail::FreshStep::GAME);
    freshen(WorldManager::getInstance(), detail::FreshStep::WORLD);
    detail::restartObjectIds();
    freshen(ResourceManager::getInstance(), detail::FreshStep::RESOURCES);
    FrameRecorder::attach(nullptr);
    freshen(DisplayManager::getInstance(), detail::FreshStep::DISPLAY);
    freshen(InputManager::getInstance(), detail::FreshStep::INPUT);
    freshen(LogManager::getInstance(), detail::FreshStep::LOG);
    DataPaths::reset();
    LogManager::getInstance().setLogLevel(DEFAULT_LOG_LEVEL);
}

int EngineReset::exchangeLogLevel(int level) {
    LogManager& log = LogManager::getInstance();
    const int previous = log.getLogLevel();
    log.setLogLevel(level);
    return previous;
}

void EngineReset::freshHeadlessEngine(FrameRecorder& recorder) {
    freshEngine();
    detail::setDisplayHeadless(true);
    FrameRecorder::attach(&recorder);
}

} // namespace lx
