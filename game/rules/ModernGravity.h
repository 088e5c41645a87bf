#pragma once

// Levels and fall speeds of the timed modes.

inline constexpr int ROWS_PER_LEVEL = 10;

// The level after `rows` cleared rows in a game begun at `startLevel`
// (below 1 counts as 1): one more for every ten rows.
int levelAfterRows(int startLevel, int rows);

// Seconds a piece takes to fall one row at a level: (0.8 - (level - 1) x
// 0.007) ^ (level - 1). Levels below 1 count as 1, levels above 30 as 30
// (the fall is already far below a pass there).
double fallSeconds(int level);

// The same interval in passes of the clock, rounded to the nearest pass
// and never less than one: 30 passes at level 1 (a second), 24 at level 2,
// one pass from level 11 on.
int fallPasses(int level);
