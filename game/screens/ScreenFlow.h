#pragma once

#include "rules/GameMode.h"

#include <memory>
#include <string>

class Demo;
class ScoreStore;
struct Settings;

// What the title menu and the score panel ask of whoever owns the program's
// flow: they draw and hear their keys, the flow decides what a game, a demo
// or the best-ten table needs and keeps the run's state. It outlives every
// screen it is given to.
class ScreenFlow {
public:
    ScreenFlow() = default;
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    // The run's best-ten table, or null when there is none.
    virtual const ScoreStore* scores() const = 0;
    // True while the keys of the pass in which a game was left wait for the
    // next step: no screen acts on them before then.
    virtual bool keysWaiting() const = 0;

    // The starting level of the run's last game, which a new menu offers
    // again; 1 before the first.
    virtual int startLevelChosen() const = 0;
    // The mode of the run's last game, which a new menu offers again;
    // CLASSIC before the first.
    virtual GameMode modeChosen() const = 0;
    // The menu's Enter: a player's game of `mode` at `startLevel` (SPRINT
    // starts at level 1 whatever is chosen), with the run's settings and next
    // seed, recorded.
    virtual void startPlayersGame(int startLevel, GameMode mode) = 0;
    // The menu has shown the best-ten table, or hidden it again.
    virtual void tableShown(bool shown) = 0;
    // Escape on the menu: closes the best-ten table and answers true when it
    // was shown; false leaves Escape to quit.
    virtual bool closeTable() = 0;
    // Escape during a game, before the panel puts it away: the game is entered
    // and saved, and the keys of this pass wait for the next step.
    virtual void gameLeft() = 0;
    // The demo the menu shows after a while without a key (already the loop's
    // input), or null when there is no replay to show.
    virtual std::unique_ptr<Demo> startDemo() = 0;
    // The menu has stopped its demo.
    virtual void demoOver() = 0;

    // The settings in force.
    virtual const Settings& settings() const = 0;
    // The menu has opened its options screen, or taken it away again.
    virtual void optionsShown(bool shown) = 0;
    // True while the options screen is up: every key is its own.
    virtual bool optionsOpen() const = 0;
    // A change made on the options screen, in force at once: a volume is
    // heard, a palette seen, a key works.
    virtual void putInForce(const Settings& changed) = 0;
    // The options screen was left with `changed`: put in force and saved to
    // the player's settings file. "" when saved or nothing changed, else the
    // one line that says why not (the changes then last for the run).
    virtual std::string saveOptions(const Settings& changed) = 0;

protected:
    ~ScreenFlow() = default;
};
