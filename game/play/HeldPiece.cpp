/*
 * Draws a fixed box with the held piece's preview in it, afresh at each draw() from the stored
 * type. The falling piece creates the panel and sets that type; the panel reads no game state
 * itself and schedules its own deletion on EventEnd.
 */
#include "play/HeldPiece.h"

#include "play/PanelDrawing.h"
#include "rules/GameEvents.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/world/WorldManager.h>

namespace {

constexpr lx::Vector PANEL_POSITION{62.0f, 2.0f};
constexpr const char* EDGE = "________";
// The box's inner rows, below its title.
constexpr int FIRST_SIDE_ROW = 2;
constexpr int LAST_SIDE_ROW = 7;

} // namespace

HeldPiece::HeldPiece() {
    setType("HeldPiece");
    setPosition(PANEL_POSITION);
    setAltitude(3);
    setSolidness(lx::INTANGIBLE);
    lx::LogManager::getInstance().writeLog("HeldPiece::HeldPiece(): Creating held piece box at (%f, %f)",
                                           static_cast<double>(PANEL_POSITION.x),
                                           static_cast<double>(PANEL_POSITION.y));
}

int HeldPiece::eventHandler(const lx::Event* event) {
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int HeldPiece::draw() {
    const lx::Vector at = getPosition();
    drawText(at, EDGE, alignment, color);
    drawText(at + lx::Vector(0, LAST_SIDE_ROW), EDGE, alignment, color);
    // The title is ten characters wide with its bars, so centred it spans offsets -5 to 4, the
    // columns where the side bars continue below it.
    drawText(at + lx::Vector(0, 1), "|__HELD__|", alignment, color);
    for (int i = FIRST_SIDE_ROW; i <= LAST_SIDE_ROW; ++i) {
        drawText(at + lx::Vector(-5, static_cast<float>(i)), "|", alignment, color);
        drawText(at + lx::Vector(4, static_cast<float>(i)), "|", alignment, color);
    }
    // Four rows of picture, at offsets 3 to 6, fit between the title and the bottom edge at 7.
    drawPreview(heldType, at.x, at.y + 3, alignment);
    return 0;
}
