/*
 * Does the file work behind the player's data with POSIX calls: finding and making folders,
 * replacing a file, reading one within a limit, moving one aside and locking. writeWhole takes a
 * temporary file through writeAll, flushFile, close, renameOver and flushFolder in that order, and
 * a problem up to the rename leaves `path` as it was. Those steps are announced through step() to
 * one watcher shared by the whole process. Failures become text in failed(), from an errno the
 * caller passes in.
 */
#include "files/PlayerFiles.h"

#include <lumivex/core/XdgFolders.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace PlayerFiles {
namespace {

constexpr const char* GAME_FOLDER = "tumbra";
constexpr mode_t PRIVATE_FOLDER = 0700;

// A function-local static is built at its first use, whatever the order in which other globals are
// built.
FileStepWatcher& stepWatcher() {
    static FileStepWatcher watcher;
    return watcher;
}

void step(std::string_view operation, const std::string& path, const std::string& to = {}) {
    if (stepWatcher()) {
        stepWatcher()(operation, path, to);
    }
}

// Takes the error as a number, so that a caller can save errno before a call that changes it.
std::string failed(const std::string& what, const std::string& path, int error) {
    return what + " '" + path + "': " + std::strerror(error);
}

// "/a/b" gives "/a", "/a" gives "/" and a bare name gives ".", so that the answer can be opened as
// a folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of `contents`, through short writes and interruptions.
bool writeAll(int descriptor, const std::string& path, std::string_view contents) {
    while (!contents.empty()) {
        step("write", path);
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The data is on disk before the name points at it: a crash after the
// rename can then not leave an empty file in the old one's place.
bool flushFile(int descriptor, const std::string& path) {
    step("fsync", path);
    return ::fsync(descriptor) == 0;
}

bool renameOver(const std::string& from, const std::string& to) {
    step("rename", from, to);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The rename is only durable once the folder's entry is on disk.
std::string flushFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return failed("cannot open the folder", folder, errno);
    }
    step("fsync", folder);
    const bool flushed = ::fsync(descriptor) == 0;
    // Kept now, as close may change errno.
    const int error = errno;
    ::close(descriptor);
    return flushed ? std::string() : failed("cannot flush the folder", folder, error);
}

// Renames without ever replacing what is at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
    // Both ways fail with EEXIST when `to` is taken, which setAside counts on to try the next
    // name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // A file system without the flag: a hard link also refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    // The file has both names for a moment; removing the old one completes the move.
    return ::unlink(from.c_str());
}

} // namespace

std::string dataFolder() {
    const std::string base = lx::xdgFolder(lx::XdgFolder::DATA);
    return base.empty() ? std::string() : base + "/" + GAME_FOLDER;
}

std::string makeFolder(const std::string& folder) {
    if (folder.empty()) {
        return "no folder for the player's data (neither XDG_DATA_HOME nor HOME is an absolute path)";
    }
    // For "/a/b" the parts are "/a" and "/a/b": the search starts past the root slash, and npos
    // makes substr give the whole path, the last part.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST is no failure here, but it also covers a plain file of that name; the stat after
        // the loop settles that for the last part.
        if (::mkdir(part.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST) {
            return failed("cannot make the folder", part, errno);
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return failed("cannot reach the folder", folder, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return "'" + folder + "' is not a folder";
    }
    return {};
}

void watchFileSteps(FileStepWatcher watcher) { stepWatcher() = std::move(watcher); }

std::string writeWhole(const std::string& path, std::string_view contents) {
    // mkostemp replaces the X's in place with a name that did not exist, so two writers of one
    // path do not share a temporary file. Lying beside the target keeps both on one file system,
    // which rename needs.
    std::string temporary = path + std::string(TEMPORARY_MARK) + "XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return failed("cannot make a file in", folderOf(path), errno);
    }
    std::string problem;
    if (!writeAll(descriptor, temporary, contents)) {
        problem = failed("cannot write", temporary, errno);
    } else if (!flushFile(descriptor, temporary)) {
        problem = failed("cannot flush", temporary, errno);
    }
    step("close", temporary);
    // Closed even after a problem, whose earlier reason then stands.
    if (::close(descriptor) != 0 && problem.empty()) {
        problem = failed("cannot close", temporary, errno);
    }
    if (problem.empty() && !renameOver(temporary, path)) {
        problem = failed("cannot replace", path, errno);
    }
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return problem;
    }
    return flushFolder(folderOf(path));
}

void removeLeftovers(const std::string& path) {
    const std::string folder = folderOf(path);
    // For a path ending in "scores" the prefix is "scores.tmp-"; a removal that fails is not
    // reported.
    const std::string prefix = nameOf(path) + std::string(TEMPORARY_MARK);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // Non-blocking, so that a pipe in the file's place cannot hang the game.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        result.error = errno;
        // Only ENOENT counts as missing; a file that exists but may not be opened is FAILED.
        result.status = errno == ENOENT ? ReadResult::Status::MISSING : ReadResult::Status::FAILED;
        result.problem = failed("cannot open", path, errno);
        return result;
    }
    struct stat status {};
    // The status stays FAILED, its initial value, and error stays 0.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.problem = "'" + path + "' is not a regular file";
        ::close(descriptor);
        return result;
    }
    // One byte more than allowed tells a file that is too large.
    result.bytes.resize(maxBytes + 1);
    std::size_t filled = 0;
    while (filled < result.bytes.size()) {
        const ssize_t got = ::read(descriptor, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.error = errno;
            result.problem = failed("cannot read", path, errno);
            ::close(descriptor);
            result.bytes.clear();
            return result;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    // With maxBytes 100 the buffer holds 101: a file of 100 bytes is accepted, and a 101st byte
    // proves it too large without reading the rest.
    if (filled > maxBytes) {
        result.status = ReadResult::Status::TOO_LARGE;
        result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(filled);
    result.status = ReadResult::Status::READ;
    return result;
}

std::string setAside(const std::string& path, std::string& problem) {
    const std::string base = path + ".broken-" + utcNow();
    for (int attempt = 1;; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (renameNoReplace(path, target) == 0) {
            problem.clear();
            return target;
        }
        // A taken name moves on to "-2", "-3"; any other error ends the search.
        if (errno != EEXIST) {
            problem = failed("cannot move", path, errno);
            return {};
        }
    }
}

std::string utcNow() { return utcText(std::time(nullptr)); }

std::string utcText(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    // With a four-digit year the text takes 20 characters and its terminator, well within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

FileLock::FileLock(const std::string& lockPath) {
    // The lock lies in flock on this descriptor, not in the file's existence, so the file stays
    // behind after release.
    descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        why = failed("cannot open the lock file", lockPath, errno);
        return;
    }
    int locked = 0;
    while ((locked = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        // flock gives EWOULDBLOCK when another open of the file holds the lock, in this process
        // too, since each open() counts as a holder of its own. Other errors leave busy() false.
        taken = errno == EWOULDBLOCK;
        why =
            taken ? "'" + lockPath + "' is held by another program" : failed("cannot lock", lockPath, errno);
        ::close(descriptor);
        // held() goes by the descriptor, and the destructor must not close it again.
        descriptor = -1;
    }
}

FileLock::~FileLock() {
    if (descriptor >= 0) {
        // Closing the only descriptor releases the lock.
        ::close(descriptor);
    }
}

} // namespace PlayerFiles
