/*
 * Runs the rounds from events: an eaten seed adds points and plants the next one, a crash ends the
 * round, and steps and keys decide when another begins. A restart takes two stages: clearRound
 * sends the restart signal and sets newRoundDue, and a later step calls startRound. Until that
 * step roundOver stays set, which keeps the closing message on screen.
 */
#include "Scoreboard.h"

#include "Garden.h"
#include "Seed.h"
#include "Vine.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>

#include <string>

namespace {

constexpr int POINTS_PER_SEED = 10;
// About a second for the player to see the end of the round.
constexpr int AUTOPILOT_RESTART_PASSES = 30;

} // namespace

Scoreboard::Scoreboard(bool withAutopilot) : autopilot(withAutopilot) {
    setType("Scoreboard");
    setSolidness(lx::INTANGIBLE);
    setAltitude(4);
    startRound();
}

// The best score is left alone here, so it lasts across rounds.
void Scoreboard::startRound() {
    score = 0;
    roundOver = false;
    new Vine(autopilot);
    new Seed;
}

void Scoreboard::clearRound() {
    garden::broadcast(garden::RESTART_EVENT);
    // The old vine stays in the world, and still collides, until the next
    // update deletes it: the new one is planted on the step after that.
    newRoundDue = true;
}

int Scoreboard::eventHandler(const lx::Event* event) {
    const std::string& kind = event->getType();
    const lx::LogManager& log = lx::LogManager::getInstance();
    if (kind == garden::SEED_EATEN_EVENT) {
        score += POINTS_PER_SEED;
        log.writeLog("Scoreboard::eventHandler(): Seed eaten, score %d", score);
        new Seed;
        return 1;
    }
    if (kind == garden::CRASH_EVENT) {
        roundOver = true;
        // Best is updated only at the crash, before startRound sets the score back to 0.
        best = score > best ? score : best;
        passesUntilAutoRestart = AUTOPILOT_RESTART_PASSES;
        log.writeLog("Scoreboard::eventHandler(): The vine withered, score %d, best %d", score, best);
        return 1;
    }
    if (event->as<lx::EventStep>() != nullptr) {
        onStep();
        return 1;
    }
    if (const auto* keyboard = event->as<lx::EventKeyboard>()) {
        if (keyboard->getKeyboardAction() == lx::KEY_PRESSED) {
            onKey(keyboard->getKey());
        }
        return 1;
    }
    return 0;
}

void Scoreboard::onStep() {
    // Tested first, so the countdown rests while a new round is due. With the autopilot on, the
    // 30th step after a crash clears the garden and the following one plants the new round.
    if (newRoundDue) {
        newRoundDue = false;
        startRound();
    } else if (roundOver && autopilot && --passesUntilAutoRestart == 0) {
        clearRound();
    }
}

void Scoreboard::onKey(int key) {
    // Escape works at any time. Enter counts only between a crash and the restart; a second press
    // before the next step would otherwise send the restart signal again.
    if (key == lx::ESCAPE) {
        lx::GameManager::getInstance().setGameOver();
    } else if (key == lx::ENTER && roundOver && !newRoundDue) {
        clearRound();
    }
}

int Scoreboard::draw() {
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    std::string line = "TENDRIL   Score ";
    line += std::to_string(score);
    line += "   Best ";
    // The round in play counts towards the best as soon as it passes it.
    line += std::to_string(score > best ? score : best);
    display.drawString(lx::Vector(garden::LEFT, 1), line, lx::ALIGN_LEFT, lx::GREEN);
    display.drawString(lx::Vector(garden::LEFT + garden::WIDTH, 1), "Arrows steer  Esc quits",
                       lx::ALIGN_RIGHT, lx::GRAY);
    if (roundOver) {
        // With the garden's measures this is column 12 + 30 = 42, row 3 + 13 - 1 = 15; the second
        // message goes two rows lower, on 17.
        const lx::Vector centre(garden::LEFT + garden::WIDTH / 2, garden::TOP + garden::HEIGHT / 2 - 1);
        display.drawString(centre, " The vine withered ", lx::ALIGN_CENTER, lx::YELLOW);
        display.drawString(centre + lx::Vector(0, 2), " Enter: grow again ", lx::ALIGN_CENTER, lx::WHITE);
    }
    return 0;
}
