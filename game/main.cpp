// Tumbra: a falling-block puzzle game on the Lumivex engine.

#include "Assets.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Version.h"

#include <cstdlib>
#include <ctime>

int main() {
    // Start the engine: log, window, input, world and resources.
    lx::GameManager& game = lx::GameManager::getInstance();
    const lx::LogManager& log = lx::LogManager::getInstance();
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!");
    } else {
        log.writeLog("Lumivex Game Engine Version %s", lx::ENGINE_VERSION);
        log.writeLog("Tumbra Lumivex");

        // Everything the game shows and plays, loaded once.
        loadAssets();
        // The pieces come from rand(); one seed per second of start time.
        std::srand(static_cast<unsigned int>(std::time(nullptr)));

        // Play until the window is closed or the player quits from the menu.
        game.run();
    }

    // Stop everything; the world deletes the objects still in it.
    game.shutDown();
    return 0;
}
