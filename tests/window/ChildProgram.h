#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {

// A program a test starts, with its standard output and error kept in a file;
// killed if it is still running when this goes.
class ChildProgram {
public:
    ChildProgram() = default;
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram();

    // `arguments` starts with the program's path. The child gets this
    // process's environment with the variables of `overrides` ("NAME=value")
    // in place of the inherited ones; a sanitizer build's child checks for
    // leaks as this process does (the engine keeps the graphics driver loaded
    // so that what it holds stays named). `asanOptions` are added to the
    // child's ASAN_OPTIONS.
    bool start(const std::vector<std::string>& arguments, const std::string& outputFile,
               const std::vector<std::string>& overrides = {}, const std::string& asanOptions = "");

    // Sends a signal to the running program.
    bool signal(int signalNumber) const;

    // The exit status, or -1 when it did not end in time (it is then killed).
    int waitForExit(std::chrono::milliseconds timeout);

private:
    pid_t pid = -1;
};

// The exit status of a shell command, or -1 when it did not exit.
int exitStatusOf(const std::string& command);

// The first line a command prints, or "" when it fails.
std::string firstLineOf(const std::string& command);

// The id of the game's window once it has appeared, or 0 after `timeout`.
unsigned long waitForTumbraWindow(std::chrono::seconds timeout);

} // namespace lx::test
