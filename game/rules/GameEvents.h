#pragma once

// The game's own events. Game objects never call each other to report what
// happened in play: they broadcast one of these with WorldManager::sendEvent,
// and every object that cares recognises it by its type name.

#include "rules/FinishedGame.h"
#include "rules/GameMode.h"
#include "rules/ModernScoring.h"
#include "rules/TSpin.h"

#include <lumivex/world/Event.h>

#include <array>

class AdditiveRandom;
class Tile;

inline constexpr const char* TETRONIMO_PLACED_EVENT = "tetronimo_placed";
inline constexpr const char* CLEAR_LINE_EVENT = "clear_line";
inline constexpr const char* LINE_DOWN_EVENT = "down_line";
inline constexpr const char* SCORE_EVENT = "score";
inline constexpr const char* LEVEL_EVENT = "level";
inline constexpr const char* START_EVENT = "start";
inline constexpr const char* LOSE_EVENT = "lose";
inline constexpr const char* END_EVENT = "end";
inline constexpr const char* SCORE_ENTERED_EVENT = "score_entered";
inline constexpr const char* NUMBERS_EVENT = "numbers";
inline constexpr const char* DROPPED_EVENT = "dropped";
inline constexpr const char* LOCK_AWARD_EVENT = "lock_award";

// A row event whose lineY is this names no row.
inline constexpr float NO_LINE = -1.0f;

// Base points of one placement by the number of rows it completed: 0 to 4
// give 0, 100, 300, 500, 1000; any other count gives -1.
constexpr int basePoints(int rowsCleared) {
    constexpr std::array<int, 5> POINTS{0, 100, 300, 500, 1000};
    return rowsCleared >= 0 && rowsCleared < static_cast<int>(POINTS.size())
               ? POINTS[static_cast<std::size_t>(rowsCleared)]
               : -1;
}

// The piece that has just locked: its four tiles by slot, still owned by the
// world, and the game's generator, from which whatever the placement
// decides at random is drawn (in the order the listeners hear the event).
class EventTetronimoPlaced : public lx::Event {
public:
    static constexpr const char* TYPE = TETRONIMO_PLACED_EVENT;
    explicit EventTetronimoPlaced(AdditiveRandom& gameRandom) : random(&gameRandom) {
        setType(TETRONIMO_PLACED_EVENT);
    }
    const std::array<Tile*, 4>& getTiles() const { return tiles; }
    void setTile(int slot, Tile* tile) { tiles[static_cast<std::size_t>(slot)] = tile; }
    AdditiveRandom& getRandom() const { return *random; }
    // What the lock was as a T-spin; only SPRINT and ULTRA tell.
    TSpin getSpin() const { return spin; }
    void setSpin(TSpin what) { spin = what; }

private:
    std::array<Tile*, 4> tiles{};
    AdditiveRandom* random;
    TSpin spin = TSpin::NONE;
};

// A completed row, by the world y of its centre.
class EventClearLine : public lx::Event {
public:
    static constexpr const char* TYPE = CLEAR_LINE_EVENT;
    explicit EventClearLine(float y = NO_LINE) : lineY(y) { setType(CLEAR_LINE_EVENT); }
    float getLineY() const { return lineY; }

private:
    float lineY;
};

// A removed row, by the world y of its centre: everything above drops one.
class EventLineDown : public lx::Event {
public:
    static constexpr const char* TYPE = LINE_DOWN_EVENT;
    explicit EventLineDown(float y = NO_LINE) : lineY(y) { setType(LINE_DOWN_EVENT); }
    float getLineY() const { return lineY; }

private:
    float lineY;
};

// One placement's base points and completed rows, and what the scoring of
// SPRINT and ULTRA needs besides: the T-spin and whether the well is empty.
class EventScore : public lx::Event {
public:
    static constexpr const char* TYPE = SCORE_EVENT;
    EventScore(int basePointsScored, int rowsCleared, TSpin spin = TSpin::NONE, bool wellEmpty = false)
        : points(basePointsScored), outcome{rowsCleared, spin, wellEmpty} {
        setType(SCORE_EVENT);
    }
    int getPoints() const { return points; }
    int getLines() const { return outcome.rows; }
    const LockOutcome& getOutcome() const { return outcome; }

private:
    int points;
    LockOutcome outcome;
};

// Cells the piece just fell by soft drop (one at a time) or hard drop, which
// SPRINT and ULTRA score.
class EventDropped : public lx::Event {
public:
    static constexpr const char* TYPE = DROPPED_EVENT;
    EventDropped(int cellsFallen, bool hardDrop) : cells(cellsFallen), hard(hardDrop) {
        setType(DROPPED_EVENT);
    }
    int getCells() const { return cells; }
    bool isHard() const { return hard; }

private:
    int cells;
    bool hard;
};

// What a lock of SPRINT or ULTRA was worth, as scored.
class EventLockAward : public lx::Event {
public:
    static constexpr const char* TYPE = LOCK_AWARD_EVENT;
    explicit EventLockAward(const LockAward& scored) : award(&scored) { setType(LOCK_AWARD_EVENT); }
    const LockAward& getAward() const { return *award; }

private:
    const LockAward* award;
};

// The level now in force, 1 to 10.
class EventLevel : public lx::Event {
public:
    static constexpr const char* TYPE = LEVEL_EVENT;
    explicit EventLevel(int newLevel) : level(newLevel) { setType(LEVEL_EVENT); }
    int getLevel() const { return level; }

private:
    int level;
};

// Whose game starts: the player's (or a recorded one watched again), or a
// demo the title menu shows while no key is pressed, which is played without
// its sounds and music and counted nowhere.
enum class GameKind { PLAYED, DEMO };

// A game of a mode starts at the level chosen on the menu.
class EventStart : public lx::Event {
public:
    static constexpr const char* TYPE = START_EVENT;
    explicit EventStart(int startLevel, GameKind gameKind = GameKind::PLAYED,
                        GameMode gameMode = GameMode::CLASSIC)
        : level(startLevel), kind(gameKind), mode(gameMode) {
        setType(START_EVENT);
    }
    int getLevel() const { return level; }
    bool isDemo() const { return kind == GameKind::DEMO; }
    GameMode getMode() const { return mode; }

private:
    int level;
    GameKind kind;
    GameMode mode;
};

// The game is lost: by a top-out, or by Escape during a game.
class EventLose : public lx::Event {
public:
    static constexpr const char* TYPE = LOSE_EVENT;
    EventLose() { setType(LOSE_EVENT); }
};

// The game's objects are dismissed.
class EventEnd : public lx::Event {
public:
    static constexpr const char* TYPE = END_EVENT;
    EventEnd() { setType(END_EVENT); }
};

// The game just ended entered the best-ten table: its rank from 1, and how
// many entries the table holds now.
class EventScoreEntered : public lx::Event {
public:
    static constexpr const char* TYPE = SCORE_ENTERED_EVENT;
    EventScoreEntered(int rankInTable, int tableSize) : rank(rankInTable), entries(tableSize) {
        setType(SCORE_ENTERED_EVENT);
    }
    int getRank() const { return rank; }
    int getEntries() const { return entries; }

private:
    int rank;
    int entries;
};

// The score panel's numbers after they changed, for whoever follows a game
// without reading the panel.
class EventNumbers : public lx::Event {
public:
    static constexpr const char* TYPE = NUMBERS_EVENT;
    explicit EventNumbers(const GameNumbers& now) : numbers(now) { setType(NUMBERS_EVENT); }
    const GameNumbers& getNumbers() const { return numbers; }

private:
    GameNumbers numbers;
};
