#pragma once

// A small player for whole games, headless: it reads the game's objects from
// the world, plans where each piece should go, and delivers keys between the
// passes of the loop as the input manager would. Its choices come from a
// random stream of its own, so that one seed always plays the same games
// (given the same game seeds for the pieces). No GoogleTest here: the
// benchmarks use the bot too.

#include <lumivex/input/Key.h>
#include <lumivex/world/Object.h>

#include <functional>
#include <random>

class Grid;
class MainMenu;
class Score;
class Tetronimo;

namespace lx::test {

// What the bot has played so far.
struct BotFigures {
    long games = 0; // whole games, each ended by a top-out or Escape and back on the menu
    long topOuts = 0;
    long escapes = 0; // games left with Escape while the piece was still falling
    long passes = 0;
    long placements = 0;
    long rowsCleared = 0;
    long keys = 0;
    long bursts = 0; // passes in which several keys came at once
};

// Listens to every event and runs a hook in every pass, right after the
// world's update has deleted whatever was scheduled for deletion: the one
// moment of a pass when every object in the world is a live one.
class PassWatcher : public Object {
public:
    PassWatcher();

    int eventHandler(const Event* event) override;
    int draw() override;

    std::function<void(const Event&)> onEvent;
    std::function<void()> afterUpdate;

protected:
    ~PassWatcher() override = default;
};

// The game's objects as the world holds them now; null where there is none
// (or more than one, which `objectCount` shows).
struct GameObjects {
    MainMenu* menu = nullptr;
    Tetronimo* piece = nullptr;
    Grid* grid = nullptr;
    Score* score = nullptr;
    int menus = 0;
    int pieces = 0;
    int grids = 0;

    static GameObjects find();
};

class Bot {
public:
    // `seed` drives the bot's choices only; the pieces come from the games' seeds.
    explicit Bot(unsigned int seed);

    // Decides and delivers this pass's keys, then runs one pass of the loop.
    // False once the loop has ended (the game-over flag is set).
    bool playPass();
    // Plays passes until `games` more whole games have ended and the menu is
    // back, or the loop ends, or `passLimit` passes have run.
    void playGames(long games, long passLimit);
    // Escape on the menu: the program quits after that pass.
    void quitFromMenu();
    // A storm: up to `mostKeys` keys of the game's whole key set, pressed
    // within one pass in any state, then the pass. Escape is only pressed
    // while a game runs, so that the storm never quits the program. False
    // once the loop has ended.
    bool stormPass(int mostKeys);

    const BotFigures& figures() const { return played; }
    // The longest a game may run before the bot leaves it with Escape.
    void setPassesPerGameLimit(int passes) { passesPerGameLimit = passes; }

private:
    enum class Phase { MENU, PLAYING, LOST };

    // Where the current piece should go: its rotation state and leftmost column.
    struct Plan {
        const void* piece = nullptr; // slot 0's tile when planned: a new one means a new piece
        int rotation = 0;
        int leftColumn = 0;
        int finish = 0; // how it goes down once in place: slam, soft drop or gravity
        int stuckPresses = 0;
        bool softDropOn = false;
    };

    void onMenu(const GameObjects& game);
    void onPlaying(const GameObjects& game);
    void onLost();
    void startGameFigures();
    void endGame(bool byTopOut);
    void planPiece(const GameObjects& game);
    void followPlan(const GameObjects& game);
    void pressRandomKey();
    // Escape, Enter and a few play keys within one pass: the game ends and
    // the keys after it meet the menu that comes next.
    void crossingBurst();
    // Several play keys within one pass.
    void playBurst();
    void tap(Key key);
    void press(Key key);
    void release(Key key);
    bool chance(double probability);
    int uniform(int low, int high);

    std::mt19937 random;
    PassWatcher* watcher = nullptr;
    BotFigures played;
    Phase phase = Phase::MENU;
    Plan plan;
    int passesInPhase = 0;
    int waitBeforeNextKey = 0;
    int passesPerGameLimit = 4000;
    // Per game: how well the bot places pieces, and when it gives up with Escape.
    double skill = 0.0;
    int escapeAtPass = -1;
};

} // namespace lx::test
