#pragma once

#include <lumivex/world/Object.h>

class ScoreStore;
class TitleLX;
class TitleTumbra;

// The title screen between games: two banners, the title music, the
// starting level chosen with the digit keys and the best score of the run.
// Enter starts a game and removes the menu; H shows the best-ten table in
// place of the banners until the next key (Escape, seen by the score panel,
// closes it too, without quitting).
class MainMenu : public lx::Object {
public:
    // When the menu first listens to the keyboard.
    enum class Keys {
        // At once: the program's first menu, with no game before it.
        AT_ONCE,
        // From its first step event on: a menu made as a game ends, while that
        // game's objects are still in the world until the end of the pass.
        AFTER_FIRST_STEP,
    };

    // `scores`, when given, outlives the menu; without it H shows an empty table.
    explicit MainMenu(int highScoreToShow, Keys listen = Keys::AT_ONCE, const ScoreStore* scores = nullptr);

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // Creates the piece and the playfield, announces the start, switches to
    // the game music and schedules the menu and its banners for deletion.
    void startGame();

    int getStartLevel() const { return startLevel; }
    int getHighScore() const { return highScore; }
    bool isListening() const { return listening; }
    bool isShowingScores() const { return showingScores; }
    // Shows the score table in place of the banners, or the banners again.
    void showScores(bool show);
    TitleTumbra* getTitleTumbra() const { return titleTumbra; }
    TitleLX* getTitleLX() const { return titleLX; }

protected:
    ~MainMenu() override = default;

private:
    TitleLX* titleLX = nullptr;
    TitleTumbra* titleTumbra = nullptr;
    int startLevel = 1;
    int highScore = 0;
    // Keys of one pass all reach the menu, even after the first Enter has
    // started a game; one game per menu.
    bool gameStarted = false;
    // A game started in the pass that ended the last one would share the world
    // with the last one's grid, tiles and panels.
    bool listening = true;
    const ScoreStore* scores = nullptr;
    bool showingScores = false;
    void drawScores() const;
};
