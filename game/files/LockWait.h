#pragma once

#include <chrono>
#include <functional>

// The patience of a store whose lock another program holds. The save waits
// in memory and is tried again at every chance for WAIT_BEFORE_SAYING; then
// the store says once that it could not save, and tries again every
// RETRY_INTERVAL for the rest of the run. Nothing here waits: the caller
// asks, and goes on with its pass.
class LockWait {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // The time now; a test passes a clock it moves itself.
    using Clock = std::function<TimePoint()>;

    static constexpr std::chrono::milliseconds WAIT_BEFORE_SAYING{2000};
    static constexpr std::chrono::milliseconds RETRY_INTERVAL{5000};

    static TimePoint systemClock() { return std::chrono::steady_clock::now(); }

    explicit LockWait(Clock clock = systemClock) : now(std::move(clock)) {}

    // A try found the lock held: the wait starts now, unless it had already.
    void missed();
    // Whether to try now.
    bool due() const;
    // True once per wait, when it has lasted WAIT_BEFORE_SAYING: time to say
    // that the save could not be done.
    bool timeToSay();
    // Whether this wait has been said.
    bool said() const { return told; }
    // The save was done (or given up): no wait any more.
    void ended();
    bool waiting() const { return active; }

private:
    Clock now;
    bool active = false;
    bool told = false;
    TimePoint since{};
    TimePoint lastTry{};
};
