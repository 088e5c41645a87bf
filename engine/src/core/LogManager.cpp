#include <lumivex/core/LogManager.h>

#include "core/FreshState.h"
#include "core/LogFileHooks.h"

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

detail::BeforeLogCreated beforeLogCreated = nullptr;

// Makes the log afresh as a new regular file of our own: whatever has its
// name is removed first (unlinking a link or a FIFO touches neither its
// target nor its reader, and another name of a hard-linked file keeps its
// contents), then the file is created exclusively, never through a link.
// Answers the descriptor, or -1 with errno saying why.
int makeLogFile(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        if (failed) {
            errno = failed.value();
            return -1;
        }
    }
    // Something planted between the removal and the creation makes the
    // creation fail; a few tries outlast a careless race, not a determined one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            return -1;
        }
        if (beforeLogCreated != nullptr) {
            beforeLogCreated(path);
        }
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// The whole buffer, or false with errno set; a signal may split a write.
bool writeAll(int descriptor, const char* text, std::size_t length, std::size_t& written) {
    written = 0;
    while (written < length) {
        const ssize_t done = write(descriptor, text + written, length - written);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

void detail::setBeforeLogCreated(BeforeLogCreated hook) { beforeLogCreated = hook; }

LogManager::LogManager() {
    setType("LogManager");
    detail::setFreshHook(detail::FreshStep::LOG, [] {
        LogManager& log = getInstance();
        log.closeFile();
        log.setStarted(false);
        log.complained = false;
        log.fileless = false;
    });
}

LogManager::~LogManager() { closeFile(); }

LogManager& LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

int LogManager::startUp() {
    if (isStarted()) {
        return -1;
    }
    if (fileless) {
        path.clear();
        setStarted(true);
        return 0;
    }
    path = DataPaths::logFile();
    descriptor = path.empty() ? -1 : makeLogFile(path);
    const int cause = errno;
    setStarted(true);
    // Each start says once why it failed.
    complained = false;
    if (descriptor < 0) {
        complainOnce("Log file not open!", path.empty()
                                               ? "no folder for it (neither XDG_STATE_HOME nor HOME is set)"
                                               : std::strerror(cause));
        return -1;
    }
    writeLog("LogManager started");
    return 0;
}

void LogManager::shutDown() {
    closeFile();
    setStarted(false);
}

void LogManager::complainOnce(const char* what, const char* reason) const {
    if (!complained) {
        std::fprintf(stderr, "%s Cannot write '%s': %s\n", what, path.c_str(), reason);
        complained = true;
    }
}

void LogManager::closeFile() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
    linesLost = 0;
    lineCut = false;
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

std::string LogManager::prefix() const {
    std::string text;
    if (timeStamps) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[30];
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]", local.tm_hour, local.tm_min, local.tm_sec);
        text = stamp;
    }
    const GameManager& game = GameManager::getInstance();
    if (game.isStarted()) {
        text.append("[").append(std::to_string(game.getStepCount())).append("]");
    }
    return text.append(": ");
}

void LogManager::writeLine(const char* format, std::va_list args) const {
    if (descriptor < 0) {
        if (!complained && !fileless) {
            std::fputs("Log file not open!\n", stderr);
            complained = true;
        }
        return;
    }
    std::string line = prefix();
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        const std::size_t start = line.size();
        line.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data() + start, static_cast<std::size_t>(length) + 1, format, args);
        line.resize(start + static_cast<std::size_t>(length));
    }
    line.push_back('\n');
    // One write per line, straight to the file: a crash loses nothing written.
    if (linesLost > 0 && !markLostLines()) {
        ++linesLost;
        return;
    }
    std::size_t written = 0;
    if (!writeAll(descriptor, line.data(), line.size(), written)) {
        noteFailedWrite(written > 0);
    }
}

bool LogManager::markLostLines() const {
    std::string mark = lineCut ? "\n" : "";
    mark.append(prefix()).append("LogManager::writeLog(): ").append(std::to_string(linesLost));
    mark.append(linesLost == 1 ? " line lost here\n" : " lines lost here\n");
    std::size_t written = 0;
    if (!writeAll(descriptor, mark.data(), mark.size(), written)) {
        lineCut = lineCut || written > 0;
        return false;
    }
    linesLost = 0;
    lineCut = false;
    complained = false;
    return true;
}

void LogManager::noteFailedWrite(bool partly) const {
    const int cause = errno;
    ++linesLost;
    lineCut = lineCut || partly;
    complainOnce("Log file write failed!", std::strerror(cause));
}

} // namespace lx
