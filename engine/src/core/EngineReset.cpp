/*
 * Takes the engine's singletons back to their starting state so that another run can begin in the
 * same process. It shuts down a running game first, then clears each manager's fields directly,
 * since a shut-down alone leaves values behind. Objects go before sprites, and the headless
 * variant sets its display fields only after the full reset.
 */
#include <lumivex/core/EngineReset.h>

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/TimeSource.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/AudioRecorder.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/WorldManager.h>

namespace lx {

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
    // Has to follow shutDown(), which sets gameOver to true.
    game.gameOver = false;
    game.stepCount = 0;
    game.timeSource = &systemTimeSource();
    game.setStarted(false);

    WorldManager& world = WorldManager::getInstance();
    // The walk uses a copy, so it does not depend on world.updates staying unchanged while objects
    // are deleted.
    const ObjectList remaining = world.updates;
    for (ObjectList::Iterator it(&remaining); !it.isDone(); it.next()) {
        delete it.currentObject();
    }
    world.updates.clear();
    world.deletions.clear();
    world.setStarted(false);
    // Reset once the old objects are gone, so new ids starting at 0 cannot clash with theirs.
    Object::nextId = 0;

    ResourceManager& resources = ResourceManager::getInstance();
    for (auto& sprite : resources.sprites) {
        sprite.reset();
    }
    resources.spriteCount = 0;
    // The counts bound these loops, so they are zeroed only after everything has been stopped.
    for (int i = 0; i < resources.musicCount; ++i) {
        resources.music[static_cast<std::size_t>(i)].stop();
    }
    for (int i = 0; i < resources.soundCount; ++i) {
        resources.sounds[static_cast<std::size_t>(i)].stop();
    }
    resources.soundCount = 0;
    resources.musicCount = 0;
    resources.setStarted(false);

    DisplayManager& display = DisplayManager::getInstance();
    display.closeWindow();
    display.recorder = nullptr;
    display.headless = false;
    display.lastColor = COLOR_NONE;
    display.drawMode = DrawMode::BATCHED;
    display.windowTitle = WINDOW_TITLE;
    display.setStarted(false);

    InputManager::getInstance().shutDownQuietly();

    LogManager& log = LogManager::getInstance();
    log.closeFile();
    log.setStarted(false);
    log.complained = false;
    log.logLevel = DEFAULT_LOG_LEVEL;

    DataPaths::reset();
}

// Returns the old level so that the caller can put it back with a second call.
int EngineReset::exchangeLogLevel(int level) {
    LogManager& log = LogManager::getInstance();
    const int previous = log.logLevel;
    log.logLevel = level;
    return previous;
}

void EngineReset::freshHeadlessEngine(FrameRecorder& recorder) {
    // Must come first, as it clears both the headless flag and the recorder set below.
    freshEngine();
    DisplayManager& display = DisplayManager::getInstance();
    display.headless = true;
    display.setRecorder(&recorder);
}

} // namespace lx
