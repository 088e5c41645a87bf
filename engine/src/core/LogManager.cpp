#include <lumivex/core/LogManager.h>

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace lx {
namespace {

// Opens the log afresh, refusing a symbolic link in its place: in a shared
// folder a link named like the log would have it overwrite whatever the link
// points to. Null with errno set when it cannot be opened.
std::FILE* openLogFile(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        close(descriptor);
    }
    return file;
}

} // namespace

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
    path = DataPaths::logFile();
    file = path.empty() ? nullptr : openLogFile(path);
    setStarted(true);
    if (file == nullptr) {
        complainOnce(path.empty() ? "no folder for it (neither XDG_STATE_HOME nor HOME is set)"
                                  : std::strerror(errno));
        return -1;
    }
    complained = false;
    writeLog("LogManager started");
    return 0;
}

void LogManager::shutDown() {
    closeFile();
    setStarted(false);
}

void LogManager::complainOnce(const char* reason) const {
    std::fprintf(stderr, "Log file not open! Cannot write '%s': %s\n", path.c_str(), reason);
    complained = true;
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
        if (!complained) {
            std::fputs("Log file not open!\n", stderr);
            complained = true;
        }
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
