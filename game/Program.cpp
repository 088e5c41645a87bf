#include "Program.h"

#include "Assets.h"
#include "InfoBox.h"
#include "MainMenu.h"
#include "Score.h"
#include "TileColorManager.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/Version.h>

#include <cstdlib>
#include <ctime>

namespace {

bool tileColorsStarted = false;

} // namespace

bool startTumbra() {
    lx::GameManager& game = lx::GameManager::getInstance();
    const lx::LogManager& log = lx::LogManager::getInstance();
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!");
        return false;
    }
    log.writeLog("Lumivex Game Engine Version %s", lx::ENGINE_VERSION);
    log.writeLog("Tumbra Lumivex");

    TileColorManager::getInstance().startUp();
    tileColorsStarted = true;
    // Everything the game shows and plays, loaded once.
    loadAssets();
    // The pieces come from rand(); one seed per second of start time.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    // The objects that live as long as the program; the world owns them.
    new MainMenu(0);
    new Score;
    new InfoBox;
    return true;
}

void stopTumbra() {
    if (tileColorsStarted) {
        TileColorManager::getInstance().shutDown();
        tileColorsStarted = false;
    }
    lx::GameManager::getInstance().shutDown();
}

void resetGameManagers() {
    TileColorManager::getInstance().reset();
    tileColorsStarted = false;
}
