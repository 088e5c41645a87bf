#pragma once

#include <optional>
#include <string_view>

// The games Tumbra offers: the endless classic one, SPRINT (clear 40 rows as
// fast as possible) and ULTRA (the most points in two minutes).
enum class GameMode { CLASSIC, SPRINT, ULTRA };

inline constexpr int GAME_MODES = 3;
inline constexpr int SPRINT_GOAL_ROWS = 40;
inline constexpr int ULTRA_TIME_PASSES = 3600; // 2:00.00 on the clock

// "CLASSIC", "SPRINT" or "ULTRA", as the menu and the files name them.
std::string_view modeName(GameMode mode);
// The mode of a name, exactly as modeName gives it; nothing for any other text.
std::optional<GameMode> modeNamed(std::string_view name);

// The mode beside `mode` on the menu (+1 to the right, -1 to the left),
// going round from the last to the first.
GameMode nextMode(GameMode mode, int direction);

// The level a game starts at: the one chosen on the menu, but SPRINT
// always starts at level 1.
int startLevelFor(GameMode mode, int chosenLevel);

// Why a game of a mode is over, apart from a top-out, which ends any mode.
enum class ModeEnd { NOT_YET, GOAL_ROWS_CLEARED, TIME_UP };

// Whether a game is over after `rows` cleared rows and `passes` counted by
// the clock (pause excluded). SPRINT ends with the lock that clears its 40th
// row, its time being the passes counted up to that lock; ULTRA ends when the
// clock reaches 3,600 passes; CLASSIC never ends this way.
ModeEnd modeEnd(GameMode mode, int rows, int passes);
