/*
 * Measures microseconds against a stored reading; the time source is borrowed, so it must outlive
 * the clock.
 */
#include "core/Clock.h"

namespace lx {

Clock::Clock(TimeSource& timeSource) : source(&timeSource), reference(timeSource.nowMicroseconds()) {}

void Clock::restart() { reference = source->nowMicroseconds(); }

std::int64_t Clock::peek() const {
    const std::int64_t reading = source->nowMicroseconds();
    // Equal readings pass and give 0.
    if (reading < reference) {
        return -1;
    }
    return reading - reference;
}

} // namespace lx
