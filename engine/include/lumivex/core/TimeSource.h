#pragma once

#include <cstdint>

namespace lx {

// The platform's clock and sleep, behind one seam so that the loop's timing
// arithmetic can be driven by a fake clock in tests.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // A monotonic reading in microseconds; only differences matter.
    virtual std::int64_t nowMicroseconds() = 0;
    virtual void sleepMilliseconds(std::int64_t milliseconds) = 0;
    // Ask for (and later release) a 1 ms timer resolution where the platform
    // needs it.
    virtual void beginTimerResolution() {}
    virtual void endTimerResolution() {}
};

// The real clock: std::chrono::steady_clock and std::this_thread::sleep_for.
// Linux sleeps are already accurate to about a millisecond; the timer
// resolution request only takes the timer slack that could delay a wake-up.
TimeSource& systemTimeSource();

} // namespace lx
