#pragma once

class ScoreStore;

// Every game a player starts is recorded and its replay saved when it ends.

// From here on, games started with startPlayersGame are recorded and saved
// in the player's replay folder, keeping those of the games in `scores`
// (which outlives the recording; null keeps none but the latest).
void startRecordingGames(const ScoreStore* scores);
// Stops recording; a game under way is not saved.
void stopRecordingGames();

// Starts a game from the menu at `startLevel` with the next game seed and
// the settings in force, recorded when recording is on.
void startPlayersGame(int startLevel);
