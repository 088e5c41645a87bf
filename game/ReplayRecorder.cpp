/*
 * Turns the input manager's callbacks into a Replay. gameStarts resets the replay and makes a
 * tally; inputDelivered gathers the current pass's events, passEnded keeps them under the pass
 * number, and the tally's callback leads to gameEnds, which completes the replay and hands it to
 * onFinished. While `recording` is false, input is dropped and passes are not counted.
 */
#include "ReplayRecorder.h"

#include "GameTally.h"

#include <lumivex/core/Version.h>

namespace {

ReplayEvent replayEventOf(const lx::InputEvent& event) {
    switch (event.kind) {
        case lx::InputEvent::Kind::KEY_PRESSED: return {ReplayEvent::Kind::KEY_PRESSED, event.key};
        case lx::InputEvent::Kind::KEY_RELEASED: return {ReplayEvent::Kind::KEY_RELEASED, event.key};
        case lx::InputEvent::Kind::FOCUS_LOST: return {ReplayEvent::Kind::FOCUS_LOST, lx::NO_KEY};
        case lx::InputEvent::Kind::FOCUS_GAINED: return {ReplayEvent::Kind::FOCUS_GAINED, lx::NO_KEY};
    }
    return {};
}

} // namespace

ReplayRecorder::ReplayRecorder(Finished finished) : onFinished(std::move(finished)) {}

void ReplayRecorder::gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings) {
    replay = Replay{};
    replay.engineVersion = lx::ENGINE_VERSION;
    replay.gameVersion = TUMBRA_VERSION;
    replay.seed = seed;
    replay.startLevel = startLevel;
    replay.dasMs = settings.dasMs;
    replay.arrMs = settings.arrMs;
    replay.ghost = settings.ghost;
    recording = true;
    pass = 1;
    passEvents.clear();
    new GameTally(startLevel, [this](const ReplayEnd& numbers) { gameEnds(numbers); });
}

void ReplayRecorder::inputDelivered(const lx::InputEvent& event) {
    const bool isKey =
        event.kind == lx::InputEvent::Kind::KEY_PRESSED || event.kind == lx::InputEvent::Kind::KEY_RELEASED;
    // A key the engine has no name for moves nothing, and no file could name it.
    if (!recording || (isKey && event.key == lx::NO_KEY)) {
        return;
    }
    passEvents.push_back(replayEventOf(event));
}

void ReplayRecorder::passEnded() {
    if (!recording) {
        return;
    }
    keepPassEvents();
    ++pass;
}

void ReplayRecorder::keepPassEvents() {
    // A pass without events gets no entry, so the kept numbers may go 1, 4, 9 while `pass` counts
    // them all.
    if (!passEvents.empty()) {
        replay.passes.push_back(ReplayPass{pass, std::move(passEvents)});
        // A moved-from vector holds nothing certain, so it is emptied before reuse.
        passEvents.clear();
    }
}

void ReplayRecorder::gameEnds(const ReplayEnd& numbers) {
    if (!recording) {
        return;
    }
    keepPassEvents();
    replay.end = numbers;
    // Set after the copy above, which would overwrite it. The pass under way counts: two passEnded
    // calls before the end give 3.
    replay.end.passes = pass;
    // Cleared before the callback, which then finds isRecording() false; a second end is ignored.
    recording = false;
    onFinished(replay);
}
