#include "play/ClearBanner.h"

#include "play/BesideTheWell.h"
#include "rules/ClassicScoring.h"
#include "rules/GameEvents.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/WorldManager.h>

#include <array>

ClearBanner::ClearBanner() {
    setType("ClearBanner");
    setSolidness(lx::INTANGIBLE);
    setAltitude(4);
}

std::string ClearBanner::wordFor(int rows) {
    constexpr std::array<const char*, 4> WORDS{"SINGLE", "DOUBLE", "TRIPLE", "QUADRUPLE"};
    return rows >= 1 && rows <= 4 ? WORDS[static_cast<std::size_t>(rows - 1)] : "";
}

int ClearBanner::eventHandler(const lx::Event* event) {
    if (const auto* levelEvent = event->as<EventLevel>()) {
        level = levelEvent->getLevel();
        return 0;
    }
    if (event->as<EventClearLine>() != nullptr) {
        if (!clearing) {
            levelOfClear = level;
            clearing = true;
        }
        return 0;
    }
    if (const auto* placement = event->as<EventScore>()) {
        const std::string named = clearing ? wordFor(placement->getLines()) : "";
        clearing = false;
        if (!named.empty()) {
            word = named;
            points = classicPoints(placement->getPoints(), levelOfClear);
            framesLeft = SHOWN_FRAMES;
        }
        return 0;
    }
    // The game-over picture stays as it is.
    if (event->as<EventLose>() != nullptr) {
        framesLeft = 0;
        return 0;
    }
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int ClearBanner::draw() {
    if (framesLeft <= 0) {
        return 0;
    }
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    display.drawString(lx::Vector(BANNER_COLUMN, CLEAR_WORD_ROW), word, lx::ALIGN_CENTER, lx::WHITE);
    std::string pointsText = "+";
    pointsText.append(std::to_string(points));
    display.drawString(lx::Vector(BANNER_COLUMN, CLEAR_WORD_ROW + 1), pointsText, lx::ALIGN_CENTER,
                       lx::YELLOW);
    --framesLeft;
    return 0;
}
