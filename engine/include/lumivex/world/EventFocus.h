#pragma once

#include <lumivex/world/Event.h>

namespace lx {

inline constexpr const char* FOCUS_EVENT = "lx::focus";

// The window gained or lost the keyboard focus. On a loss every key still
// held has already been released by its own keyboard event.
class EventFocus : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = FOCUS_EVENT;

    explicit EventFocus(bool focusGained = true) : gained(focusGained) { setType(FOCUS_EVENT); }

    bool isGained() const { return gained; }
    bool isLost() const { return !gained; }

private:
    bool gained;
};

} // namespace lx
