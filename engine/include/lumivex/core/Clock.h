#pragma once

#include <lumivex/core/TimeSource.h>

#include <cstdint>

namespace lx {

// Measures elapsed time for the game loop, from readings of the time source
// cut to whole milliseconds.
class Clock {
public:
    explicit Clock(TimeSource& source = systemTimeSource());

    // Makes the current reading the reference.
    void restart();
    // Microseconds since the reference, without changing it; -1 when the
    // reading went backwards.
    std::int64_t peek() const;

private:
    TimeSource* source;
    std::int64_t reference;
};

} // namespace lx
