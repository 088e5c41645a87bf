/*
 * Turns key presses and releases into commands, with auto-shift counted in passes. A press answers
 * at once and marks its direction as the shifting one; pass() then advances the counts and repeats
 * that direction when due.
 */
#include "rules/Controls.h"

#include <cmath>

namespace {

constexpr double PASS_MS = 33.0;

bool isDirection(Action action) { return action == Action::MOVE_LEFT || action == Action::MOVE_RIGHT; }

Action opposite(Action direction) {
    return direction == Action::MOVE_LEFT ? Action::MOVE_RIGHT : Action::MOVE_LEFT;
}

} // namespace

Controls::Controls(const Bindings& keys, int delayPasses, int repeatPasses)
    : bindings(keys), delay(delayPasses), repeat(repeatPasses) {}

// For example, 170 ms is 5.15 passes and gives 5; anything under half a pass gives 0.
int Controls::passesOf(int milliseconds) {
    return static_cast<int>(std::lround(static_cast<double>(milliseconds) / PASS_MS));
}

std::optional<Command> Controls::press(lx::Key key) {
    const std::optional<Action> action = bindings.actionOf(key);
    if (!action) {
        return std::nullopt;
    }
    if (isDirection(*action)) {
        // The press's own pass is not counted: the first step after it is 0.
        direction(*action) = Direction{true, -1};
        shifting = action;
    }
    return Command{*action};
}

void Controls::release(lx::Key key) {
    const std::optional<Action> action = bindings.actionOf(key);
    if (!action || !isDirection(*action)) {
        return;
    }
    direction(*action).held = false;
    if (shifting == action) {
        shifting = direction(opposite(*action)).held ? std::optional(opposite(*action)) : std::nullopt;
    }
}

std::optional<Command> Controls::pass() {
    // Both held directions count, not just the shifting one, so the other has its true count when
    // the repeat returns to it.
    for (Direction* held : {&left, &right}) {
        if (held->held) {
            ++held->passesHeld;
        }
    }
    if (!shifting || !isRepeatDue(direction(*shifting).passesHeld)) {
        return std::nullopt;
    }
    return Command{*shifting, repeat == 0 ? TO_THE_WALL : 1};
}

bool Controls::isRepeatDue(int passesHeld) const {
    if (passesHeld < delay) {
        // With a delay of 5 and a rate of 2, repeats fall at counts 5, 7 and 9. Testing for 0
        // first also avoids a remainder by zero.
        return false;
    }
    // Once at the wall a rate of 0 keeps it there, every pass.
    return repeat == 0 || (passesHeld - delay) % repeat == 0;
}

void Controls::newPiece() {
    // Only the counts restart; a held key stays held and reads 0 at the next pass.
    for (Direction* held : {&left, &right}) {
        held->passesHeld = -1;
    }
}
