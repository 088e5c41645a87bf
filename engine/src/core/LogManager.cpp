#include <lumivex/core/LogManager.h>

#include <lumivex/core/GameManager.h>

#include <ctime>

namespace lx {

LogManager::LogManager() { setType("LogManager"); }

LogManager::~LogManager() { closeFile(); }

LogManager& LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

int LogManager::startUp() {
    if (isStarted()) {
        return -1;
    }
    file = std::fopen(LOG_FILE_NAME, "w");
    setStarted(true);
    if (file == nullptr) {
        return -1;
    }
    writeLog("LogManager started");
    return 0;
}

void LogManager::shutDown() {
    closeFile();
    setStarted(false);
}

void LogManager::closeFile() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

void LogManager::writeLog(const char* format, ...) const {
    std::va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void LogManager::writeLog(int level, const char* format, ...) const {
    if (level > logLevel) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void LogManager::writeLine(const char* format, std::va_list args) const {
    if (file == nullptr) {
        std::fputs("Log file not open!\n", stderr);
        return;
    }
    if (timeStamps) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[30];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]", local.tm_hour, local.tm_min, local.tm_sec);
        std::fputs(stamp, file);
    }
    const GameManager& game = GameManager::getInstance();
    if (game.isStarted()) {
        std::fprintf(file, "[%d]", game.getStepCount());
    }
    std::fputs(": ", file);
    std::vfprintf(file, format, args);
    // Flushing before the newline keeps a crash from losing the message; the
    // newline itself follows with the next write or the close.
    if (flushEachWrite) {
        std::fflush(file);
    }
    std::fputc('\n', file);
}

} // namespace lx
