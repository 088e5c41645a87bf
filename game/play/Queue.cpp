/*
 * Keeps a short list of upcoming piece types and draws them in a fixed box, the next piece on top.
 * The list starts as zeros and is filled from the back by push(), so QUEUE_LENGTH pushes are
 * needed before every place holds a piece. On EventEnd the panel schedules its own deletion.
 */
#include "play/Queue.h"

#include "play/PanelDrawing.h"
#include "rules/GameEvents.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>

namespace {

constexpr lx::Vector PANEL_POSITION{74.0f, 2.0f};
constexpr const char* EDGE = "________";
constexpr int FIRST_SIDE_ROW = 2;
constexpr int LAST_SIDE_ROW = 27;
// Each preview takes five rows: four of picture and one between.
constexpr int ROWS_PER_PIECE = 5;
// With five rows to a piece, the previews start at offsets 3, 8, 13, 18 and 23. The last one ends
// at 26, just above the bottom edge at 27.
constexpr int FIRST_PREVIEW_ROW = 3;

} // namespace

Queue::Queue() {
    setType("Queue");
    setPosition(PANEL_POSITION);
    setAltitude(3);
    setSolidness(lx::INTANGIBLE);
    lx::LogManager::getInstance().writeLog("Queue::Queue(): Creating Queue box at (%f, %f)",
                                           static_cast<double>(PANEL_POSITION.x),
                                           static_cast<double>(PANEL_POSITION.y));
}

void Queue::push(int pieceType) {
    // From 1 2 3 4 5, pushing 6 gives 2 3 4 5 6. The shift leaves the last place to be overwritten
    // by the next line.
    std::shift_left(nextTypes.begin(), nextTypes.end(), 1);
    nextTypes.back() = pieceType;
}

int Queue::eventHandler(const lx::Event* event) {
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int Queue::draw() {
    const lx::Vector at = getPosition();
    drawText(at, EDGE, alignment, color);
    drawText(at + lx::Vector(0, 1), "|__NEXT__|", alignment, color);
    for (int i = FIRST_SIDE_ROW; i <= LAST_SIDE_ROW; ++i) {
        drawText(at + lx::Vector(-5, static_cast<float>(i)), "|", alignment, color);
        drawText(at + lx::Vector(4, static_cast<float>(i)), "|", alignment, color);
    }
    drawText(at + lx::Vector(0, LAST_SIDE_ROW), EDGE, alignment, color);
    for (int k = 0; k < QUEUE_LENGTH; ++k) {
        drawPreview(nextType(k), at.x, at.y + static_cast<float>(ROWS_PER_PIECE * k + FIRST_PREVIEW_ROW),
                    alignment);
    }
    return 0;
}
