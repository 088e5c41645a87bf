#pragma once

// Loads every sprite, sound and music the game uses, in catalogue order;
// a load that fails has logged its own lines and the next one goes on.
void loadAssets();
