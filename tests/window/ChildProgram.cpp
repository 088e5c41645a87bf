/*
 * Starts another program for a test and follows it to its end. The id that start stores is what
 * signal, waitForExit and the destructor act on, and -1 there means no child is left to signal or
 * reap. The free functions run shell commands and reduce the outcome to a status, a line of text
 * or a window id.
 */
#include "window/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace lx::test {
namespace {

std::string nameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides,
                                          const std::string& extraAsanOptions) {
    std::string asanOptions = "ASAN_OPTIONS=";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = nameOf(text);
        if (name == "ASAN_OPTIONS") {
            asanOptions = text;
            continue;
        }
        bool overridden = false;
        for (const std::string& override : overrides) {
            overridden = overridden || nameOf(override) == name;
        }
        if (!overridden) {
            variables.push_back(text);
        }
    }
    if (!extraAsanOptions.empty()) {
        // An inherited list is extended after a colon: "ASAN_OPTIONS=a=1" with "b=2" becomes
        // "ASAN_OPTIONS=a=1:b=2". With nothing inherited the text still ends in '=', and the new
        // options follow it directly.
        asanOptions.append(asanOptions.back() == '=' ? "" : ":").append(extraAsanOptions);
    }
    variables.push_back(asanOptions);
    variables.insert(variables.end(), overrides.begin(), overrides.end());
    return variables;
}

// The pointers lead into the caller's strings, so `texts` must outlive them and stay unchanged.
// The null at the end tells posix_spawn where the array stops.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

bool ChildProgram::start(const std::vector<std::string>& arguments, const std::string& outputFile,
                         const std::vector<std::string>& overrides, const std::string& asanOptions) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to come after the open: descriptor 2 becomes a copy of 1, which is the file by then, and
    // both share one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> argumentCopies = arguments;
    std::vector<std::string> environment = childEnvironment(overrides, asanOptions);
    const std::vector<char*> argv = pointersTo(argumentCopies);
    const std::vector<char*> envp = pointersTo(environment);
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

// Without the guard, kill with -1 would signal every process this one may signal.
bool ChildProgram::signal(int signalNumber) const { return pid > 0 && kill(pid, signalNumber) == 0; }

int ChildProgram::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child is reaped by now and the system may reuse its id; forgetting it keeps the
            // destructor from killing a stranger.
            pid = -1;
            // A child ended by a signal reports as in a shell: SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

ChildProgram::~ChildProgram() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int exitStatusOf(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string firstLineOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char buffer[128] = {};
    const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    const bool succeeded = pclose(pipe) == 0;
    std::string line = got && succeeded ? buffer : "";
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

unsigned long waitForTumbraWindow(std::chrono::seconds timeout) {
    std::string id;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (id.empty() && std::chrono::steady_clock::now() < deadline) {
        // firstLineOf gives "" while no window matches, which keeps the loop going.
        id = firstLineOf("xdotool search --classname '^tumbra$' 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return id.empty() ? 0 : std::stoul(id);
}

} // namespace lx::test
