/*
 * Keeps the numbers of the running game and turns events into changes of them. Placements, drops,
 * steps and keys arrive in eventHandler(); whether `timed` holds a game picks the rules: classic
 * points and thresholds, or the TimedGame's own numbers, copied back after a lock or drop. Changes
 * go out as EventLevel and EventNumbers. start() readies the state for a game; EventLose then
 * stops the clock, and EventEnd clears the numbers. `active` decides whether the panel is drawn
 * and what Escape does.
 */
#include "screens/Score.h"

#include "files/ScoreStore.h"
#include "play/PanelDrawing.h"
#include "play/Tetronimo.h"
#include "rules/ClassicScoring.h"
#include "rules/GameEvents.h"
#include "screens/MainMenu.h"
#include "screens/ScreenFlow.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr lx::Vector PANEL_POSITION{5.0f, 2.0f};
constexpr const char* EDGE = " ___________________";
constexpr int FIRST_SIDE_ROW = 2;
constexpr int LAST_SIDE_ROW = 14;
constexpr int RIGHT_SIDE_COLUMN = 20;

struct Threshold {
    int score;
    int level;
};

// Ascending, so that one placement passing several raises the level step by step.
constexpr std::array<Threshold, 9> LEVEL_THRESHOLDS{{
    {1000, 2},
    {3000, 3},
    {6000, 4},
    {10000, 5},
    {15000, 6},
    {21000, 7},
    {30000, 8},
    {50000, 9},
    {1000000, 10},
}};

} // namespace

Score::Score(ScreenFlow* screenFlow) : flow(screenFlow) {
    setType("Score");
    setPosition(PANEL_POSITION);
    setSolidness(lx::INTANGIBLE);
    setLevel(1);
    setAltitude(3);
    if (flow != nullptr && flow->scores() != nullptr) {
        highScore = flow->scores()->best();
    }
    lx::LogManager::getInstance().writeLog("Score::Score(): Creating score at (%f, %f)",
                                           static_cast<double>(PANEL_POSITION.x),
                                           static_cast<double>(PANEL_POSITION.y));
}

// The field changes before either event goes out, so a listener that calls getLevel() while
// hearing EventLevel already gets the new level.
void Score::setLevel(int newLevel) {
    if (newLevel < 1) {
        return;
    }
    level = newLevel;
    const EventLevel changed(level);
    lx::WorldManager::getInstance().sendEvent(&changed);
    tellNumbers();
}

void Score::tellNumbers() const {
    const EventNumbers numbers(getNumbers());
    lx::WorldManager::getInstance().sendEvent(&numbers);
}

void Score::noteBest(int best) { highScore = std::max(highScore, best); }

GameNumbers Score::getNumbers() const {
    GameNumbers numbers;
    numbers.score = score;
    numbers.lines = lines;
    numbers.level = level;
    numbers.startLevel = startLevel;
    // A classic game has no clock or statistics here, so these fields keep the values GameNumbers
    // starts with.
    if (timed) {
        numbers.mode = timed->mode();
        numbers.clockPasses = timed->clockPasses();
        numbers.statistics = timed->statistics();
    }
    return numbers;
}

int Score::eventHandler(const lx::Event* event) {
    if (const auto* placement = event->as<EventScore>()) {
        if (timed) {
            addTimedLock(*placement);
        } else {
            addPlacement(*placement);
        }
        return 1;
    }
    if (const auto* dropped = event->as<EventDropped>()) {
        addDrop(*dropped);
        return 1;
    }
    if (event->as<lx::EventStep>() != nullptr) {
        clockPass();
        return 0;
    }
    if (const auto* startEvent = event->as<EventStart>()) {
        start(startEvent->getLevel(), startEvent->isDemo(), startEvent->getMode());
        return 1;
    }
    // `active` stays true after a loss: the panel is still drawn with the final numbers, and
    // Escape still goes through endGame() instead of quitting.
    if (event->as<EventLose>() != nullptr) {
        over = true;
        return 0;
    }
    if (event->as<EventEnd>() != nullptr) {
        // A player's game has been put away already; a demo is put away here.
        active = false;
        demo = false;
        score = 0;
        lines = 0;
        timed.reset();
        return 0;
    }
    if (const auto* key = event->as<lx::EventKeyboard>()) {
        // A demo's keys were another game's: they leave nothing. Keys held
        // back by the flow reach the panel when it lets them go. The options
        // screen has every key while it is up: Escape leaves it.
        const bool heard = !demo && (flow == nullptr || (!flow->keysWaiting() && !flow->optionsOpen()));
        if (heard && key->getKeyboardAction() == lx::KEY_PRESSED && key->getKey() == lx::ESCAPE) {
            escape();
        }
        return 1;
    }
    return 0;
}

// Points are scaled by the level held before this placement; only then may the new score raise it.
// A placement that takes the score past 1000 at level 1 is itself counted at level 1, and the next
// one at level 2.
void Score::addPlacement(const EventScore& placement) {
    const int amount = classicPoints(placement.getPoints(), level);
    if (amount > 0) {
        score += amount;
        if (score > highScore && !demo) {
            highScore = score;
        }
    }
    raiseLevelAtThresholds();
    lines += placement.getLines();
    tellNumbers();
}

// Rows, score and level are copied from `timed`, which keeps its own totals, so nothing is added
// here. The final numbers are told before the check for the end, so listeners have them when
// EventLose arrives.
void Score::addTimedLock(const EventScore& placement) {
    const LockAward award = timed->lock(placement.getOutcome());
    lines = timed->rows();
    noteScore();
    if (timed->level() != level) {
        setLevel(timed->level());
    }
    const EventLockAward told(award);
    lx::WorldManager::getInstance().sendEvent(&told);
    tellNumbers();
    endTimedGameWhenOver();
}

// Only timed games count dropped cells; a classic game ignores the event.
void Score::addDrop(const EventDropped& dropped) {
    if (!timed) {
        return;
    }
    if (dropped.isHard()) {
        timed->hardDrop(dropped.getCells());
    } else {
        timed->softDrop(dropped.getCells());
    }
    noteScore();
    tellNumbers();
}

void Score::noteScore() {
    score = timed->score();
    if (score > highScore && !demo) {
        highScore = score;
    }
}

// Runs at every step but counts only in an active timed game that is not over. The pause is read
// from the falling piece; with no piece in the world the clock keeps running. The cast relies on
// the type name "Tetronimo" belonging to Tetronimo objects alone.
void Score::clockPass() {
    if (!active || !timed || over) {
        return;
    }
    const auto* piece =
        static_cast<const Tetronimo*>(lx::WorldManager::getInstance().firstOfType("Tetronimo"));
    if (piece != nullptr && piece->isPaused()) {
        return;
    }
    timed->pass();
    tellNumbers();
    endTimedGameWhenOver();
}

void Score::endTimedGameWhenOver() {
    const ModeEnd end = timed->end();
    // Both a lock and a clock pass can find the mode over; `over`, set when this panel hears the
    // EventLose sent below, keeps the ending from happening twice.
    if (over || end == ModeEnd::NOT_YET) {
        return;
    }
    lx::LogManager::getInstance().writeLog("Score::endTimedGameWhenOver(): %s over after %d passes: %s",
                                           std::string(modeName(timed->mode())).c_str(), timed->clockPasses(),
                                           end == ModeEnd::TIME_UP ? "time is up" : "rows cleared");
    const EventLose lose;
    lx::WorldManager::getInstance().sendEvent(&lose);
    // A demo ends without touching the music.
    if (demo) {
        return;
    }
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    if (lx::Music* main = resources.getMusic("tumbra_music_main")) {
        main->stop();
    }
    if (lx::Music* gameOver = resources.getMusic("tumbra_music_gameover")) {
        gameOver->play(false);
    }
}

// Levels only rise. From level 1, a jump from 900 to 3200 points sends level 2 and then level 3. A
// game started at level 5 stays there until 15000, since the earlier thresholds lead to level 5 at
// most.
void Score::raiseLevelAtThresholds() {
    for (const Threshold& threshold : LEVEL_THRESHOLDS) {
        if (score >= threshold.score && level < threshold.level) {
            setLevel(threshold.level);
        }
    }
}

void Score::start(int chosenLevel, bool isDemo, GameMode mode) {
    demo = isDemo;
    score = 0;
    lines = 0;
    active = true;
    over = false;
    timed.reset();
    if (mode != GameMode::CLASSIC) {
        timed.emplace(mode, chosenLevel);
    }
    // Read again for each game because every mode has its own best; without a table the high score
    // so far is kept.
    if (flow != nullptr && flow->scores() != nullptr) {
        highScore = flow->scores()->best(mode);
    }
    // A timed game decides its own starting level, which can differ from the chosen one, so the
    // level is taken from it.
    setLevel(timed ? timed->level() : chosenLevel);
    startLevel = level;
}

// Tries the nearest thing to leave first: a game, then the best-ten table, then the program.
void Score::escape() {
    if (active) {
        endGame();
        return;
    }
    // Escape on the menu first closes the best-ten table the menu shows.
    if (flow != nullptr && flow->closeTable()) {
        return;
    }
    lx::LogManager::getInstance().writeLog("Score::eventHandler(): ESCAPE pressed, quitting.");
    lx::GameManager::getInstance().setGameOver();
}

void Score::endGame() {
    // Must come before the numbers are cleared, because the flow enters and saves the game from
    // them. A demo is not entered.
    if (flow != nullptr && !demo) {
        flow->gameLeft();
    }
    active = false;
    score = 0;
    lines = 0;
    lx::WorldManager& world = lx::WorldManager::getInstance();
    const EventLose lose;
    world.sendEvent(&lose);
    const EventEnd end;
    world.sendEvent(&end);
    lx::LogManager::getInstance().writeLog("Score::eventHandler(): ESCAPE pressed, ending game.");
    if (lx::Music* main = lx::ResourceManager::getInstance().getMusic("tumbra_music_main")) {
        main->stop();
    }
    // The game just ended stays in the world until the end of this pass.
    new MainMenu(highScore, flow);
}

int Score::draw() {
    if (!active) {
        return 0;
    }
    const lx::Vector at = getPosition();
    drawText(at, EDGE, alignment, color);
    drawText(at + lx::Vector(0, LAST_SIDE_ROW), EDGE, alignment, color);
    drawText(at + lx::Vector(0, 1), "|_______SCORE_______|", alignment, color);
    for (int i = FIRST_SIDE_ROW; i <= LAST_SIDE_ROW; ++i) {
        drawText(at + lx::Vector(0, static_cast<float>(i)), "|", alignment, color);
        drawText(at + lx::Vector(RIGHT_SIDE_COLUMN, static_cast<float>(i)), "|", alignment, color);
    }
    // The cap is applied to the stored numbers, not just to the text, so getScore() and getLines()
    // return the held values afterwards.
    if (score > SCORE_CAP) {
        score = SCORE_CAP;
        highScore = SCORE_CAP;
    }
    if (lines > SCORE_CAP) {
        lines = SCORE_CAP;
    }
    const lx::Vector text = at + lx::Vector(2, 0);
    drawText(text + lx::Vector(0, 3), "Score:", alignment, color);
    drawText(text + lx::Vector(0, 4), std::to_string(score), alignment, color);
    drawText(text + lx::Vector(0, 6), "High Score:", alignment, color);
    drawText(text + lx::Vector(0, 7), std::to_string(highScore), alignment, color);
    drawText(text + lx::Vector(0, 9), "Level:", alignment, color);
    drawText(text + lx::Vector(0, 10), std::to_string(level), alignment, color);
    drawText(text + lx::Vector(0, 12), "Lines:", alignment, color);
    drawText(text + lx::Vector(0, 13), std::to_string(lines), alignment, color);
    return 0;
}
