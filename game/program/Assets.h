#pragma once

// What the assets are loaded for: playing loads everything, checking a
// recorded game without a window only the sprites (the tiles' sizes are the
// rules' too).
enum class AssetsFor { PLAYING, CHECKING };

// Loads every sprite, sound and music the game uses, in catalogue order;
// a load that fails has logged its own lines and the next one goes on.
void loadAssets(AssetsFor purpose = AssetsFor::PLAYING);
