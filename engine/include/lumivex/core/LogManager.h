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

    // Makes the log file afresh: whatever had its name (an old log, a link,
    // a FIFO, another name of someone's file) is removed, never written
    // through, and a new file is created. -1 when already started or when the
    // file cannot be made, which is said once on standard error with the path
    // tried and the cause; a second call leaves the open file untouched.
    // Lines that cannot be written (a full disk) are said once on standard
    // error too, and counted: the next line that can be written is preceded
    // by one that says how many were lost there.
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
    bool isFileOpen() const { return descriptor >= 0; }
    // Set before startUp, the log makes no file and drops every line
    // silently: for a run that must leave no file behind, such as a check
    // run in the folder of a game that is playing and logging there.
    void setFileless(bool noFile) { fileless = noFile; }
    // The file last opened or tried.
    const std::string& getPath() const { return path; }

private:
    LogManager();
    void writeLine(const char* format, std::va_list args) const LX_PRINTF_FORMAT(2, 0);
    std::string prefix() const;
    bool markLostLines() const;
    void noteFailedWrite(bool partly) const;
    void closeFile();
    void complainOnce(const char* what, const char* reason) const;

    int descriptor = -1;
    bool timeStamps = true;
    int logLevel = DEFAULT_LOG_LEVEL;
    bool fileless = false;
    std::string path;
    // One complaint on standard error while the log cannot be written.
    mutable bool complained = false;
    // Lines not written since writing last failed, and whether the last
    // write broke off inside a line.
    mutable int linesLost = 0;
    mutable bool lineCut = false;
};

} // namespace lx
