#pragma once

#include "files/ReplayFormat.h"
#include "replays/ReplayPlayer.h"

#include <lumivex/input/InputSource.h>

#include <optional>
#include <string>

class ScoreStore;

// A recorded game the title menu plays while nobody touches the keyboard:
// from its construction it is the loop's input, its game plays silently with
// the settings it was recorded with and is counted nowhere, and the window's
// keys do not reach it. A key press, or
// its end left in view for a while, makes it over; the menu then stops it.
class Demo : public lx::InputSource {
public:
    // How long the end of the game shown stays in view: three seconds.
    static constexpr int END_IN_VIEW_PASSES = 90;

    explicit Demo(Replay replay);
    // Without stop(), as when the program ends during a demo: the input is
    // given back, and the world is left to go.
    ~Demo() override;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // A key has been pressed, or the game's end has been shown long enough.
    bool isOver() const;
    const ReplayPlayer& getPlayer() const { return player; }
    // Dismisses the game shown, lets go of the recorded keys still down (no
    // key stays held for the player's next game), and gives the input back.
    void stop();

    void passStarts() override;
    std::optional<lx::InputEvent> nextInput() override;
    void windowInput(const lx::InputEvent& event) override;

private:
    void giveBack();

    ReplayPlayer player;
    bool keyPressed = false;
    int passesSinceEnd = 0;
    bool stopped = false;
};

// The replay a demo shows: that of the scores table's best game when it is in
// `replayFolder` and reads as a replay, else the one the game's data ships;
// nothing when neither does.
std::optional<Replay> findDemoReplay(const ScoreStore* scores, const std::string& replayFolder);

// Where the game's data keeps the replay shown when the player has none.
inline constexpr const char* SHIPPED_DEMO_REPLAY = "replays/demo.tumbra-replay";
