#pragma once

#include <lumivex/testing/FrameRecorder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {

// Every test starts from a fresh engine (no objects, ids from 0, nothing
// loaded) in a working directory of its own, so that "lumivex.log" and any
// files a test writes never meet another test's.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the log the way the game manager would.
    static void startLog();
    // Every line of "lumivex.log" in the test's directory.
    std::vector<std::string> logLines() const;
    // The message part of every log line, in order.
    std::vector<std::string> logMessages() const;
    // The log lines that end with `message` (after the prefixes).
    std::vector<std::string> logLinesWith(const std::string& message) const;
    // Whole-text check: does any log line contain `fragment`?
    bool logContains(const std::string& fragment) const;
    // Writes a file in the test's directory and returns its name.
    std::string writeFile(const std::string& name, const std::string& contents) const;

    // Draws into this recorder instead of a window.
    FrameRecorder recorder;
    std::filesystem::path workDir;

private:
    std::filesystem::path previousDir;
};

// The whole of a file, or "" when it cannot be read.
std::string contentsOf(const std::filesystem::path& file);

// The message part of a log line: what follows the first ": ".
std::string messageOf(const std::string& logLine);

// True when the line is a "[HH:MM:SS]" time stamp followed by `rest`.
bool isStampedLine(const std::string& line, const std::string& rest);

} // namespace lx::test
