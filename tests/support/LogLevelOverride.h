#pragma once

#include "core/LogManager.h"

namespace lx {

// Sets the log level for as long as it lives, so that a test can read the
// tracing lines (level 3) that a normal run drops. Restores the level it found.
class LogLevelOverride {
public:
    explicit LogLevelOverride(int level) : saved(LogManager::getInstance().logLevel) {
        LogManager::getInstance().logLevel = level;
    }
    ~LogLevelOverride() { LogManager::getInstance().logLevel = saved; }
    LogLevelOverride(const LogLevelOverride&) = delete;
    LogLevelOverride& operator=(const LogLevelOverride&) = delete;

private:
    int saved;
};

} // namespace lx
