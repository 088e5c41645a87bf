/*
 * Turns the argument list into one CommandLine value, and that value into output and an exit
 * status. Parsing prints nothing: the first problem met ends it with a REFUSE value that carries
 * the sentence to show. answerCommandLine acts on the value later, with help and version on one
 * stream and refusals on the other. A single constant decides whether the replay options are
 * known, to the parser and to the usage text alike, so the two agree.
 */
#include "program/CommandLine.h"

#include "files/QuotedText.h"

#include <lumivex/core/Version.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Whether --replay and --verify are accepted.
constexpr bool REPLAY_OPTIONS_ACCEPTED = true;

constexpr std::string_view END_OF_OPTIONS = "--";
constexpr std::string_view REPLAY_OPTION = "--replay";
constexpr std::string_view VERIFY_OPTION = "--verify";

CommandLine refused(std::string problem) {
    CommandLine line;
    line.action = CommandLine::Action::REFUSE;
    line.problem = std::move(problem);
    return line;
}

bool isHelpOrVersion(const std::string& argument) { return argument == "--help" || argument == "--version"; }

// --help and --version answer alone.
CommandLine parseHelpOrVersion(const std::vector<std::string>& arguments) {
    const std::string& first = arguments.front();
    if (arguments.size() > 1) {
        return refused("unexpected argument " + quoted(arguments[1]) + " after " + first);
    }
    CommandLine line;
    line.action = first == "--help" ? CommandLine::Action::HELP : CommandLine::Action::VERSION;
    return line;
}

// Reads the arguments from left to right and returns at the first one it cannot use. An empty list
// leaves the defaults, which ask to play.
CommandLine parseOptions(const std::vector<std::string>& arguments, bool withReplays) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // An empty argument and a lone "-" are too short to be options and are refused as
        // unexpected; the size test also keeps front() off an empty string. After "--" nothing
        // counts as an option, so whatever follows it is refused.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            return refused("unexpected argument " + quoted(argument));
        }
        if (argument == END_OF_OPTIONS) {
            optionsEnded = true;
        } else if (isHelpOrVersion(argument)) {
            // Reached only when something stands before it, as in "--verify --help", since
            // parseCommandLine takes a leading --help or --version elsewhere.
            return refused(argument + " goes alone");
        } else if (withReplays && argument == VERIFY_OPTION) {
            line.verify = true;
        } else if (withReplays && (argument == REPLAY_OPTION || argument.starts_with("--replay="))) {
            // A filled name is the mark that --replay was seen. That works because an empty name
            // is refused below before the next argument is read.
            if (!line.replayFile.empty()) {
                return refused("--replay given twice");
            }
            if (argument == REPLAY_OPTION) {
                // The next argument is the name whatever it looks like, even with a leading dash.
                // Moving the index on keeps the loop from reading the name again as an argument.
                line.replayFile = index + 1 < arguments.size() ? arguments[++index] : "";
            } else {
                // The 1 skips the equals sign: "--replay=a" is cut after 8 + 1 characters and
                // leaves "a", while "--replay=" leaves an empty name, refused just below.
                line.replayFile = argument.substr(REPLAY_OPTION.size() + 1);
            }
            if (line.replayFile.empty()) {
                return refused("--replay needs the name of a replay file");
            }
        } else {
            return refused("unknown option " + quoted(argument));
        }
    }
    // Can be judged only after the last argument, because --verify may come before --replay.
    if (line.verify && line.replayFile.empty()) {
        return refused("--verify works only with --replay FILE");
    }
    return line;
}

// Writes `text` and flushes it; false when any of it did not reach the
// stream's file.
bool writeAll(const std::string& text, std::FILE* stream) {
    const bool written = std::fputs(text.c_str(), stream) >= 0;
    // fputs may only fill the stream's buffer, so a full disk can show first at the flush. The
    // flush stands first in the expression so that it runs even when fputs has failed.
    return std::fflush(stream) == 0 && written && std::ferror(stream) == 0;
}

int answerOnOutput(const std::string& text, const char* what, std::FILE* out, std::FILE* err) {
    // Cleared so that an error left by earlier calls is not given as the reason; if it is still 0
    // after a failed write, the message says "write error".
    errno = 0;
    if (writeAll(text, out)) {
        return EXIT_OK;
    }
    // Copied at once, because the fprintf below may change errno itself.
    const int error = errno;
    std::fprintf(err, "tumbra: cannot write the %s: %s\n", what,
                 error != 0 ? std::strerror(error) : "write error");
    return EXIT_FAILED;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    return parseCommandLine(arguments, REPLAY_OPTIONS_ACCEPTED);
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool withReplays) {
    // Only the first argument is looked at here: with "--help --verify" the second one is reported
    // as unexpected.
    if (!arguments.empty() && isHelpOrVersion(arguments.front())) {
        return parseHelpOrVersion(arguments);
    }
    return parseOptions(arguments, withReplays);
}

std::string versionText() {
    std::string text = "Tumbra ";
    text.append(TUMBRA_VERSION).append(" (Lumivex ").append(lx::ENGINE_VERSION).append(")");
    return text;
}

std::string usageText(const std::string& programName) {
    return usageText(programName, REPLAY_OPTIONS_ACCEPTED);
}

std::string usageText(const std::string& programName, bool withReplays) {
    std::string text = "Usage: ";
    text.append(programName).append(" [--help | --version]\n");
    if (withReplays) {
        text.append("       ").append(programName).append(" --replay FILE [--verify]\n");
    }
    text.append("A falling-block puzzle game. Started without options, it opens its window and plays.\n");
    text.append("  --help     show this help and exit\n");
    text.append("  --version  show the game's and the engine's versions and exit\n");
    if (withReplays) {
        text.append("  --replay FILE  play a recorded game in the window; Escape ends it\n");
        text.append("  --verify       with --replay: play it without a window, print its end, and exit\n");
        text.append("                 0 when it matches the recorded end, 1 when not, 2 for a bad file\n");
    }
    text.append("Keys, auto-shift timings, volumes, mute and the ghost are read at start from\n");
    text.append("$XDG_CONFIG_HOME/tumbra/settings.conf (~/.config/tumbra/settings.conf); see tumbra(6).\n");
    return text;
}

int answerCommandLine(const CommandLine& line, const std::string& programName, std::FILE* out,
                      std::FILE* err) {
    switch (line.action) {
        // Lies outside the exit statuses 0 to 2, so the caller can tell "go on and play" from an
        // answer already given.
        case CommandLine::Action::PLAY: return -1;
        case CommandLine::Action::HELP: return answerOnOutput(usageText(programName), "help", out, err);
        case CommandLine::Action::VERSION: return answerOnOutput(versionText() + "\n", "version", out, err);
        case CommandLine::Action::REFUSE:
            std::fprintf(err, "tumbra: %s\n%s", line.problem.c_str(), usageText(programName).c_str());
            return EXIT_USAGE;
    }
    // Every case above returns, so this serves only a value outside the enumeration.
    return EXIT_USAGE;
}
