/*
 * Puts a recorded game in place of the keyboard and picks which recording that is. While a Demo is
 * the input source, nextInput hands on the ReplayPlayer's events, and windowInput takes from the
 * real keyboard only the fact that a key was pressed. That press, or enough passes counted after
 * the player's end, makes isOver true. The stopped flag lets either stop or the destructor give
 * the input back, not both.
 */
#include "replays/Demo.h"

#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/ScoreStore.h"
#include "rules/GameEvents.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

namespace {

const lx::LogManager& log() { return lx::LogManager::getInstance(); }

// The replay in `path`, or nothing (said in the log) when it cannot be read
// as one.
std::optional<Replay> readReplayFile(const std::string& path) {
    // A missing file is an ordinary case and goes unlogged; other read failures are logged. Both
    // answer nothing.
    const PlayerFiles::ReadResult read = PlayerFiles::readBounded(path, MAX_REPLAY_BYTES);
    if (read.status != PlayerFiles::ReadResult::Status::READ) {
        if (read.status != PlayerFiles::ReadResult::Status::MISSING) {
            log().writeLog("findDemoReplay(): Cannot read '%s': %s", path.c_str(), read.problem.c_str());
        }
        return std::nullopt;
    }
    ReplayReading reading = parseReplay(read.bytes);
    if (!reading.replay) {
        log().writeLog("findDemoReplay(): '%s' is not a replay: %s", path.c_str(),
                       reading.problem.describe().c_str());
    }
    return std::move(reading.replay);
}

} // namespace

Demo::Demo(Replay replay) : player(std::move(replay), ReplayPlayer::Purpose::DEMO) {
    lx::InputManager::getInstance().setInputSource(this);
    log().writeLog("Demo::Demo(): Showing a recorded game of %d passes", player.getReplay().end.passes);
}

Demo::~Demo() {
    if (!stopped) {
        giveBack();
    }
}

bool Demo::isOver() const { return keyPressed || passesSinceEnd >= END_IN_VIEW_PASSES; }

void Demo::stop() {
    if (stopped) {
        return;
    }
    // Sets stopped too, so the destructor does not clear the input source again and take it from
    // whoever was set since.
    giveBack();
    lx::InputManager& input = lx::InputManager::getInstance();
    for (int key = 0; key < lx::KEY_COUNT; ++key) {
        if (input.isKeyDown(static_cast<lx::Key>(key))) {
            lx::InputManager::deliver(lx::EventKeyboard(static_cast<lx::Key>(key), lx::KEY_RELEASED));
        }
    }
    // A GameTally still following the game drops its handler on this event, and that handler
    // points into this demo's player.
    const EventEnd end;
    lx::WorldManager::getInstance().sendEvent(&end);
    log().writeLog("Demo::stop(): The demo has ended");
}

void Demo::giveBack() {
    stopped = true;
    lx::InputManager::getInstance().setInputSource(nullptr);
}

void Demo::passStarts() {
    // Asked before the player moves on, so the pass that finds the end is not counted: the next
    // one makes 1, and the demo is over at 90.
    if (player.hasEnded()) {
        ++passesSinceEnd;
    }
    player.passStarts();
}

std::optional<lx::InputEvent> Demo::nextInput() {
    if (keyPressed) {
        return std::nullopt;
    }
    return player.nextInput();
}

void Demo::windowInput(const lx::InputEvent& event) {
    if (event.kind == lx::InputEvent::Kind::KEY_PRESSED) {
        keyPressed = true;
    }
}

std::optional<Replay> findDemoReplay(const ScoreStore* scores, const std::string& replayFolder) {
    if (scores != nullptr && !scores->entries().empty() && !replayFolder.empty()) {
        const ScoreEntry& best = scores->entries().front();
        const std::string path = replayFolder + "/" + ReplayStore::fileName(best.ended, best.score);
        if (std::optional<Replay> replay = readReplayFile(path)) {
            return replay;
        }
    }
    return readReplayFile(lx::DataPaths::resolve(SHIPPED_DEMO_REPLAY));
}
