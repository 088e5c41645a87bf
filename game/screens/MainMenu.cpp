/*
 * Runs the title screen from two kinds of event: key presses choose the mode, level, score table,
 * options or a game, while steps count the idle time, watch a running demo and finish closing the
 * options. What is up at the moment is told by showingScores, options, demo and gameStarted, which
 * the handlers, the step and draw() test in their own order. Games, demos and saved options go
 * through the flow when there is one. The banners are separate world objects, hidden while
 * something stands in their place and scheduled for deletion together with the menu.
 */
#include "screens/MainMenu.h"

#include "files/ScoreStore.h"
#include "files/Settings.h"
#include "play/GameStart.h"
#include "play/PanelDrawing.h"
#include "replays/Demo.h"
#include "rules/GameClock.h"
#include "screens/OptionsScreen.h"
#include "screens/ScreenFlow.h"
#include "screens/TitleBanner.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int HIGHEST_LEVEL = 10;

// The starting level a digit key chooses, on the main row or the keypad (0
// is level 10), or 0 for any other key.
int levelOfDigit(lx::Key key) {
    // The digit keys are taken as consecutive values, so NUM3 gives 3 - 1 + 1 = 3; the keypad's
    // are a separate run with the same arithmetic.
    if (key >= lx::NUM1 && key <= lx::NUM9) {
        return key - lx::NUM1 + 1;
    }
    if (key >= lx::KEYPAD1 && key <= lx::KEYPAD9) {
        return key - lx::KEYPAD1 + 1;
    }
    return key == lx::NUM0 || key == lx::KEYPAD0 ? HIGHEST_LEVEL : 0;
}

// The score table's rows, centred where the banners stand.
constexpr float SCORES_TOP_ROW = 4;
constexpr const char* SCORES_TITLE = "BEST SCORES";
constexpr const char* SCORES_HEADINGS = "Rank      Score   Lines  Level  Date      ";
constexpr const char* SPRINT_HEADINGS = "Rank       Time   Lines  Level  Date      ";
constexpr const char* NO_SCORES = "No scores yet";
constexpr const char* SCORES_HINT = "Press any key";

constexpr const char* NOT_SAVED = "The options could not be saved; they last for this run:";

// How long the menu waits without a key before it shows a demo.
constexpr int MILLISECONDS_BEFORE_DEMO = 30000;

// One row of the table, under its headings: SPRINT's games show their time
// where the others show their score.
std::string scoreRow(int rank, const ScoreEntry& entry) {
    const std::string result =
        entry.mode == GameMode::SPRINT ? clockText(entry.clockPasses) : std::to_string(entry.score);
    // Fixed column widths keep the rows under the headings; a row too long for the buffer is cut,
    // not overrun. Of the end time at most the first ten characters are shown.
    char row[80];
    std::snprintf(row, sizeof row, "%4d %10s %7d %6d  %.10s", rank, result.c_str(), entry.lines, entry.level,
                  entry.ended.c_str());
    return row;
}

// The mode whose table is shown, and how to see another's.
std::string modeChoice(GameMode mode) {
    std::string line = "< ";
    line.append(modeName(mode)).append(" >");
    return line;
}

// Callers test the pointer before they use it, so a null track means silence and nothing worse.
lx::Music* music(const char* label) { return lx::ResourceManager::getInstance().getMusic(label); }

} // namespace

// The banners are created here and kept as plain pointers, for hiding them later and for deleting
// them when a game starts. The level and mode come from the flow, since each menu is a new object
// and remembers nothing itself.
MainMenu::MainMenu(int highScoreToShow, ScreenFlow* screenFlow) : flow(screenFlow) {
    setType("MainMenu");
    setSolidness(lx::INTANGIBLE);
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    setPosition(lx::Vector(static_cast<float>(display.getHorizontalChars()) * 0.5f,
                           static_cast<float>(display.getVerticalChars())));
    // In front of a demo's well and panels.
    setAltitude(lx::MAX_ALTITUDE);
    titleTumbra = new TitleTumbra;
    titleLX = new TitleLX;
    // The level chosen for the last game stays chosen for the next.
    startLevel = flow != nullptr ? flow->startLevelChosen() : 1;
    mode = flow != nullptr ? flow->modeChosen() : GameMode::CLASSIC;
    highScore = highScoreToShow;
    if (lx::Music* title = music("tumbra_music_title")) {
        title->play(true);
    }
}

// Defined here, where Demo is a complete type, because the unique_ptr member needs that to destroy
// it.
MainMenu::~MainMenu() = default;

int MainMenu::passesBeforeDemo() {
    // A frame time of zero would divide by zero, hence the floor of 1. The division rounds up so
    // that the wait is not shorter than promised: at 33 ms a pass, (30000 + 32) / 33 = 910 passes,
    // or 30030 ms.
    const int frameTime = std::max(1, lx::GameManager::getInstance().getFrameTime());
    return (MILLISECONDS_BEFORE_DEMO + frameTime - 1) / frameTime;
}

int MainMenu::eventHandler(const lx::Event* event) {
    if (event->as<lx::EventStep>() != nullptr) {
        step();
        return 0;
    }
    const auto* key = event->as<lx::EventKeyboard>();
    if (key == nullptr) {
        return 0;
    }
    // During a demo the keys the objects hear are the recorded game's.
    if (demo) {
        return 1;
    }
    // Key events other than presses restart the wait too, as this stands before the test for a
    // press.
    passesWithoutKey = 0;
    // While the options are up their screen hears the same keys, so the menu must leave them
    // alone; the same holds after a game was started or while the flow holds keys back.
    if (key->getKeyboardAction() != lx::KEY_PRESSED || gameStarted || !isListening() || options != nullptr) {
        return 1;
    }
    notice.clear();
    // Tested before the open table, or an arrow key would close the table instead of changing its
    // mode.
    if (key->getKey() == lx::LEFT_ARROW || key->getKey() == lx::RIGHT_ARROW) {
        changeMode(key->getKey() == lx::LEFT_ARROW ? -1 : 1);
    } else if (showingScores) {
        // Escape is the score panel's: the flow closes the table instead of quitting.
        if (key->getKey() != lx::ESCAPE) {
            showScores(false);
        }
    } else if (key->getKey() == lx::H) {
        showScores(true);
    } else if (key->getKey() == lx::O) {
        openOptions();
    } else if (key->getKey() == lx::ENTER) {
        startGame();
    } else if (const int level = levelOfDigit(key->getKey()); level != 0) {
        startLevel = level;
    }
    return 1;
}

void MainMenu::changeMode(int towards) {
    mode = nextMode(mode, towards);
    lx::LogManager::getInstance().writeLog("MainMenu::changeMode(): Mode %s",
                                           std::string(modeName(mode)).c_str());
}

int MainMenu::getHighScore() const {
    const ScoreStore* scores = flow != nullptr ? flow->scores() : nullptr;
    return scores != nullptr ? scores->best(mode) : highScore;
}

bool MainMenu::isListening() const { return flow == nullptr || !flow->keysWaiting(); }

// The flag goes up first, so that a second Enter in the same pass finds the menu already used. The
// menu and banners are only scheduled for deletion at the end, which keeps this object valid until
// the handler that called here has returned.
void MainMenu::startGame() {
    gameStarted = true;
    if (flow != nullptr) {
        flow->startPlayersGame(startLevel, mode);
    } else {
        PlaySettings settings;
        settings.mode = mode;
        // The level passes through startLevelFor() because the mode has a say in it; startLevel
        // itself keeps the player's choice.
        beginGame(startLevelFor(mode, startLevel), 1, GameKind::PLAYED, settings);
    }
    lx::WorldManager& world = lx::WorldManager::getInstance();
    if (lx::Music* title = music("tumbra_music_title")) {
        title->stop();
    }
    if (lx::Music* main = music("tumbra_music_main")) {
        main->play(true);
    }
    world.scheduleDeletion(titleLX);
    world.scheduleDeletion(titleTumbra);
    world.scheduleDeletion(this);
}

void MainMenu::showScores(bool show) {
    showingScores = show;
    showBanners(!show);
    // The flow has to know that the table is up, because it decides whether Escape closes the
    // table or quits.
    if (flow != nullptr) {
        flow->tableShown(show);
    }
}

void MainMenu::showBanners(bool show) {
    titleTumbra->setHidden(!show);
    titleLX->setHidden(!show);
}

void MainMenu::openOptions() {
    if (flow == nullptr) {
        return;
    }
    // Both callbacks hold this menu and use its flow without a test, which the return above makes
    // valid. The first puts a change in force while the screen is still up, the second saves when
    // it is left.
    options = new OptionsScreen(
        flow->settings(), [this](const Settings& changed) { flow->putInForce(changed); },
        [this](const Settings& after) { leaveOptions(after); });
    flow->optionsShown(true);
    showBanners(false);
}

// Called from the screen's own key handling, so the screen may only be scheduled for deletion
// here. Its pointer stays set until step() clears it, and optionsLeaving lets draw() show the menu
// again meanwhile.
void MainMenu::leaveOptions(const Settings& after) {
    notice = flow->saveOptions(after);
    if (!notice.empty()) {
        lx::LogManager::getInstance().writeLog("MainMenu::leaveOptions(): Options not saved: %s",
                                               notice.c_str());
    }
    lx::WorldManager::getInstance().scheduleDeletion(options);
    optionsLeaving = true;
    showBanners(true);
}

void MainMenu::step() {
    // Handled before the idle test below, which would otherwise still see the options as open in
    // this step.
    if (optionsLeaving) {
        // Gone only now, so that the Escape that left the screen quits nothing.
        options = nullptr;
        optionsLeaving = false;
        flow->optionsShown(false);
    }
    // The demo's end is found by asking it at each step. The idle count rests while it plays.
    if (demo) {
        if (demo->isOver()) {
            endDemo();
        }
        return;
    }
    // The player asked for the score table: it stays until a key.
    if (gameStarted || showingScores || !isListening() || !demoAvailable || options != nullptr) {
        // The wait starts from zero once the table or the options have closed, not from where it
        // stood before.
        passesWithoutKey = 0;
        return;
    }
    if (++passesWithoutKey >= passesBeforeDemo()) {
        startDemo();
    }
}

void MainMenu::startDemo() {
    passesWithoutKey = 0;
    demo = flow != nullptr ? flow->startDemo() : nullptr;
    if (!demo) {
        // A failed try is not repeated by this menu; without the flag it would look for a replay
        // again after every idle wait.
        demoAvailable = false;
        lx::LogManager::getInstance().writeLog("MainMenu::startDemo(): No replay to show as a demo");
        return;
    }
    showBanners(false);
}

// The demo is stopped while its object still exists, and the flow hears of the end after it is
// gone. Needs a demo: the caller tests for one.
void MainMenu::endDemo() {
    demo->stop();
    demo.reset();
    if (flow != nullptr) {
        flow->demoOver();
    }
    showBanners(true);
    passesWithoutKey = 0;
}

void MainMenu::drawScores() const {
    const float centre = static_cast<float>(lx::DisplayManager::getInstance().getHorizontalChars()) * 0.5f;
    float row = SCORES_TOP_ROW;
    drawText(lx::Vector(centre, row), SCORES_TITLE, lx::ALIGN_CENTER, lx::YELLOW);
    drawText(lx::Vector(centre, row + 1), modeChoice(mode), lx::ALIGN_CENTER, lx::WHITE);
    // The title is on row 4 and the mode on row 5, so the headings come on row 6 and rank 1 on row
    // 6 + 1 = 7.
    row += 2;
    // Read in place, every pass the table is up: the store keeps each mode's
    // entries together, best first.
    int rank = 0;
    for (const ScoreEntry& entry : tableEntries()) {
        if (entry.mode != mode) {
            continue;
        }
        // The headings wait for the first entry of the mode, so a rank still at 0 after the loop
        // means that NO_SCORES can take their row.
        if (rank == 0) {
            drawText(lx::Vector(centre, row), mode == GameMode::SPRINT ? SPRINT_HEADINGS : SCORES_HEADINGS,
                     lx::ALIGN_CENTER, lx::GRAY);
        }
        ++rank;
        drawText(lx::Vector(centre, row + static_cast<float>(rank)), scoreRow(rank, entry), lx::ALIGN_CENTER,
                 lx::WHITE);
    }
    if (rank == 0) {
        drawText(lx::Vector(centre, row), NO_SCORES, lx::ALIGN_CENTER, lx::GRAY);
    }
    drawText(lx::Vector(centre, SCORES_TOP_ROW + 15), SCORES_HINT, lx::ALIGN_CENTER, lx::GRAY);
}

void MainMenu::drawNotice(float centre, float rows) const {
    drawText(lx::Vector(centre, rows - 2), NOT_SAVED, lx::ALIGN_CENTER, lx::YELLOW);
    // The end of a long reason says why; its start is the folder.
    const auto width = static_cast<std::size_t>(lx::DisplayManager::getInstance().getHorizontalChars());
    // A cut reason fills the width exactly: with 84 columns and 100 characters it starts at 100 -
    // 84 + 3 = 19, and the 81 left follow the three dots.
    const std::string why =
        notice.size() <= width ? notice : "..." + notice.substr(notice.size() - width + 3);
    drawText(lx::Vector(centre, rows - 1), why, lx::ALIGN_CENTER, lx::YELLOW);
}

int MainMenu::draw() {
    // Nothing of the menu may show through the options screen; in the pass that leaves it the menu
    // draws again at once.
    if (options != nullptr && !optionsLeaving) {
        return 0;
    }
    if (showingScores) {
        drawScores();
    }
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    const float centre = static_cast<float>(display.getHorizontalChars()) * 0.5f;
    const auto rows = static_cast<float>(display.getVerticalChars());
    // The demo's text and the notice both use the bottom row. A notice can outlast the idle wait,
    // so the demo comes first and the notice returns after it.
    if (demo) {
        drawText(lx::Vector(centre, rows - 1), DEMO_TEXT, lx::ALIGN_CENTER, lx::WHITE);
    } else if (!notice.empty()) {
        drawNotice(centre, rows);
    }
    drawText(lx::Vector(centre, rows - 8), "Press ENTER to start | Press ESCAPE to exit", lx::ALIGN_CENTER,
             lx::GRAY);
    std::string modeLine = "Press LEFT or RIGHT to change the mode | Mode: < ";
    modeLine.append(modeName(mode)).append(" >");
    drawText(lx::Vector(centre, rows - 10), modeLine, lx::ALIGN_CENTER, lx::WHITE);
    drawText(lx::Vector(centre, rows - 6),
             mode == GameMode::SPRINT
                 ? std::string("SPRINT starts at level 1: clear 40 lines as fast as you can")
                 : "Press a NUM key to set the starting level | Current level: " + std::to_string(startLevel),
             lx::ALIGN_CENTER, lx::GRAY);
    drawText(lx::Vector(centre, rows - 4), "Press O for options", lx::ALIGN_CENTER, lx::GRAY);
    drawText(lx::Vector(centre, rows - 3), bestLine(), lx::ALIGN_CENTER, lx::GRAY);
    return 0;
}

std::string MainMenu::bestLine() const {
    if (mode != GameMode::SPRINT) {
        return "High Score: " + std::to_string(getHighScore());
    }
    // The first SPRINT entry is the fastest because the store keeps a mode's entries best first;
    // no search for a minimum is needed.
    const std::vector<ScoreEntry>& entries = tableEntries();
    const auto fastest = std::find_if(entries.begin(), entries.end(),
                                      [](const ScoreEntry& entry) { return entry.mode == GameMode::SPRINT; });
    std::string line = "Best Time: ";
    line.append(fastest == entries.end() ? "-" : clockText(fastest->clockPasses));
    return line;
}

const std::vector<ScoreEntry>& MainMenu::tableEntries() const {
    // A static list, because the caller gets a reference that must stay valid after the return.
    static const std::vector<ScoreEntry> NONE;
    const ScoreStore* scores = flow != nullptr ? flow->scores() : nullptr;
    return scores != nullptr ? scores->entries() : NONE;
}
