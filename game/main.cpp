// Tumbra: a falling-block puzzle game on the Lumivex engine.

#include "Program.h"

#include <lumivex/core/GameManager.h>

int main() {
    // Start the engine, the game's assets and its first objects.
    if (startTumbra()) {
        // Play until the window is closed or the player quits from the menu.
        lx::GameManager::getInstance().run();
    }
    // Stop everything; the world deletes the objects still in it.
    stopTumbra();
    return 0;
}
