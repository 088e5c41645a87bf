#pragma once

#include <lumivex/world/Event.h>

namespace lx {

inline constexpr const char* OUT_EVENT = "lx::out";

// Sent to an object that has been moved to a position outside the window.
class EventOut : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = OUT_EVENT;

    EventOut() { setType(OUT_EVENT); }
};

} // namespace lx
