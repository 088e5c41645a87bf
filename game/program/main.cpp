// Tumbra: a falling-block puzzle game on the Lumivex engine.

#include "program/CommandLine.h"
#include "program/Program.h"
#include "program/ReplayProgram.h"

#include <lumivex/core/GameManager.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Answer --help, --version or a wrong command line, or go on to play.
    const std::string programName = argc > 0 ? argv[0] : "tumbra";
    const CommandLine line =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (const int answered = answerCommandLine(line, programName, stdout, stderr); answered >= 0) {
        return answered;
    }
    if (!line.replayFile.empty()) {
        // A recorded game, watched in the window or checked without one.
        return runReplay(line.replayFile, line.verify, stdout, stderr);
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
