#pragma once

#include <lumivex/core/Manager.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define LX_PRINTF_FORMAT(formatIndex, firstArgIndex) \
    __attribute__((format(printf, formatIndex, firstArgIndex)))
#else
#define LX_PRINTF_FORMAT(formatIndex, firstArgIndex)
#endif

namespace lx {

inline constexpr const char* LOG_FILE_NAME = "lumivex.log";
inline constexpr int DEFAULT_LOG_LEVEL = 2;

// Writes "lumivex.log" where DataPaths::logFile says (the working directory
// for a game run from its own folder): one line per message,
// "[HH:MM:SS][step]: message". The step prefix appears only while the
// GameManager is started. Text that comes from outside (files, labels) must
// always be passed as an argument, never as the format.
class LogManager : public Manager {
public:
    static LogManager& getInstance();

    ~LogManager() override;

    // Opens (truncating) the log file; a symbolic link in its place is
    // refused. -1 when already started or when the file cannot be opened,
    // which is said once on standard error with the path tried; a second
    // call leaves the open file untouched.
    int startUp() override;
    void shutDown() override;

    // Always written.
    void writeLog(const char* format, ...) const LX_PRINTF_FORMAT(2, 3);
    // Written only when level <= getLogLevel(); the test comes before any
    // formatting, so a dropped message costs one comparison.
    void writeLog(int level, const char* format, ...) const LX_PRINTF_FORMAT(3, 4);

    // Messages with a level above this one are dropped: 2 (faults and
    // warnings) unless set, 3 to keep the tracing lines as well, 0 to keep
    // only the unlevelled ones.
    void setLogLevel(int level) { logLevel = level; }
    int getLogLevel() const { return logLevel; }
    bool isFileOpen() const { return file != nullptr; }
    // The file last opened or tried.
    const std::string& getPath() const { return path; }

private:
    LogManager();
    void writeLine(const char* format, std::va_list args) const LX_PRINTF_FORMAT(2, 0);
    void closeFile();
    void complainOnce(const char* reason) const;

    bool flushEachWrite = true;
    std::FILE* file = nullptr;
    bool timeStamps = true;
    int logLevel = DEFAULT_LOG_LEVEL;
    std::string path;
    // Without a file, one complaint on standard error until one opens.
    mutable bool complained = false;

    friend class EngineReset;
};

} // namespace lx
