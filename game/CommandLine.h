#pragma once

#include <string>
#include <vector>

// What the command line asks of the program. Tumbra takes no arguments to
// play; --help and --version answer and end, anything else is refused.
struct CommandLine {
    enum class Action { PLAY, HELP, VERSION, REFUSE };
    Action action = Action::PLAY;
    // For REFUSE: what was wrong, as a sentence.
    std::string problem;
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// "Tumbra 0.2 (Lumivex A.6)".
std::string versionText();
// A few lines of usage, each ending in a newline.
std::string usageText(const std::string& programName);
