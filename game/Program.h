#pragma once

// Tumbra's start and end, everything the program does around the game loop,
// kept apart from main() so that tests can start the whole program headless.

#include <string>

// Tells the engine the game's name and how to know its data folder, before
// startTumbra: the working directory when it holds the game's files, else
// the folder holding the program (a build folder), else the installed copy's.
void declareTumbraData();

// Starts the engine, the tile colours and the assets, seeds the piece
// randomizer and creates the menu, the score panel and the info box.
// False when the engine could not start (nothing of the game was made, and
// nothing of the engine is left running).
bool startTumbra();

// After startTumbra: "" when the game can be played, else one line that
// says what is missing (a window, the font, the tile or grid sprite) and
// where the game looked. Missing banners, sounds and music only degrade.
std::string whatTumbraCannotPlayWithout();

// Deletes every object still in the world, then shuts down the tile colours
// (when they were started), whose sprites the tiles showed, and the engine.
void stopTumbra();

// Brings the game's own managers back to their state in a fresh process; a
// fresh engine runs it before it releases the sprites they share.
void resetGameManagers();
