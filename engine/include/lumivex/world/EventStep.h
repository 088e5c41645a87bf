#pragma once

#include <lumivex/world/Event.h>

namespace lx {

inline constexpr const char* STEP_EVENT = "lx::step";

// Sent by the game loop to every object once per pass, after drawing.
class EventStep : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = STEP_EVENT;

    EventStep() { setType(STEP_EVENT); }
    explicit EventStep(int count) : stepCount(count) { setType(STEP_EVENT); }

    int getStepCount() const { return stepCount; }
    void setStepCount(int count) { stepCount = count; }

private:
    int stepCount = 0;
};

} // namespace lx
