/*
 * Shows a level rise for a set number of draws, counted by `framesShown`: events set the counter
 * to 0 to begin, draw() advances it, and SHOWN_FRAMES means nothing is shown.
 */
#include "play/LevelBanner.h"

#include "play/BesideTheWell.h"
#include "rules/GameEvents.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/WorldManager.h>

#include <string>

LevelBanner::LevelBanner() {
    setType("LevelBanner");
    setSolidness(lx::INTANGIBLE);
    // Over the score panel, whose level it lights.
    setAltitude(4);
}

int LevelBanner::eventHandler(const lx::Event* event) {
    if (const auto* levelEvent = event->as<EventLevel>()) {
        // Level events before the start or after a loss update the number without showing it.
        if (started && levelEvent->getLevel() > level) {
            framesShown = 0;
        }
        level = levelEvent->getLevel();
        return 0;
    }
    if (const auto* start = event->as<EventStart>()) {
        // A start level of 0 or less keeps the level already known.
        if (start->getLevel() > 0) {
            level = start->getLevel();
        }
        started = true;
        return 0;
    }
    // The game-over picture stays as it is.
    if (event->as<EventLose>() != nullptr) {
        framesShown = SHOWN_FRAMES;
        started = false;
        return 0;
    }
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int LevelBanner::draw() {
    if (framesShown >= SHOWN_FRAMES) {
        return 0;
    }
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    const std::string number = std::to_string(level);
    display.drawString(lx::Vector(BANNER_COLUMN, LEVEL_ROW), "LEVEL " + number, lx::ALIGN_CENTER, lx::CYAN);
    // Draws 0 to 3 light the panel's number, 4 to 7 leave it alone, 8 to 11 light it again.
    if ((framesShown / FLASH_FRAMES) % 2 == 0) {
        display.drawString(lx::Vector(PANEL_LEVEL_COLUMN, PANEL_LEVEL_ROW), number, lx::ALIGN_LEFT,
                           lx::WHITE);
    }
    ++framesShown;
    return 0;
}
