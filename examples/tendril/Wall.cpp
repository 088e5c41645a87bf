/*
 * Makes one stretch of wall a single object whose box covers all its cells, and draws it cell by
 * cell from the box's corner.
 */
#include "Wall.h"

#include "Garden.h"

#include <lumivex/display/DisplayManager.h>

Wall::Wall(int column, int row, int wallLength, bool isVertical) : length(wallLength), vertical(isVertical) {
    setType(garden::WALL);
    setPosition(garden::cellCentre(column, row));
    setAltitude(1);
    // One box over the whole stretch: four objects make the garden's wall.
    const auto extent = static_cast<float>(length);
    // The position is the first cell's centre, so the box starts half a cell before it: column 12
    // with length 60 spans x from 12 to 72.
    setBox(lx::Box(lx::Vector(-0.5f, -0.5f), vertical ? 1.0f : extent, vertical ? extent : 1.0f));
}

int Wall::draw() {
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    const lx::Vector corner = getPosition() + getBox().getCorner();
    for (int i = 0; i < length; ++i) {
        const auto offset = static_cast<float>(i);
        const lx::Vector cell =
            vertical ? lx::Vector(corner.x, corner.y + offset) : lx::Vector(corner.x + offset, corner.y);
        display.drawCh(cell, '#', lx::GRAY);
    }
    return 0;
}
