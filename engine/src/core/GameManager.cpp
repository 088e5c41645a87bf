#include <lumivex/core/GameManager.h>

#include "core/FreshState.h"
#include "core/StopSignals.h"
#include "display/DisplayHooks.h"
#include "display/GraphicsDrivers.h"
#include "display/SfmlErrorLog.h"
#include "input/InputRouting.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/Clock.h>
#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/TimeSource.h>
#include <lumivex/core/Version.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

namespace lx {

GameManager::GameManager() : timeSource(&systemTimeSource()) {
    setType("GameManager");
    detail::setFreshHook(detail::FreshStep::GAME, [] {
        GameManager& game = getInstance();
        game.gameOver = false;
        game.stepCount = 0;
        game.timeSource = &systemTimeSource();
        game.paced = true;
        game.drawing = true;
        game.still = false;
        game.setStarted(false);
    });
}

GameManager& GameManager::getInstance() {
    static GameManager instance;
    return instance;
}

void GameManager::setTimeSource(TimeSource* source) {
    timeSource = source != nullptr ? source : &systemTimeSource();
}

int GameManager::startUp() {
    if (isStarted()) {
        return -1;
    }
    detail::routeSfmlErrorsToLog();
    setStarted(true);
    // The log's place depends on where the game's files were found. A log
    // that cannot be made says why on standard error; the game goes on.
    DataPaths::choose();
    LogManager& log = LogManager::getInstance();
    log.startUp();
    logDataRoot();
    DisplayManager& display = DisplayManager::getInstance();
    // A run that draws nothing tries no window and loads no font.
    if (drawing) {
        display.startUp();
    }
    // A test draws into an observer instead, with no window at all.
    if (!display.hasWindow() && drawing && !detail::isWindowOptional()) {
        return abandonStartUp("no window could be opened", StartStage::DISPLAY);
    }
    detail::keepGraphicsDriversLoaded();
    // Without a window (a headless test) the input manager has nothing to
    // read, which is no reason to stop.
    InputManager::getInstance().startUp();
    WorldManager& world = WorldManager::getInstance();
    world.startUp();
    if (!world.isStarted()) {
        return abandonStartUp("the world manager did not start", StartStage::INPUT);
    }
    ResourceManager& resources = ResourceManager::getInstance();
    resources.startUp();
    if (!resources.isStarted()) {
        return abandonStartUp("the resource manager did not start", StartStage::WORLD);
    }
    gameOver = false;
    stepCount = 0;
    timeSource->beginTimerResolution();
    detail::watchStopSignals();
    log.writeLog("GameManager::startUp(): Lumivex version %s", ENGINE_VERSION);
    return 0;
}

int GameManager::startUpWithoutWindow() {
    if (isStarted()) {
        return -1;
    }
    drawing = false;
    detail::setDisplayHeadless(true);
    return startUp();
}

int GameManager::abandonStartUp(const char* reason, StartStage reached) {
    // What was started, in reverse order, and the log last, its last line
    // the reason.
    if (reached >= StartStage::WORLD) {
        WorldManager::getInstance().shutDown();
    }
    if (reached >= StartStage::INPUT) {
        InputManager::getInstance().shutDown();
    }
    DisplayManager::getInstance().shutDown();
    detail::restoreSfmlErrors();
    LogManager& log = LogManager::getInstance();
    log.writeLog("GameManager::startUp(): Cannot start: %s.", reason);
    log.shutDown();
    gameOver = true;
    setStarted(false);
    return -1;
}

void GameManager::shutDown() {
    if (!isStarted()) {
        return;
    }
    LogManager::getInstance().writeLog("GameManager::shutDown()");
    // The world first: the objects it deletes may still read the sprites
    // that the resource manager is about to free.
    WorldManager::getInstance().shutDown();
    ResourceManager::getInstance().shutDown();
    InputManager::getInstance().shutDown();
    DisplayManager::getInstance().shutDown();
    detail::restoreSfmlErrors();
    LogManager::getInstance().shutDown();
    gameOver = true;
    timeSource->endTimerResolution();
    detail::unwatchStopSignals();
    setStarted(false);
}

void GameManager::logDataRoot() const {
    const DataPaths::Root& root = DataPaths::root();
    LogManager::getInstance().writeLog("GameManager::startUp(): Data root '%s' (%s)", root.folder.c_str(),
                                       DataPaths::kindName(root.kind));
}

void GameManager::endOnStopSignal() {
    const int signalNumber = detail::stopSignalReceived();
    if (signalNumber != 0 && !gameOver) {
        LogManager::getInstance().writeLog("GameManager::run(): Signal %d received, ending the game loop.",
                                           signalNumber);
        gameOver = true;
    }
}

void GameManager::runPass() {
    InputManager::getInstance().pollInput();
    // A stop signal ends the loop after this pass, as a window close does.
    endOnStopSignal();
    WorldManager& world = WorldManager::getInstance();
    if (!still) {
        world.update();
    }
    if (drawing) {
        world.draw();
        DisplayManager::getInstance().swapBuffers();
    }
    if (!still) {
        sendStepEvent();
    }
    // Whatever a full world refused during the pass never joined it: the
    // engine, not its maker, deletes it.
    world.deleteRefused();
    detail::settleAudioOutput();
    detail::passEnded();
}

int GameManager::runPasses(int count) {
    int passes = 0;
    while (passes < count && !gameOver) {
        runPass();
        ++stepCount;
        ++passes;
    }
    return passes;
}

void GameManager::sendStepEvent() const {
    const EventStep step(stepCount);
    // The world hands it to a copy of its list, so that objects created by
    // step handlers wait for the next pass.
    WorldManager::getInstance().sendEvent(&step);
}

void GameManager::run() {
    const LogManager& log = LogManager::getInstance();
    Clock clock(*timeSource);
    // How much longer the last sleep took than asked for; carried over so the
    // next pass sleeps that much less.
    std::int64_t adjustmentMs = 0;
    while (!gameOver) {
        clock.restart();
        runPass();
        const std::int64_t loopMs = clock.peek() / 1000;
        const std::int64_t sleepMs = paced ? frameTime - loopMs - adjustmentMs : 0;
        if (sleepMs > 0) {
            timeSource->sleepMilliseconds(sleepMs);
            adjustmentMs = clock.peek() / 1000 - sleepMs - loopMs;
            logPassTiming(clock.peek() / 1000, loopMs, sleepMs, adjustmentMs);
        } else if (loopMs < frameTime) {
            // Only the carried oversleep stopped this sleep, and skipping it
            // has paid that back. Kept, an oversleep of a whole frame or more
            // (a stalled machine) would stop every later sleep for good.
            adjustmentMs = 0;
        }
        ++stepCount;
        log.writeLog(3, "GameManager::run(): Time taken for loop %d = %lld ms\n\n", stepCount,
                     static_cast<long long>(clock.peek() / 1000));
    }
    log.writeLog(3, "GameManager::run(): Exiting game loop after %d steps.", stepCount);
    stepCount = 0;
}

void GameManager::logPassTiming(std::int64_t takenMs, std::int64_t loopMs, std::int64_t sleepMs,
                                std::int64_t adjustmentMs) const {
    LogManager::getInstance().writeLog(
        3,
        "GameManager::run(): Step %d: [time taken = %lld] - [loop time = %lld ms] + "
        "[sleep time = %lld ms] = [extra time = %lld ms]",
        stepCount, static_cast<long long>(takenMs), static_cast<long long>(loopMs),
        static_cast<long long>(sleepMs), static_cast<long long>(adjustmentMs));
}

} // namespace lx
