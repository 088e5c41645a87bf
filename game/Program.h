#pragma once

// Tumbra's start and end, everything the program does around the game loop,
// kept apart from main() so that tests can start the whole program headless.

// Starts the engine, the tile colours and the assets, seeds the piece
// randomizer and creates the menu, the score panel and the info box.
// False when the engine could not start (nothing of the game was made).
bool startTumbra();

// Shuts down the tile colours (when they were started) and then the engine,
// which deletes every object still in the world.
void stopTumbra();

// Brings the game's own managers back to their state in a fresh process; a
// fresh engine runs it before it releases the sprites they share.
void resetGameManagers();
