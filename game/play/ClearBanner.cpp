/*
 * Turns the game's events into a short text beside the well and draws it until its frames run out.
 * In CLASSIC the words come from a clear followed by its score event; in the other modes they come
 * from the lock's award. Both paths end in show(), which replaces whatever was showing, and draw()
 * then counts the frames down.
 */
#include "play/ClearBanner.h"

#include "play/BesideTheWell.h"
#include "rules/ClassicScoring.h"
#include "rules/GameEvents.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <array>

namespace {

// Rows from the word row down to the level banner's.
constexpr std::size_t MAX_LINES_FROM_WORD_ROW = 4;

} // namespace

ClearBanner::ClearBanner() {
    setType("ClearBanner");
    setSolidness(lx::INTANGIBLE);
    setAltitude(4);
}

std::string ClearBanner::wordFor(int rows) {
    constexpr std::array<const char*, 4> WORDS{"SINGLE", "DOUBLE", "TRIPLE", "QUADRUPLE"};
    return rows >= 1 && rows <= 4 ? WORDS[static_cast<std::size_t>(rows - 1)] : "";
}

void ClearBanner::show(std::vector<std::string> shownWords, int shownPoints) {
    words = std::move(shownWords);
    points = shownPoints;
    framesLeft = SHOWN_FRAMES;
}

std::vector<std::string> ClearBanner::shownLines() const {
    if (framesLeft <= 0) {
        return {};
    }
    std::vector<std::string> lines = words;
    std::string pointsText = "+";
    pointsText.append(std::to_string(points));
    lines.push_back(std::move(pointsText));
    return lines;
}

int ClearBanner::eventHandler(const lx::Event* event) {
    if (const auto* start = event->as<EventStart>()) {
        timed = start->getMode() != GameMode::CLASSIC;
        return 0;
    }
    if (const auto* told = event->as<EventLockAward>()) {
        if (!told->getAward().words.empty()) {
            show(told->getAward().words, told->getAward().points);
        }
        return 0;
    }
    if (const auto* levelEvent = event->as<EventLevel>()) {
        level = levelEvent->getLevel();
        return 0;
    }
    if (event->as<EventClearLine>() != nullptr) {
        // Only the first row of a placement takes the level, so a later EventLevel cannot change
        // it: a clear begun at level 1 still scores at 1 if level 2 is announced before the score.
        if (!clearing) {
            levelOfClear = level;
            clearing = true;
        }
        return 0;
    }
    if (const auto* placement = event->as<EventScore>()) {
        const std::string named = clearing && !timed ? wordFor(placement->getLines()) : "";
        // Reset on every score, in timed modes too, or the next clear would keep this one's level.
        clearing = false;
        if (!named.empty()) {
            show({named}, classicPoints(placement->getPoints(), levelOfClear));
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
    const std::vector<std::string> lines = shownLines();
    // Returning here also keeps framesLeft from falling below zero.
    if (lines.empty()) {
        return 0;
    }
    // A long award starts higher, so that its points stay clear of the level
    // banner below.
    const auto extra = static_cast<float>(std::max<std::size_t>(lines.size(), MAX_LINES_FROM_WORD_ROW) -
                                          MAX_LINES_FROM_WORD_ROW);
    // Five lines give an extra of 1: they fill rows 11 to 15, just above the level banner at 16.
    // Four or fewer start at row 12.
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    float row = CLEAR_WORD_ROW - extra;
    for (std::size_t i = 0; i < lines.size(); ++i, ++row) {
        const bool isPoints = i + 1 == lines.size();
        display.drawString(lx::Vector(BANNER_COLUMN, row), lines[i], lx::ALIGN_CENTER,
                           isPoints ? lx::YELLOW : lx::WHITE);
    }
    --framesLeft;
    return 0;
}
