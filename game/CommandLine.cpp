/*
 * Turns the argument list into one action and builds the version and usage texts. The first
 * argument picks the action, and any argument after it turns the result into a refusal.
 */
#include "CommandLine.h"

#include <lumivex/core/Version.h>

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // An empty list keeps the default action, PLAY.
    CommandLine line;
    if (arguments.empty()) {
        return line;
    }
    const std::string& first = arguments.front();
    if (first == "--help") {
        line.action = CommandLine::Action::HELP;
    } else if (first == "--version") {
        line.action = CommandLine::Action::VERSION;
    } else {
        line.action = CommandLine::Action::REFUSE;
        // Tests position 0 alone: "-x" gives "unknown option '-x'", while "file" or an empty
        // argument counts as unexpected.
        line.problem = first.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '";
        line.problem.append(first).append("'");
        return line;
    }
    // Overrides the action set above, so "--help foo" is refused with "unexpected argument 'foo'
    // after --help". Further arguments are not named.
    if (arguments.size() > 1) {
        line.action = CommandLine::Action::REFUSE;
        line.problem = "unexpected argument '";
        line.problem.append(arguments[1]).append("' after ").append(first);
    }
    return line;
}

std::string versionText() {
    std::string text = "Tumbra ";
    text.append(TUMBRA_VERSION).append(" (Lumivex ").append(lx::ENGINE_VERSION).append(")");
    return text;
}

std::string usageText(const std::string& programName) {
    std::string text = "Usage: ";
    text.append(programName).append(" [--help | --version]\n");
    text.append("A falling-block puzzle game. Started without options, it opens its window and plays.\n");
    text.append("  --help     show this help and exit\n");
    text.append("  --version  show the game's and the engine's versions and exit\n");
    text.append("Keys, auto-shift timings, volumes, mute and the ghost are read at start from\n");
    text.append("$XDG_CONFIG_HOME/tumbra/settings.conf (~/.config/tumbra/settings.conf); see tumbra(6).\n");
    return text;
}
