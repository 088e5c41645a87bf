#pragma once

// The player's own files (scores, replays): where they live, and the
// discipline that keeps them whole. A file is only ever replaced by a
// complete newer copy, and a file that cannot be read is moved aside, never
// overwritten. Failures answer a reason, in words, and never throw.

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace PlayerFiles {

// "$XDG_DATA_HOME/tumbra", else "$HOME/.local/share/tumbra" (a variable
// that is empty or not an absolute path counts as unset); "" when neither is
// known. Nothing is made.
std::string dataFolder();

// Makes the folder and any missing parents (mode 0700); "" when it is there
// afterwards, else why not.
std::string makeFolder(const std::string& folder);

// Replaces `path` whole with `contents`: a temporary file beside it is
// written, flushed, renamed over it, and the folder flushed; a crash at any
// moment leaves the old file or the new one. "" on success, else why not
// (the old file is then untouched and the temporary file gone).
std::string writeWhole(const std::string& path, std::string_view contents);

// Removes the temporary files an interrupted writeWhole of `path` left.
// Call it while holding the file's lock, so that no live write is taken.
void removeLeftovers(const std::string& path);

// The mark writeWhole puts between a file's name and the random end of its
// temporary file: "<name>.tmp-XXXXXX".
inline constexpr std::string_view TEMPORARY_MARK = ".tmp-";

// The file operations of writeWhole, one call each as they are done:
// "write", "fsync" and "close" of the temporary file, "rename" with the
// temporary file and the final path as `path` and `to`, and "fsync" of the
// folder. For tests that hold the write to its order; empty to stop.
using FileStepWatcher =
    std::function<void(std::string_view operation, const std::string& path, const std::string& to)>;
void watchFileSteps(FileStepWatcher watcher);

// What readBounded found.
struct ReadResult {
    enum class Status { READ, MISSING, TOO_LARGE, FAILED };
    Status status = Status::FAILED;
    std::string bytes;
    // Why not, for TOO_LARGE and FAILED.
    std::string problem;
    // The system's error number for MISSING and FAILED; 0 when the file was
    // opened but is not a regular file.
    int error = 0;
};

// Reads the whole file, never more than `maxBytes`, and never waits: a
// FIFO, a folder or a device in the file's place is FAILED at once
// ("'<path>' is not a regular file").
ReadResult readBounded(const std::string& path, std::size_t maxBytes);

// Moves a file that cannot be used to "<path>.broken-<UTC time>" (with
// "-2", "-3"... when that name is taken: nothing is overwritten). Answers the
// new name, or "" and the reason in `problem`.
std::string setAside(const std::string& path, std::string& problem);

// The UTC wall time now, as "2026-12-15T22:19:42Z".
std::string utcNow();
// A UTC time as "2026-12-15T22:19:42Z", the fraction of its second dropped.
std::string utcText(std::time_t time);

// An exclusive lock on a lock file (made when missing), held from
// construction until destruction. Taking it never waits: when another
// holder, in this process or another, has it, it is not held and busy()
// says so, for the caller to try again later. Not copyable.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return descriptor >= 0; }
    // Another holder has the lock now.
    bool busy() const { return taken; }
    // Why the lock is not held, or "".
    const std::string& problem() const { return why; }

private:
    int descriptor = -1;
    bool taken = false;
    std::string why;
};

} // namespace PlayerFiles
