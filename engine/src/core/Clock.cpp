#include <lumivex/core/Clock.h>

namespace lx {
namespace {

// Readings are whole milliseconds, as a calendar clock's are. The loop works
// in milliseconds; with finer readings the part of a millisecond it drops
// from every pass would be lost for good and each pass would run up to a
// millisecond long. Whole-millisecond readings keep those parts in the next
// reading, so the passes average the frame time exactly.
std::int64_t wholeMilliseconds(std::int64_t microseconds) { return microseconds / 1000 * 1000; }

} // namespace

Clock::Clock(TimeSource& timeSource)
    : source(&timeSource), reference(wholeMilliseconds(timeSource.nowMicroseconds())) {}

void Clock::restart() { reference = wholeMilliseconds(source->nowMicroseconds()); }

std::int64_t Clock::peek() const {
    const std::int64_t reading = wholeMilliseconds(source->nowMicroseconds());
    if (reading < reference) {
        return -1;
    }
    return reading - reference;
}

} // namespace lx
