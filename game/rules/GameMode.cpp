/*
 * Answers the questions that set the modes apart: name, menu neighbour, start level and end. The
 * functions keep no state and use the enum's value as an index, so NAMES must stay in the enum's
 * order.
 */
#include "rules/GameMode.h"

#include <array>

namespace {

constexpr std::array<std::string_view, GAME_MODES> NAMES{"CLASSIC", "SPRINT", "ULTRA"};

} // namespace

std::string_view modeName(GameMode mode) { return NAMES[static_cast<std::size_t>(mode)]; }

std::optional<GameMode> modeNamed(std::string_view name) {
    for (int i = 0; i < GAME_MODES; ++i) {
        if (NAMES[static_cast<std::size_t>(i)] == name) {
            return static_cast<GameMode>(i);
        }
    }
    return std::nullopt;
}

GameMode nextMode(GameMode mode, int direction) {
    // A step left is taken as two steps right, which keeps the remainder from going negative:
    // CLASSIC gives (0 + 2) % 3, ULTRA.
    const int step = direction < 0 ? GAME_MODES - 1 : 1;
    return static_cast<GameMode>((static_cast<int>(mode) + step) % GAME_MODES);
}

int startLevelFor(GameMode mode, int chosenLevel) { return mode == GameMode::SPRINT ? 1 : chosenLevel; }

ModeEnd modeEnd(GameMode mode, int rows, int passes) {
    switch (mode) {
        case GameMode::SPRINT:
            return rows >= SPRINT_GOAL_ROWS ? ModeEnd::GOAL_ROWS_CLEARED : ModeEnd::NOT_YET;
        case GameMode::ULTRA: return passes >= ULTRA_TIME_PASSES ? ModeEnd::TIME_UP : ModeEnd::NOT_YET;
        case GameMode::CLASSIC: break;
    }
    return ModeEnd::NOT_YET;
}
