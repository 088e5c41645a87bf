/*
 * Shows one centred line at the bottom of the screen during a replay, asking the player at every
 * draw whether to show the playing or the ended text.
 */
#include "screens/ReplayBanner.h"

#include "play/PanelDrawing.h"
#include "replays/ReplayPlayer.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/WorldManager.h>

ReplayBanner::ReplayBanner(const ReplayPlayer& replayPlayer) : player(replayPlayer) {
    setType("ReplayBanner");
    setSolidness(lx::INTANGIBLE);
    setAltitude(lx::MAX_ALTITUDE);
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    // On an 80 by 24 display this gives (40, 23).
    setPosition(lx::Vector(static_cast<float>(display.getHorizontalChars()) * 0.5f,
                           static_cast<float>(display.getVerticalChars() - 1)));
}

int ReplayBanner::draw() {
    drawText(getPosition(), player.hasEnded() ? ENDED_TEXT : PLAYING_TEXT, lx::ALIGN_CENTER, lx::WHITE);
    return 0;
}
