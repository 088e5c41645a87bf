#pragma once

#include "files/ScoreStore.h"
#include "files/Settings.h"
#include "play/GameSeeds.h"
#include "program/FlowScreens.h"
#include "program/KeyHold.h"
#include "replays/Recording.h"
#include "rules/FinishedGame.h"
#include "screens/ScreenFlow.h"

#include <lumivex/input/InputSource.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The program's flow beyond the piece and the panels: which screen is up,
// the settings in force, the best-ten table, the recording of games and the
// seeds they take. It hands each game its settings and seed as values, and
// turns whatever ends a player's game (a top-out, Escape, the window closed,
// a stop signal) into one FinishedGame, from which the table entry and the
// replay are both written. One per run: a fresh flow is a fresh program.
//
// For a player's run it is the input manager's observer: it sees every key
// before the world does (the mute key, the keys it holds back), hands each
// to the recording, and ends each pass.
class ProgramFlow final : public ScreenFlow, public lx::InputObserver {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Starts on `first` with `settings`, keeping no scores and recording
    // nothing until keepScoresAndReplays.
    ProgramFlow(Screen first, const Settings& settings);
    ~ProgramFlow() override;

    // For a player's run: the table in `dataFolder` (read now, its problems
    // said once) and the replays in `replayFolder` ("" keeps them in memory
    // or not at all); the flow follows the input from now on.
    void keepScoresAndReplays(const std::string& dataFolder, const std::string& replayFolder);
    // The games from now on take seeds from `firstSeed` on.
    void seedGames(std::uint32_t firstSeed) { seeds = GameSeeds(firstSeed); }
    // The wall clock that dates finished games; the system's by default.
    void setClock(Clock wallClock) { clock = std::move(wallClock); }

    Screen screen() const { return current; }
    const Settings& settings() const override { return inForce; }
    // The table, or null when the run keeps none.
    ScoreStore* scoreStore() { return table.get(); }

    // The input of each pass, and its end: held keys go on at the end of the
    // pass in which a game was left.
    void inputDelivered(const lx::InputEvent& event) override;
    void passInputTaken() override;
    void passEnded() override;
    // The loop has ended (the window closed, a stop signal, or the player
    // quit): a player's game under way is entered and saved as if left
    // with Escape.
    void loopEnded();

    // What the screens ask.
    const ScoreStore* scores() const override { return table.get(); }
    bool keysWaiting() const override { return held.isHolding(); }
    int startLevelChosen() const override { return lastStartLevel; }
    GameMode modeChosen() const override { return lastMode; }
    void startPlayersGame(int startLevel, GameMode mode) override;
    void tableShown(bool shown) override;
    bool closeTable() override;
    void gameLeft() override;
    std::unique_ptr<Demo> startDemo() override;
    void demoOver() override;
    void optionsShown(bool shown) override;
    bool optionsOpen() const override { return current == Screen::OPTIONS; }
    void putInForce(const Settings& changed) override;
    std::string saveOptions(const Settings& changed) override;

private:
    void happen(Happening what);
    // A player's game has been lost: by a top-out, or after Escape.
    void gameLost();
    // Enters the game in the table and saves its replay, both from one value.
    void finishGame(bool endedFromOutside);
    FinishedGame endOfGame() const;
    void followPause();
    void toggleMute() const;

    Screen current;
    Settings inForce;
    // The settings as the player's file last had them, read or saved: a save
    // writes only what changed since.
    Settings inFile;
    int lastStartLevel = 1;
    GameMode lastMode = GameMode::CLASSIC;
    Clock clock;
    GameSeeds seeds;
    KeyHold held;
    bool observing = false;
    std::unique_ptr<ScoreStore> table;
    std::unique_ptr<Recording> recording;
};
