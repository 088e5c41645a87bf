// Tumbra: a falling-block puzzle game on the Lumivex engine.

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/Version.h"

int main() {
    // Start the engine: log, window, input, world and resources.
    lx::GameManager& game = lx::GameManager::getInstance();
    const lx::LogManager& log = lx::LogManager::getInstance();
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!");
    } else {
        log.writeLog("Lumivex Game Engine Version %s", lx::ENGINE_VERSION);
        log.writeLog("Tumbra Lumivex");

        // Play until the window is closed or the player quits from the menu.
        game.run();
    }

    // Stop everything; the world deletes the objects still in it.
    game.shutDown();
    return 0;
}
