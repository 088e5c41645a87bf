/*
 * Builds a replay in memory as the loop runs. A game start resets the state, delivered events
 * collect in a buffer for the pass under way, and the end of each pass moves that buffer into the
 * replay and advances the count. Finishing flushes the last buffer, adds the end numbers and
 * returns the whole.
 */
#include "replays/ReplayRecorder.h"

#include <lumivex/core/Version.h>
#include <lumivex/input/InputManager.h>

namespace {

ReplayEvent replayEventOf(const lx::InputEvent& event, lx::Key key) {
    switch (event.kind) {
        case lx::InputEvent::Kind::KEY_PRESSED: return {ReplayEvent::Kind::KEY_PRESSED, key};
        case lx::InputEvent::Kind::KEY_RELEASED: return {ReplayEvent::Kind::KEY_RELEASED, key};
        case lx::InputEvent::Kind::FOCUS_LOST: return {ReplayEvent::Kind::FOCUS_LOST, lx::NO_KEY};
        case lx::InputEvent::Kind::FOCUS_GAINED: return {ReplayEvent::Kind::FOCUS_GAINED, lx::NO_KEY};
    }
    return {};
}

} // namespace

void ReplayRecorder::gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings) {
    replay = Replay{};
    replay.engineVersion = lx::ENGINE_VERSION;
    replay.gameVersion = TUMBRA_VERSION;
    replay.seed = seed;
    replay.startLevel = startLevel;
    replay.dasMs = settings.dasMs;
    replay.arrMs = settings.arrMs;
    replay.ghost = settings.ghost;
    replay.mode = settings.mode;
    playerKeys = settings.bindings;
    recording = true;
    pass = 1;
    startsNextPass = inputTaken;
    passEvents.clear();
    // The game follows the soft-drop key's state, not its presses: one held
    // since before the start is pressed as the game starts.
    if (lx::InputManager::getInstance().isKeyDown(playerKeys.keyOf(Action::SOFT_DROP))) {
        passEvents.push_back({ReplayEvent::Kind::KEY_PRESSED, Bindings().keyOf(Action::SOFT_DROP)});
    }
}

// The player's bindings are asked first because a key may be one action's default and another's
// choice: with E bound to move left, E is written as the left arrow. Only a key the player has not
// bound is then dropped if it is a default.
lx::Key ReplayRecorder::writtenKey(lx::Key key) const {
    const Bindings defaults;
    if (const std::optional<Action> action = playerKeys.actionOf(key)) {
        return defaults.keyOf(*action);
    }
    return defaults.actionOf(key) ? lx::NO_KEY : key;
}

void ReplayRecorder::inputDelivered(const lx::InputEvent& event) {
    if (!recording) {
        return;
    }
    const bool isKey =
        event.kind == lx::InputEvent::Kind::KEY_PRESSED || event.kind == lx::InputEvent::Kind::KEY_RELEASED;
    const lx::Key key = isKey ? writtenKey(event.key) : lx::NO_KEY;
    // A key the engine has no name for moves nothing, and no file could name it.
    if (isKey && key == lx::NO_KEY) {
        return;
    }
    passEvents.push_back(replayEventOf(event, key));
}

void ReplayRecorder::passEnded() {
    // Cleared even when nothing is being recorded, since gameStarts reads it to tell whether this
    // pass's input is already past.
    inputTaken = false;
    if (!recording) {
        return;
    }
    // The pass in which such a game was started is not counted, so the count stays 1 for the next
    // one.
    if (startsNextPass) {
        startsNextPass = false;
        return;
    }
    keepPassEvents();
    ++pass;
}

void ReplayRecorder::keepPassEvents() {
    // Passes without events leave no entry, so each entry carries its own pass number.
    if (!passEvents.empty()) {
        replay.passes.push_back(ReplayPass{pass, std::move(passEvents)});
        passEvents.clear();
    }
}

void ReplayRecorder::leaveWithEscape() {
    if (recording) {
        passEvents.push_back({ReplayEvent::Kind::KEY_PRESSED, lx::ESCAPE});
    }
}

Replay ReplayRecorder::finish(const FinishedGame& game) {
    // The last pass may not have reached passEnded, so its events are stored here before recording
    // stops.
    keepPassEvents();
    replay.end = ReplayEnd{game.numbers.score, game.numbers.lines, game.numbers.level, game.passes};
    replay.end.clockPasses = game.numbers.sprintTime();
    recording = false;
    return replay;
}
