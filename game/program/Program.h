#pragma once

// Tumbra's start and end, everything the program does around the game loop,
// kept apart from main() so that tests can start the whole program headless.

#include <string>

class ProgramFlow;

// Tells the engine the game's name and how to know its data folder, before
// startTumbra: the working directory when it holds the game's files, else
// the folder holding the program (a build folder), else the installed copy's.
void declareTumbraData();

// What the program starts for: a player's games, a replay in the window, or
// the check of a replay, which opens no window and loads no sound.
enum class StartFor { PLAYING, WATCHING, CHECKING };

// Starts the engine, the tile colours and the assets and creates the score
// panel and the info box; to play, also seeds the games, records them and
// creates the menu. False when the engine could not start (nothing of the
// game was made, and nothing of the engine is left running).
bool startTumbra(StartFor purpose = StartFor::PLAYING);

// The run's flow, from startTumbra to stopTumbra; null outside them.
ProgramFlow* programFlow();

// After startTumbra: "" when the game can be played, else one line that
// says what is missing (a window, the font, the tile or grid sprite) and
// where the game looked. Missing banners, sounds and music only degrade.
std::string whatTumbraCannotPlayWithout();

// Deletes every object still in the world, then shuts down the tile colours
// (when they were started), whose sprites the tiles showed, and the engine.
void stopTumbra();

// Brings the game's own managers back to their state in a fresh process and
// drops the run's flow (a fresh flow is a fresh program); a fresh engine runs
// it before it releases the sprites they share.
void resetGameManagers();
