#pragma once

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

class EventScore;
class ScoreStore;

// The largest number the score panel shows; larger ones are held there.
inline constexpr int SCORE_CAP = 1874919423;

// The numbers of the game: points scaled by the level, the best score of the
// run, the level (raised at fixed score thresholds) and the rows cleared.
// Draws the score panel while a game runs. The program-wide keys are handled
// here: Escape during a game goes back to the menu and on the menu quits; the
// mute key silences or restores all sound and music, in and out of games.
// With a score store, each game is entered in the best-ten table as it ends
// (by a top-out or by Escape), and the high score is the table's best. A
// demo shows its numbers here and is entered nowhere.
class Score : public lx::Object {
public:
    // `scores`, when given, outlives the object.
    explicit Score(ScoreStore* scores = nullptr);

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

protected:
    ~Score() override = default;

private:
    void addPlacement(const EventScore& placement);
    void raiseLevelAtThresholds();
    void start(int chosenLevel, bool isDemo);
    void escape();
    // Escape on the menu first closes the score table the menu shows.
    bool closeScoreTable();
    static bool optionsOpen();
    void endGame();
    // Enters the game that has just ended in the table, once per game.
    void recordGame();
    void toggleMute();

    int score = 0;
    int highScore = 0;
    lx::Color color = lx::YELLOW;
    int level = 1;
    int lines = 0;
    bool active = false;
    lx::Alignment alignment = lx::ALIGN_LEFT;
    ScoreStore* scores = nullptr;
    int startLevel = 1;
    // The game's length in passes of the loop, until it ends.
    int passesPlayed = 0;
    bool recorded = false;
    // A demo's game is shown with its numbers but counted nowhere: it enters
    // no table and raises no high score.
    bool demo = false;
};
