#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The program's exit statuses: done, failed, and a command line refused.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

// What the command line asks of the program. Tumbra takes no arguments to
// play; --help and --version answer and end, --replay FILE (with --verify)
// plays a recorded game, anything else is refused. `--` ends the options.
struct CommandLine {
    enum class Action { PLAY, HELP, VERSION, REFUSE };
    Action action = Action::PLAY;
    // For REFUSE: what was wrong, as a sentence.
    std::string problem;
    // For PLAY: the replay to play instead of a game, empty for a game.
    std::string replayFile;
    // For PLAY with a replay: run it without a window and check its end.
    bool verify = false;
};

// `arguments` without the program's name, the replay options among them.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// The same, with the replay options accepted or, for a build without
// replays, refused as unknown.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool withReplays);

// "Tumbra 0.2 (Lumivex A.6)".
std::string versionText();
// A few lines of usage, each ending in a newline, naming the replay options
// unless `withReplays` is false.
std::string usageText(const std::string& programName);
std::string usageText(const std::string& programName, bool withReplays);

// Answers --help and --version on `out` and a refused command line on `err`,
// and gives the exit status: 1 when the answer could not be written whole
// (a full disk, a closed stream). -1 when the command line asks to play.
int answerCommandLine(const CommandLine& line, const std::string& programName, std::FILE* out,
                      std::FILE* err);
