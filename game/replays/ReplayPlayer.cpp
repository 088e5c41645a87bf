/*
 * Feeds a recorded game's input back pass by pass and compares the end it reaches with the
 * recorded one. passStarts counts the pass and finds its events, then nextInput hands them out one
 * at a time. A loss reaches gameLost through the GameTally and is only noted there; the next
 * passStarts turns it into the outcome. A game left with Escape ends in nextInput instead, and one
 * still going after the last recorded pass ends in finishAfterLastPass. All three ways meet in
 * finish.
 */
#include "replays/ReplayPlayer.h"

#include "play/GameStart.h"
#include "play/Tetronimo.h"
#include "replays/GameTally.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/world/WorldManager.h>

namespace {

lx::InputEvent inputEventOf(const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEvent::Kind::KEY_PRESSED: return {lx::InputEvent::Kind::KEY_PRESSED, event.key};
        case ReplayEvent::Kind::KEY_RELEASED: return {lx::InputEvent::Kind::KEY_RELEASED, event.key};
        case ReplayEvent::Kind::FOCUS_LOST: return {lx::InputEvent::Kind::FOCUS_LOST, lx::NO_KEY};
        case ReplayEvent::Kind::FOCUS_GAINED: return {lx::InputEvent::Kind::FOCUS_GAINED, lx::NO_KEY};
    }
    return {};
}

} // namespace

ReplayPlayer::ReplayPlayer(Replay recorded, Purpose playedFor)
    : replay(std::move(recorded)), purpose(playedFor) {}

void ReplayPlayer::passStarts() {
    eventIndex = 0;
    passHasEvents = false;
    if (hasEnded()) {
        return;
    }
    if (lostWith) {
        // With a recorded end at pass 500, a loss in pass 480 is a difference whatever the score;
        // a loss in pass 500 gives no reason here, and finish compares the numbers.
        const bool early = lostAtPass < replay.end.passes;
        ReplayEnd end = *lostWith;
        end.passes = lostAtPass;
        finish(end, early ? "the game ended at pass " + std::to_string(lostAtPass) +
                                ", before the recorded end at pass " + std::to_string(replay.end.passes)
                          : std::string());
        return;
    }
    // Counted up only while the recording lasts, which ends at the largest
    // pass number a file may hold.
    if (pass >= replay.end.passes) {
        finishAfterLastPass();
        return;
    }
    if (++pass == 1) {
        startGame();
    }
    // passIndex only moves forward, so the recorded passes must be in rising order. A pass without
    // an entry has no input.
    while (passIndex < replay.passes.size() && replay.passes[passIndex].pass < pass) {
        ++passIndex;
    }
    passHasEvents = passIndex < replay.passes.size() && replay.passes[passIndex].pass == pass;
    if (purpose == Purpose::CHECKING && !passHasEvents && isPieceWaiting()) {
        // Nothing moves in a paused game until its next key: a check goes
        // straight to the pass before it (or to the recorded end), so that a
        // file claiming years of paused passes is not played through them.
        if (passIndex == replay.passes.size()) {
            finishAfterLastPass();
            return;
        }
        // Paused at pass 120 with the next events at pass 9000, pass becomes 8999, and the next
        // passStarts counts to 9000 and finds them.
        pass = replay.passes[passIndex].pass - 1;
    }
}

bool ReplayPlayer::isPieceWaiting() {
    const auto* piece =
        static_cast<const Tetronimo*>(lx::WorldManager::getInstance().firstOfType("Tetronimo"));
    // With no piece in the world the game does not count as waiting, and a check goes on pass by
    // pass.
    return piece != nullptr && piece->isPaused();
}

void ReplayPlayer::startGame() {
    lx::LogManager::getInstance().writeLog(
        "ReplayPlayer::passStarts(): Playing a game of seed %u at level %d", replay.seed, replay.startLevel);
    // The recorded settings, and the default bindings the keys are written in.
    PlaySettings settings{Bindings(), replay.dasMs, replay.arrMs, replay.ghost};
    settings.mode = replay.mode;
    beginGame(replay.startLevel, replay.seed, purpose == Purpose::DEMO ? GameKind::DEMO : GameKind::PLAYED,
              settings);
    // The tally schedules its own deletion when the game is lost, so this pointer is only borrowed
    // and gameLost clears it.
    tally = new GameTally(replay.startLevel, [this](const ReplayEnd& numbers) { gameLost(numbers); });
}

std::optional<lx::InputEvent> ReplayPlayer::nextInput() {
    if (hasEnded() || !passHasEvents) {
        return std::nullopt;
    }
    const std::vector<ReplayEvent>& events = replay.passes[passIndex].events;
    if (eventIndex >= events.size()) {
        return std::nullopt;
    }
    const ReplayEvent& event = events[eventIndex++];
    if (isLeavingEscape(event)) {
        // The player left the game here. Its end is the game as it stands:
        // holding back the Escape keeps the well in view.
        ReplayEnd end = tally->getNumbers();
        end.passes = pass;
        finish(end, {});
        return std::nullopt;
    }
    return inputEventOf(event);
}

// Expects eventIndex to be already past the event: the third of three events leaves it at 3, the
// size. An Escape anywhere but last in the final pass goes to the game as a plain key.
bool ReplayPlayer::isLeavingEscape(const ReplayEvent& event) const {
    const bool lastEvent = pass == replay.end.passes && eventIndex == replay.passes[passIndex].events.size();
    return lastEvent && tally != nullptr && event.kind == ReplayEvent::Kind::KEY_PRESSED &&
           event.key == lx::ESCAPE;
}

void ReplayPlayer::gameLost(const ReplayEnd& numbers) {
    tally = nullptr;
    lostWith = numbers;
    lostAtPass = pass;
}

void ReplayPlayer::finishAfterLastPass() {
    // Without a tally, as when no pass was played, the end is a default one.
    ReplayEnd end = tally != nullptr ? tally->getNumbers() : ReplayEnd{};
    end.passes = replay.end.passes;
    finish(end,
           "the replay ran out at pass " + std::to_string(replay.end.passes) + " and the game had not ended");
}

void ReplayPlayer::finish(ReplayEnd end, std::string whyDifferent) {
    played = end;
    // A reason given by the caller stands; otherwise any number that differs from the recorded end
    // supplies one.
    if (whyDifferent.empty() && played != replay.end) {
        whyDifferent =
            "the game ended with " + played.describe() + ", not the recorded " + replay.end.describe();
    }
    difference = std::move(whyDifferent);
    outcome = difference.empty() ? Outcome::MATCHED : Outcome::DIFFERED;
    lx::LogManager::getInstance().writeLog("ReplayPlayer::finish(): The replay ended: %s%s%s",
                                           played.describe().c_str(), difference.empty() ? "" : "; ",
                                           difference.c_str());
    lx::GameManager& game = lx::GameManager::getInstance();
    // A check also ends the loop, while watching keeps the final well in view until a key. A demo
    // leaves the world moving, since Demo counts the passes that follow.
    if (purpose == Purpose::CHECKING) {
        game.setWorldStill(true);
        game.setGameOver();
    } else if (purpose == Purpose::WATCHING) {
        game.setWorldStill(true);
    }
}

void ReplayPlayer::windowInput(const lx::InputEvent& event) {
    if (purpose != Purpose::WATCHING || event.kind != lx::InputEvent::Kind::KEY_PRESSED) {
        return;
    }
    if (event.key == lx::ESCAPE || (hasEnded() && event.key == lx::ENTER)) {
        lx::GameManager::getInstance().setGameOver();
    }
}
