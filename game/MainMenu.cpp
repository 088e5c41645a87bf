/*
 * Runs the title screen as one world object whose state is changed by key presses and painted by
 * draw(). A press sets the starting level, opens or closes the score table, or starts the game.
 * The banners are separate objects that the menu creates, hides while the table shows, and
 * schedules for deletion together with itself. Presses do nothing while KeyHold is holding or once
 * a game has started.
 */
#include "MainMenu.h"

#include "GameEvents.h"
#include "Grid.h"
#include "KeyHold.h"
#include "PanelDrawing.h"
#include "Recording.h"
#include "ScoreStore.h"
#include "Tetronimo.h"
#include "TitleBanner.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <cstdio>
#include <string>

namespace {

constexpr int HIGHEST_LEVEL = 10;

// The starting level a key chooses on the main row of digits (0 is level 10),
// or 0 for any other key.
int levelOfDigit(lx::Key key) {
    // Counts on NUM1 to NUM9 being consecutive: NUM3 gives 3.
    if (key >= lx::NUM1 && key <= lx::NUM9) {
        return key - lx::NUM1 + 1;
    }
    return key == lx::NUM0 ? HIGHEST_LEVEL : 0;
}

// The score table's rows, centred where the banners stand.
constexpr float SCORES_TOP_ROW = 4;
constexpr const char* SCORES_TITLE = "BEST SCORES";
// The trailing spaces pad the headings to 42 characters, the width of a row with a ten-character
// date, so that both line up when centred.
constexpr const char* SCORES_HEADINGS = "Rank      Score   Lines  Level  Date      ";
constexpr const char* NO_SCORES = "No scores yet";
constexpr const char* SCORES_HINT = "Press any key";

// One row of the table, under its headings.
std::string scoreRow(int rank, const ScoreEntry& entry) {
    // Even four integers of eleven characters each need only 60 bytes with the spaces, the date
    // and the terminator. "%.10s" keeps the first ten characters of the end time.
    char row[64];
    std::snprintf(row, sizeof row, "%4d %10d %7d %6d  %.10s", rank, entry.score, entry.lines, entry.level,
                  entry.ended.c_str());
    return row;
}

// Callers test the result for null, so the menu still works without its music.
lx::Music* music(const char* label) { return lx::ResourceManager::getInstance().getMusic(label); }

} // namespace

MainMenu::MainMenu(int highScoreToShow, const ScoreStore* scoreStore) : scores(scoreStore) {
    setType("MainMenu");
    setSolidness(lx::INTANGIBLE);
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    setPosition(lx::Vector(static_cast<float>(display.getHorizontalChars()) * 0.5f,
                           static_cast<float>(display.getVerticalChars())));
    setAltitude(3);
    // The menu keeps these pointers and uses them in showScores() and startGame(), so the banners
    // must not be deleted before it.
    titleTumbra = new TitleTumbra;
    titleLX = new TitleLX;
    startLevel = 1;
    highScore = highScoreToShow;
    if (lx::Music* title = music("tumbra_music_title")) {
        title->play(true);
    }
}

// Returns 0 for anything but a keyboard event, and 1 for every keyboard event, including those it
// ignores.
int MainMenu::eventHandler(const lx::Event* event) {
    const auto* key = event->as<lx::EventKeyboard>();
    if (key == nullptr) {
        return 0;
    }
    if (key->getKeyboardAction() != lx::KEY_PRESSED || gameStarted || !isListening()) {
        return 1;
    }
    if (showingScores) {
        // Escape is the score panel's: it closes the table instead of quitting.
        if (key->getKey() != lx::ESCAPE) {
            // The key that closes the table does nothing else: Enter does not start a game here,
            // and a digit leaves the level as it was.
            showScores(false);
        }
    } else if (key->getKey() == lx::H) {
        showScores(true);
    } else if (key->getKey() == lx::ENTER) {
        startGame();
    } else if (const int level = levelOfDigit(key->getKey()); level != 0) {
        // 5 selects level 5 and 0 selects level 10. A key that is no digit gives 0 and changes
        // nothing.
        startLevel = level;
    }
    return 1;
}

// KeyHold::release() ends the hold before it sends the kept keys, so the menu can act on them when
// they arrive.
bool MainMenu::isListening() const { return !KeyHold::isHolding(); }

// Does not test gameStarted itself; eventHandler() does, so a direct caller must make sure it runs
// once per menu. The flag is set first because deletion is only scheduled, and the menu may still
// receive keys until it happens.
void MainMenu::startGame() {
    gameStarted = true;
    startPlayersGame(startLevel);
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
    // Hiding keeps the banner objects alive, so closing the table brings them back without making
    // new ones.
    titleTumbra->setHidden(show);
    titleLX->setHidden(show);
}

void MainMenu::drawScores() const {
    const float centre = static_cast<float>(lx::DisplayManager::getInstance().getHorizontalChars()) * 0.5f;
    float row = SCORES_TOP_ROW;
    drawText(lx::Vector(centre, row), SCORES_TITLE, lx::ALIGN_CENTER, lx::YELLOW);
    row += 2;
    if (scores == nullptr || scores->entries().empty()) {
        drawText(lx::Vector(centre, row), NO_SCORES, lx::ALIGN_CENTER, lx::GRAY);
    } else {
        drawText(lx::Vector(centre, row), SCORES_HEADINGS, lx::ALIGN_CENTER, lx::GRAY);
        int rank = 0;
        for (const ScoreEntry& entry : scores->entries()) {
            ++rank;
            // The headings stand on row 6, so rank 1 lands on row 7 and rank 10 on row 16, above
            // the hint on row 19.
            drawText(lx::Vector(centre, row + static_cast<float>(rank)), scoreRow(rank, entry),
                     lx::ALIGN_CENTER, lx::WHITE);
        }
    }
    drawText(lx::Vector(centre, SCORES_TOP_ROW + 15), SCORES_HINT, lx::ALIGN_CENTER, lx::GRAY);
}

// The prompts are drawn whether or not the table shows. Their rows count up from the bottom edge:
// with 40 rows they stand on 32, 34 and 37.
int MainMenu::draw() {
    if (showingScores) {
        drawScores();
    }
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    const float centre = static_cast<float>(display.getHorizontalChars()) * 0.5f;
    const auto rows = static_cast<float>(display.getVerticalChars());
    drawText(lx::Vector(centre, rows - 8), "Press ENTER to start | Press ESCAPE to exit", lx::ALIGN_CENTER,
             lx::GRAY);
    drawText(lx::Vector(centre, rows - 6),
             "Press a NUM key to set the starting level | Current level: " + std::to_string(startLevel),
             lx::ALIGN_CENTER, lx::GRAY);
    drawText(lx::Vector(centre, rows - 3), "High Score: " + std::to_string(highScore), lx::ALIGN_CENTER,
             lx::GRAY);
    return 0;
}
