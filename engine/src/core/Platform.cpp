#include <lumivex/core/TimeSource.h>

#include <sys/prctl.h>

#include <chrono>
#include <thread>

namespace lx {
namespace {

class SteadyTimeSource final : public TimeSource {
public:
    std::int64_t nowMicroseconds() override {
        const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    }

    void sleepMilliseconds(std::int64_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    // Linux may let a sleep run on by its timer slack (50 us unless changed)
    // to group wake-ups; the loop asks for the tightest wake-up it can get
    // while it runs, and gives the old slack back afterwards.
    void beginTimerResolution() override {
        const int previous = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (previous > 0 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) {
            savedSlackNs = static_cast<unsigned long>(previous);
        }
    }

    void endTimerResolution() override {
        if (savedSlackNs != 0) {
            prctl(PR_SET_TIMERSLACK, savedSlackNs, 0, 0, 0);
            savedSlackNs = 0;
        }
    }

private:
    unsigned long savedSlackNs = 0;
};

} // namespace

TimeSource& systemTimeSource() {
    static SteadyTimeSource source;
    return source;
}

} // namespace lx
