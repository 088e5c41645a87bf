/*
 * Gives each test an engine and a temporary working directory of its own, and reads back what was
 * logged there. SetUp enters the directory and TearDown leaves and deletes it, so relative paths
 * used in between land inside it. The log queries share no cached state: each call reads the file
 * again through logLines, and those that compare messages cut the lines with messageOf.
 */
#include "support/EngineTest.h"

#include "program/Program.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/EngineReset.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace lx::test {

void EngineTest::SetUp() {
    // Registered before the first reset, so that the game's hook is already in place when
    // freshEngine runs.
    EngineReset::setGameReset(&resetGameManagers);
    EngineReset::freshEngine();
    previousDir = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "lx-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so afterwards `pattern` holds the real directory
    // name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    workDir = pattern;
    std::filesystem::current_path(workDir);
    // The player's saved files (scores) go to the test's folder, never home,
    // for this process and any child program it starts.
    setenv("XDG_DATA_HOME", (workDir / "data").c_str(), 1);
    // Nor does the player's own settings file: each test reads its own.
    setenv("XDG_CONFIG_HOME", (workDir / "config").c_str(), 1);
    FrameRecorder::attach(&recorder);
}

void EngineTest::TearDown() {
    EngineReset::freshEngine();
    // The process leaves the directory before it is deleted; the error_code overload keeps a
    // failed removal from throwing.
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
}

void EngineTest::startLog() { LogManager::getInstance().startUp(); }

std::vector<std::string> EngineTest::logLines() const {
    // A log that does not exist yet yields an empty list, because the first getline fails.
    std::ifstream in(workDir / LOG_FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> EngineTest::logMessages() const {
    std::vector<std::string> messages;
    for (const std::string& line : logLines()) {
        messages.push_back(messageOf(line));
    }
    return messages;
}

std::vector<std::string> EngineTest::logLinesWith(const std::string& message) const {
    std::vector<std::string> found;
    for (const std::string& line : logLines()) {
        // The whole message must match; logContains is the one that accepts a fragment, and it
        // searches the prefix as well.
        if (messageOf(line) == message) {
            found.push_back(line);
        }
    }
    return found;
}

bool EngineTest::logContains(const std::string& fragment) const {
    for (const std::string& line : logLines()) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string EngineTest::writeFile(const std::string& name, const std::string& contents) const {
    const std::filesystem::path path = workDir / name;
    // Lets `name` contain subfolders, such as "a/b.txt".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
    return name;
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string messageOf(const std::string& logLine) {
    // Only the first separator counts: "a: b: c" gives "b: c", and a line without one comes back
    // whole.
    const std::size_t separator = logLine.find(": ");
    return separator == std::string::npos ? logLine : logLine.substr(separator + 2);
}

// No std::regex: GCC 12 warns inside it when building with the sanitizers.
bool isStampedLine(const std::string& line, const std::string& rest) {
    constexpr std::size_t STAMP_LENGTH = 10; // "[HH:MM:SS]"
    // The length is compared first, which keeps the fixed indexes below within the line.
    if (line.size() != STAMP_LENGTH + rest.size() || line[0] != '[' || line[3] != ':' || line[6] != ':' ||
        line[9] != ']') {
        return false;
    }
    for (const std::size_t digit : {1U, 2U, 4U, 5U, 7U, 8U}) {
        // The cast matters because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(line[digit])) == 0) {
            return false;
        }
    }
    return line.compare(STAMP_LENGTH, std::string::npos, rest) == 0;
}

} // namespace lx::test
