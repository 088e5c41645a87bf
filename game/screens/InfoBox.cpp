#include "screens/InfoBox.h"

#include "play/PanelDrawing.h"
#include "rules/GameEvents.h"

#include <lumivex/core/LogManager.h>

#include <array>
#include <string>

namespace {

constexpr lx::Vector BOX_POSITION{15.0f, 17.0f};
constexpr const char* EDGE = "___________________";
constexpr int FIRST_SIDE_ROW = 2;
constexpr int LAST_SIDE_ROW = 13;
constexpr int SIDE_OFFSET = 10;
constexpr int FIRST_TEXT_ROW = 3;

constexpr std::array<const char*, 10> CONTROLS{
    "Left: Move Left", "Right: Move Right", "Down: Fast Drop", "Up: Slam Down",     "Space: Hold Piece",
    "E: Rotate CW",    "Q: Rotate CCW",     "G: Toggle Ghost", "P: Pause  M: Mute", "ESC: To Menu",
};

// The game-over text leaves a row free between its two lines.
constexpr const char* GAME_OVER_TEXT = "GAME OVER!!";
constexpr const char* GAME_OVER_HINT = "Press ESC to Exit";
constexpr int RANK_ROW = FIRST_TEXT_ROW + 4;

std::string rankTextOf(const EventScoreEntered& entered) {
    if (entered.getRank() == 1) {
        return "New best score!";
    }
    return "Rank " + std::to_string(entered.getRank()) + " of " + std::to_string(entered.getEntries());
}

} // namespace

InfoBox::InfoBox() {
    setType("InfoBox");
    setSolidness(lx::INTANGIBLE);
    setPosition(BOX_POSITION);
    setAltitude(3);
    lx::LogManager::getInstance().writeLog("InfoBox::InfoBox(): Creating info box at (%f, %f)",
                                           static_cast<double>(BOX_POSITION.x),
                                           static_cast<double>(BOX_POSITION.y));
}

int InfoBox::eventHandler(const lx::Event* event) {
    if (const auto* start = event->as<EventStart>()) {
        // A demo plays behind the menu's lines, which this box would crowd.
        visible = !start->isDemo();
        rankText.clear();
        return 1;
    }
    if (const auto* entered = event->as<EventScoreEntered>()) {
        rankText = rankTextOf(*entered);
        return 1;
    }
    if (event->as<EventLose>() != nullptr) {
        gameLost = true;
        return 1;
    }
    if (event->as<EventEnd>() != nullptr) {
        visible = false;
        gameLost = false;
        rankText.clear();
        return 1;
    }
    return 0;
}

int InfoBox::draw() {
    if (!visible) {
        return 0;
    }
    const lx::Vector at = getPosition();
    drawFrame(at);
    if (gameLost) {
        drawText(at + lx::Vector(0, FIRST_TEXT_ROW), GAME_OVER_TEXT, alignment, color);
        drawText(at + lx::Vector(0, FIRST_TEXT_ROW + 2), GAME_OVER_HINT, alignment, color);
        if (!rankText.empty()) {
            drawText(at + lx::Vector(0, RANK_ROW), rankText, alignment, color);
        }
    } else {
        for (std::size_t i = 0; i < CONTROLS.size(); ++i) {
            drawText(at + lx::Vector(0, static_cast<float>(FIRST_TEXT_ROW + static_cast<int>(i))),
                     CONTROLS[i], alignment, color);
        }
    }
    return 0;
}

void InfoBox::drawFrame(lx::Vector at) const {
    drawText(at, EDGE, alignment, color);
    drawText(at + lx::Vector(0, LAST_SIDE_ROW), EDGE, alignment, color);
    drawText(at + lx::Vector(0, 1), "|______TUMBRA_______|", alignment, color);
    for (int i = FIRST_SIDE_ROW; i <= LAST_SIDE_ROW; ++i) {
        drawText(at + lx::Vector(-SIDE_OFFSET, static_cast<float>(i)), "|", alignment, color);
        drawText(at + lx::Vector(SIDE_OFFSET, static_cast<float>(i)), "|", alignment, color);
    }
}
