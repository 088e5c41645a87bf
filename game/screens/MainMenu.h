#pragma once

#include "rules/GameMode.h"

#include <lumivex/world/Object.h>

#include <memory>
#include <string>
#include <vector>

class Demo;
struct ScoreEntry;
class OptionsScreen;
class ScreenFlow;
struct Settings;
class TitleLX;
class TitleTumbra;

// The title screen between games: two banners, the title music, the mode
// chosen with Left and Right, the starting level chosen with the digit keys
// and the best score of the run. Enter starts a game of the chosen mode and
// removes the menu. H shows the chosen mode's best-ten table in place of the
// banners until the next key other than Left and Right, which change the mode
// there too (Escape, seen by the score panel and handed to the flow, closes it
// without quitting). After 30 seconds without a key, a demo plays in place of
// the banners, behind the menu's lines, until a key ends it or its game has
// ended; the menu is then as it was. O opens the options screen in place of
// the banners and the menu's lines; every key is the screen's until Escape
// leaves it.
class MainMenu : public lx::Object {
public:
    // A menu made as a game ends hears the keys of that pass at the next
    // step, when the game's objects are gone (the flow holds them back).
    // `flow`, when given, outlives the menu and starts its games and demos;
    // without it H shows an empty table, Enter starts a game of the first
    // seed with the default settings, and no demo plays.
    explicit MainMenu(int highScoreToShow, ScreenFlow* flow = nullptr);

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // Creates the piece and the playfield, announces the start, switches to
    // the game music and schedules the menu and its banners for deletion.
    void startGame();

    int getStartLevel() const { return startLevel; }
    GameMode getMode() const { return mode; }
    // The best score of the chosen mode: the table's, or without a table the
    // one the menu was made with.
    int getHighScore() const;
    bool isListening() const;
    bool isShowingScores() const { return showingScores; }
    // Shows the score table in place of the banners, or the banners again.
    void showScores(bool show);
    TitleTumbra* getTitleTumbra() const { return titleTumbra; }
    TitleLX* getTitleLX() const { return titleLX; }
    // The options screen is up (until the step after its Escape).
    bool isShowingOptions() const { return options != nullptr; }
    // The demo playing, or null.
    Demo* getDemo() const { return demo.get(); }

    // The passes without a key after which a demo starts.
    static int passesBeforeDemo();
    static constexpr const char* DEMO_TEXT = "DEMO";

protected:
    ~MainMenu() override;

private:
    void step();
    void startDemo();
    void endDemo();
    void showBanners(bool show);
    void drawScores() const;
    // Left (-1) or Right (+1): the mode beside the chosen one.
    void changeMode(int towards);
    void openOptions();
    void leaveOptions(const Settings& after);
    void drawNotice(float centre, float rows) const;
    // "High Score: N", or SPRINT's "Best Time: 1:02.33".
    std::string bestLine() const;
    // Every mode's entries of the run's table, none without one.
    const std::vector<ScoreEntry>& tableEntries() const;

    TitleLX* titleLX = nullptr;
    TitleTumbra* titleTumbra = nullptr;
    int startLevel = 1;
    GameMode mode = GameMode::CLASSIC;
    int highScore = 0;
    // Keys of one pass all reach the menu, even after the first Enter has
    // started a game; one game per menu.
    bool gameStarted = false;
    ScreenFlow* flow = nullptr;
    bool showingScores = false;
    std::unique_ptr<Demo> demo;
    int passesWithoutKey = 0;
    // False once no replay could be found to show.
    bool demoAvailable = true;
    // Owned: removed by the menu on its leave; gone at the next step.
    OptionsScreen* options = nullptr;
    bool optionsLeaving = false;
    // Why the options' save failed, shown until the next key.
    std::string notice;
};
