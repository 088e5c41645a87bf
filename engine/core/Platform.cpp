/*
 * Supplies one process-wide time source, backed by the standard steady clock and thread sleep.
 */
#include "core/TimeSource.h"

#include <chrono>
#include <thread>

namespace lx {
namespace {

class SteadyTimeSource final : public TimeSource {
public:
    std::int64_t nowMicroseconds() override {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        // The cast truncates: 1999 ns reads as 1 microsecond.
        return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    }

    void sleepMilliseconds(std::int64_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

TimeSource& systemTimeSource() {
    // Built on the first call, then shared by every caller.
    static SteadyTimeSource source;
    return source;
}

} // namespace lx
