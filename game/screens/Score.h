#pragma once

#include "rules/FinishedGame.h"
#include "rules/TimedGame.h"

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <optional>

class EventDropped;
class EventScore;
class ScreenFlow;

// The largest number the score panel shows; larger ones are held there.
inline constexpr int SCORE_CAP = 1874919423;

// The numbers of the game: points scaled by the level, the best score of the
// run, the level (raised at fixed score thresholds) and the rows cleared.
// Draws the score panel while a game runs, and tells every change of the
// numbers (EventNumbers). Escape during a game goes back to the menu and on
// the menu quits. A demo shows its numbers here and raises no high score.
// In SPRINT and ULTRA the numbers are the modern ones, the clock runs while
// the game is not paused, and the panel ends the game when its mode is over.
class Score : public lx::Object {
public:
    // `flow`, when given, outlives the object: the high score starts at its
    // table's best, the table's Escape and a game's end go to it, and keys
    // it holds back are not heard.
    explicit Score(ScreenFlow* flow = nullptr);

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // Sets the level and tells every object, even when it does not change;
    // 0 or less does nothing.
    void setLevel(int newLevel);

    int getScore() const { return score; }
    int getHighScore() const { return highScore; }
    int getLevel() const { return level; }
    int getLines() const { return lines; }
    bool isActive() const { return active; }
    // The game's numbers as they stand.
    GameNumbers getNumbers() const;
    // A best score known elsewhere (another copy of the game may have entered
    // a better one) raises the high score shown.
    void noteBest(int best);

protected:
    ~Score() override = default;

private:
    void addPlacement(const EventScore& placement);
    void addTimedLock(const EventScore& placement);
    void addDrop(const EventDropped& dropped);
    // A pass of a SPRINT or ULTRA game: the clock, unless the game is paused.
    void clockPass();
    // Ends a SPRINT or ULTRA game whose mode is over, as a top-out would.
    void endTimedGameWhenOver();
    void noteScore();
    void raiseLevelAtThresholds();
    void start(int chosenLevel, bool isDemo, GameMode mode);
    void escape();
    void endGame();
    void tellNumbers() const;

    int score = 0;
    int highScore = 0;
    lx::Color color = lx::YELLOW;
    int level = 1;
    int lines = 0;
    bool active = false;
    lx::Alignment alignment = lx::ALIGN_LEFT;
    ScreenFlow* flow = nullptr;
    int startLevel = 1;
    // A demo's game is shown with its numbers but counted nowhere: it enters
    // no table and raises no high score.
    bool demo = false;
    // The running numbers of a SPRINT or ULTRA game; none in the classic one.
    std::optional<TimedGame> timed;
    // The game is lost or its mode is over: the clock has stopped.
    bool over = false;
};
