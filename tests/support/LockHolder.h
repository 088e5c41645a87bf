#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>

namespace lx::test {

// Another program holding a lock file: a child process that takes the lock
// and keeps it for `seconds` (unless released first). A store that waited on
// it would be held that long and find the lock free after; one that never
// waits sees it held. Construction returns once the child holds the lock.
class LockHolder {
public:
    LockHolder(const std::string& lockPath, int seconds) {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            return;
        }
        child = ::fork();
        if (child == 0) {
            // Only calls that are safe in the child of a threaded process.
            const int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const bool locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0;
            const char said = locked ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ends[1], &said, 1);
            const timespec wait{seconds, 0};
            ::nanosleep(&wait, nullptr);
            ::_exit(0);
        }
        ::close(ends[1]);
        char said = 'n';
        holding = child > 0 && ::read(ends[0], &said, 1) == 1 && said == 'y';
        ::close(ends[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holds() const { return holding; }

    // Ends the child; the lock is free when this returns.
    void release() {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            child = -1;
        }
        holding = false;
    }

private:
    pid_t child = -1;
    bool holding = false;
};

} // namespace lx::test
