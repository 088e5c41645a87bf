#include "support/EngineTest.h"

#include "Program.h"
#include "core/EngineReset.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace lx::test {

void EngineTest::SetUp() {
    EngineReset::setGameReset(&resetGameManagers);
    EngineReset::freshEngine();
    previousDir = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "lx-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    workDir = pattern;
    std::filesystem::current_path(workDir);
    DisplayManager::getInstance().setRecorder(&recorder);
}

void EngineTest::TearDown() {
    EngineReset::freshEngine();
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
}

void EngineTest::startLog() { LogManager::getInstance().startUp(); }

std::vector<std::string> EngineTest::logLines() const {
    std::ifstream in(workDir / LOG_FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> EngineTest::logLinesWith(const std::string& message) const {
    std::vector<std::string> found;
    for (const std::string& line : logLines()) {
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
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
    return name;
}

std::string messageOf(const std::string& logLine) {
    const std::size_t separator = logLine.find(": ");
    return separator == std::string::npos ? logLine : logLine.substr(separator + 2);
}

} // namespace lx::test
