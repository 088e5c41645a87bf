#include "play/PauseCover.h"

#include "play/PanelDrawing.h"

#include <lumivex/display/DisplayManager.h>

#include <array>

namespace {

// Everything right of the score panel and the info box: the well, its walls
// and the two piece panels.
constexpr int FIRST_COVERED_COLUMN = 28;
// The middle of the well, where the box stands.
constexpr float BOX_CENTRE_X = 42.0f;
constexpr float BOX_TOP_ROW = 12.0f;

} // namespace

PauseCover::PauseCover(std::string resumeKey) : resumeHint(std::move(resumeKey) + " to resume") {
    setType("PauseCover");
    setSolidness(lx::INTANGIBLE);
    // Above the tiles and the panels.
    setAltitude(4);
}

int PauseCover::draw() {
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    const std::string blank(static_cast<std::size_t>(display.getHorizontalChars() - FIRST_COVERED_COLUMN),
                            ' ');
    for (int row = 0; row < display.getVerticalChars(); ++row) {
        drawText(lx::Vector(FIRST_COVERED_COLUMN, static_cast<float>(row)), blank, lx::ALIGN_LEFT, lx::WHITE);
    }
    const std::array<std::string, 6> frame{
        " ________________ ", "|                |", "|     PAUSED     |",
        "|                |", "|                |", "|________________|",
    };
    for (std::size_t i = 0; i < frame.size(); ++i) {
        drawText(lx::Vector(BOX_CENTRE_X, BOX_TOP_ROW + static_cast<float>(i)), frame[i], lx::ALIGN_CENTER,
                 lx::WHITE);
    }
    drawText(lx::Vector(BOX_CENTRE_X, BOX_TOP_ROW + 4), resumeHint, lx::ALIGN_CENTER, lx::WHITE);
    return 0;
}
