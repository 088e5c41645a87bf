#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace lx::test {

// Starts the helper program `args[0]` with `args` in a process of its own;
// answers its process id, or -1. With `ready`, its standard output comes back
// through that pipe (the helpers say "ready" there once they are under way);
// without, it goes nowhere.
inline pid_t startHelper(const std::vector<std::string>& args, int* ready = nullptr) {
    int pipeEnds[2] = {-1, -1};
    if (ready != nullptr && pipe(pipeEnds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int output = ready != nullptr ? pipeEnds[1] : open("/dev/null", O_WRONLY);
        dup2(output, STDOUT_FILENO);
        if (ready != nullptr) {
            close(pipeEnds[0]);
        }
        close(output);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (ready != nullptr) {
        close(pipeEnds[1]);
        *ready = pipeEnds[0];
    }
    return child;
}

// Waits for a helper to end; answers its wait status.
inline int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace lx::test
