#pragma once

#include <lumivex/input/Key.h>

#include <array>
#include <optional>

// What a player can ask of the game with a key of their choice.
enum class Action {
    MOVE_LEFT,
    MOVE_RIGHT,
    SOFT_DROP,
    HARD_DROP,
    ROTATE_CW,
    ROTATE_CCW,
    HOLD,
    GHOST,
    PAUSE,
    MUTE,
};
inline constexpr int ACTION_COUNT = 10;

// The key of every action. The menu's keys and the window's are never bound
// (see isReserved); the Pause key pauses besides the pause action's key,
// unless another action has taken it.
class Bindings {
public:
    // The keys of a fresh install: arrows, Space, E, Q, G, P and M.
    Bindings();

    lx::Key keyOf(Action action) const { return keys[index(action)]; }
    void bind(Action action, lx::Key key) { keys[index(action)] = key; }
    // The action whose key this is, if any.
    std::optional<Action> actionOf(lx::Key key) const;

    // Keys that stay the menu's (Escape, Enter, the digits, H and O) or the
    // window's (F11, and the Alt keys since Alt+Enter is full screen).
    static bool isReserved(lx::Key key) { return reservedFor(key) != nullptr; }
    // "menu" or "window" for a reserved key, null for any other.
    static const char* reservedFor(lx::Key key);

private:
    static std::size_t index(Action action) { return static_cast<std::size_t>(action); }

    std::array<lx::Key, ACTION_COUNT> keys{};
};
