#pragma once

#include "rules/AdditiveRandom.h"
#include "rules/Controls.h"
#include "rules/LockDelay.h"
#include "rules/PieceRules.h"
#include "rules/PlaySettings.h"
#include "rules/TSpin.h"

#include <lumivex/world/Object.h>
#include <lumivex/world/ObjectList.h>

#include <array>
#include <cstdint>

class Grid;
class HeldPiece;
class PauseCover;
class Queue;
class Tile;

namespace lx {
class EventKeyboard;
class Music;
} // namespace lx

inline constexpr int GRAVITY_BASE = 20;
inline constexpr int SOFT_DROP_SPEED = 10;

// The falling piece of one game. The object itself never moves: each piece
// is a set of four tiles that it moves, turns, hands to the grid when they
// lock, and replaces with the next piece's tiles at the spawn point. It also
// keeps the coming pieces, the hold, the ghost that shows where the piece
// would land, and the pause that stops the game.
//
// The classic game falls by its own counter and locks a pass after it lands.
// SPRINT and ULTRA fall a row every fallPasses(level) passes (every pass
// with soft drop held), lock after the lock delay, and tell the cells
// dropped and the T-spins that their scoring counts.
class Tetronimo : public lx::Object {
public:
    // Plays with the keys, auto-shift timings and first ghost state given.
    // Everything the game draws at random (the pieces, the placement sounds)
    // comes from one generator seeded with `seed`, which the piece owns.
    explicit Tetronimo(std::uint32_t seed = 1, const PlaySettings& settings = PlaySettings());

    int eventHandler(const lx::Event* event) override;

    // The keys of play, as the bindings name them: moves, drops, hold, turns,
    // the ghost switch and the pause.
    void kbd(const lx::EventKeyboard& key);
    // Carries out one command; while paused only the pause key is heard.
    void carryOut(const Command& command);

    // The well this piece falls into. The game creates both and both go on
    // "end", so the piece never outlives it; it forgets it then all the same.
    void setGrid(Grid* well) { grid = well; }
    Grid* getGrid() const { return grid; }

    // The solid objects the tile would touch at `where`, ghosts left out;
    // empty when the place is free. The tile is tested with a box of 0.8
    // times its size, so that neighbouring cells never count. A place outside
    // the well's columns is blocked by the grid itself, also above the walls
    // (with no grid given, only the tiles stop it).
    lx::ObjectList probe(Tile* tile, lx::Vector where) const;

    // One row down; a blocked fall lands the piece the first time and locks
    // it the next.
    void moveDown();
    // Drops the piece as far as it goes and locks it at once.
    void slam();
    // Puts the piece aside, or swaps it with the one put aside; once per piece.
    void hold();
    // Hands the piece to the grid and spawns a piece of `next` at the top.
    void lock(int next);
    // Replaces the piece by a new piece of `type` at the spawn point.
    void respawn(int pieceType);

    // A quarter turn, +1 clockwise or -1 counter-clockwise, at the first of
    // the five kick tests that fits. The test used, or -1 (nothing changes).
    int rotate(int turn);
    // The first kick test at which the turned piece is free, or -1.
    int findKick(int turn, int pieceType) const;

    // Puts the ghost under the piece when the ghost is on: the ghost's four
    // tiles move (and take the piece's type), none is made after the first.
    void refreshGhost();
    void toggleGhost();

    // Stops gravity, the lock's grace, auto-shift and the game music, and
    // covers the well and the piece panels; resume goes on where it stopped.
    void pause();
    void resume();
    bool isPaused() const { return paused; }

    // The next piece of the sequence, which moves up by one.
    int nextType() { return sequence.nextType(random); }
    void fillBags(bool both) { sequence.fillBags(both, random); }

    const std::array<Tile*, 4>& getTiles() const { return tiles; }
    const std::array<Tile*, 4>& getGhostTiles() const { return ghostTiles; }
    const PieceSequence& getSequence() const { return sequence; }
    int getRotation() const { return rotation; }
    int getStepCounter() const { return stepCounter; }
    int getLevel() const { return level; }
    int getDropSpeed() const { return dropSpeed; }
    bool isLanded() const { return landed; }
    bool canHoldPiece() const { return canHold; }
    bool isGhostOn() const { return ghostOn; }
    GameMode getMode() const { return mode; }
    // Whether the piece is played by the rules of SPRINT and ULTRA.
    bool isTimed() const { return mode != GameMode::CLASSIC; }
    const LockDelay& getLockDelay() const { return lockDelay; }
    // How the piece got where it is: its last successful action and kick.
    const LastAction& getLastAction() const { return lastAction; }
    int getHeldType() const { return heldType; }
    HeldPiece* getHeldPiece() const { return heldPiece; }
    Queue* getQueue() const { return queue; }
    // The game is lost or over: the piece reacts to nothing any more.
    bool hasLost() const { return lost; }

    // Where every piece appears: the middle of the window's top row.
    static lx::Vector spawnPoint();

protected:
    ~Tetronimo() override = default;

private:
    void gravityStep();
    // A pass of SPRINT or ULTRA: the fall, auto-shift, then the lock delay.
    void timedStep();
    // One row down when gravity or soft drop says so and the piece can fall.
    void timedFall();
    // A piece now in play: its fall, lock delay and last action start afresh.
    void startPiece();
    // The lowest row any of the piece's tiles stands in, as a y position.
    float bottom() const;
    // After a successful move or turn: the lock delay hears of it.
    void noteMoved(bool turn, int kickTest);
    // What the piece about to lock is as a T-spin.
    TSpin spinAtLock() const;
    void tellDropped(int cells, bool hard) const;
    // Soft drop follows the key held now, so that a release the window
    // never saw (the engine releases keys when it loses the focus) ends it.
    void followSoftDropKey();
    void autoShift();
    // Up to `cells` cells sideways; a press sounds and places the ghost even
    // when nothing moves, a repeat only when the piece moved.
    void shiftSideways(int dx, int cells, bool pressed);
    // Lost or ended: discards the piece's tiles, its ghost and itself.
    void leave();
    // The next type, pushed into the queue so that it keeps showing the
    // next five pieces.
    int takeNextType();
    Tile* spawnTile(int slot, int pieceType) const;
    // Moves all four tiles by (dx, dy) cells when each is free there.
    bool tryShift(int dx, int dy);
    bool allFree(const std::array<Tile*, 4>& group, float dx, float dy) const;
    void dropGhost();
    void removeGhost();
    void playSound(const char* label) const;
    // The game music, or null in a demo.
    lx::Music* heardMusic() const;

    std::array<Tile*, 4> tiles{};
    std::array<Tile*, 4> ghostTiles{};
    int rotation = 0;
    int stepCounter = 0;
    int gravityBase = GRAVITY_BASE;
    int level = 1;
    int dropSpeed = 1;
    AdditiveRandom random;
    PieceSequence sequence;
    bool landed = false;
    bool canHold = true;
    bool ghostOn = true;
    int heldType = 0;
    HeldPiece* heldPiece = nullptr;
    Queue* queue = nullptr;
    bool lost = false;
    Grid* grid = nullptr;
    Controls controls;
    bool softDropOn = false;
    bool paused = false;
    PauseCover* cover = nullptr;
    // A demo's piece plays silently: the title music goes on under it.
    bool heard = true;
    GameMode mode = GameMode::CLASSIC;
    // SPRINT and ULTRA only.
    LockDelay lockDelay;
    int fallCounter = 0;
    float lowestBottom = 0.0f;
    bool movedThisPass = false;
    bool newLowestThisPass = false;
    LastAction lastAction;
};
