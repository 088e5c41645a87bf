// Tumbra: a falling-block puzzle game on the Lumivex engine.

#include "CommandLine.h"
#include "Program.h"

#include <lumivex/core/GameManager.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Answers --help, --version or a wrong command line; -1 when the game should
// be played.
int answerCommandLine(int argc, char** argv) {
    const std::string programName = argc > 0 ? argv[0] : "tumbra";
    const CommandLine line =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (line.action) {
        case CommandLine::Action::PLAY: return -1;
        case CommandLine::Action::HELP: std::fputs(usageText(programName).c_str(), stdout); return EXIT_OK;
        case CommandLine::Action::VERSION: std::printf("%s\n", versionText().c_str()); return EXIT_OK;
        case CommandLine::Action::REFUSE:
            std::fprintf(stderr, "tumbra: %s\n%s", line.problem.c_str(), usageText(programName).c_str());
            return EXIT_USAGE;
    }
    return EXIT_USAGE;
}

} // namespace

int main(int argc, char** argv) {
    if (const int answered = answerCommandLine(argc, argv); answered >= 0) {
        return answered;
    }
    int status = EXIT_OK;
    // Start the engine, the game's assets and its first objects.
    declareTumbraData();
    const bool started = startTumbra();
    const std::string missing = whatTumbraCannotPlayWithout();
    if (!missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        status = EXIT_FAILED;
    } else if (started) {
        // Play until the window is closed, the player quits from the menu, or
        // a stop signal comes.
        lx::GameManager::getInstance().run();
    }
    // Stop everything; the world deletes the objects still in it.
    stopTumbra();
    return status;
}
