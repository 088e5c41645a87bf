#pragma once

// Every game a player starts is recorded and its replay saved when it ends.

// From here on, games started with startPlayersGame are recorded and saved
// in the player's replay folder.
void startRecordingGames();
// Stops recording; a game under way is not saved.
void stopRecordingGames();

// Starts a game from the menu at `startLevel` with the next game seed,
// recorded when recording is on.
void startPlayersGame(int startLevel);
