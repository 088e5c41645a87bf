#pragma once

#include "files/ReplayFormat.h"

#include <lumivex/input/InputSource.h>

#include <cstddef>
#include <optional>
#include <string>

class GameTally;

// Plays a recorded game again as the input of the loop: the game starts in
// the first pass with the recorded seed and start level, and every pass gets
// the recorded events of its number. When the game ends, or the recording
// does, its end is compared with the recorded one. Keys of the window never
// reach the game: watched, Escape stops the replay, and Enter closes it once
// it has ended.
class ReplayPlayer : public lx::InputSource {
public:
    enum class Outcome { PLAYING, MATCHED, DIFFERED };

    // What the game is played again for, which decides what happens at its
    // end: a check without a window ends the loop as soon as the end is
    // known; watching holds the world still on the last picture until a key;
    // a demo on the title menu is silent, counted nowhere, and leaves its end
    // in view for whoever shows it.
    enum class Purpose { CHECKING, WATCHING, DEMO };

    ReplayPlayer(Replay recorded, Purpose purpose);

    void passStarts() override;
    std::optional<lx::InputEvent> nextInput() override;
    void windowInput(const lx::InputEvent& event) override;

    Outcome getOutcome() const { return outcome; }
    bool hasEnded() const { return outcome != Outcome::PLAYING; }
    // The end as played: the numbers and the passes run.
    const ReplayEnd& getPlayedEnd() const { return played; }
    // How the played end differs from the recorded one, in words; "" when
    // it matches or is not known yet.
    const std::string& getDifference() const { return difference; }
    const Replay& getReplay() const { return replay; }
    int getPass() const { return pass; }

private:
    void startGame();
    void gameLost(const ReplayEnd& numbers);
    void finish(ReplayEnd end, std::string whyDifferent);
    void finishAfterLastPass();
    bool isLeavingEscape(const ReplayEvent& event) const;
    // Whether the game's piece is paused, waiting for a key.
    static bool isPieceWaiting();

    Replay replay;
    Purpose purpose;
    Outcome outcome = Outcome::PLAYING;
    ReplayEnd played;
    std::string difference;
    int pass = 0;
    // The recorded pass whose events go next, and the next of its events.
    std::size_t passIndex = 0;
    std::size_t eventIndex = 0;
    bool passHasEvents = false;
    // Told by the tally when the game is lost; null once it has ended.
    GameTally* tally = nullptr;
    std::optional<ReplayEnd> lostWith;
    int lostAtPass = 0;
};
