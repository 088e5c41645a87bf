#pragma once

#include <lumivex/testing/EngineReset.h>

namespace lx {

// Sets the log level for as long as it lives, so that a test can read the
// tracing lines (level 3) that a normal run drops. Restores the level it found.
class LogLevelOverride {
public:
    explicit LogLevelOverride(int level) : saved(EngineReset::exchangeLogLevel(level)) {}
    ~LogLevelOverride() { EngineReset::exchangeLogLevel(saved); }
    LogLevelOverride(const LogLevelOverride&) = delete;
    LogLevelOverride& operator=(const LogLevelOverride&) = delete;

private:
    int saved;
};

} // namespace lx
