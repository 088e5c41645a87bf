/*
 * Finds the player's data folder, makes folders, replaces files and formats the time, straight on
 * POSIX calls. Failures come back as text built from errno. writeWhole fills and flushes a
 * temporary file through writeFully and only then renames it over the target, so that a reader of
 * `path` finds the old contents or the new, not a part.
 */
#include "ReplayFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace ReplayFiles {
namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string errorText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Drops what each write took from the front and goes on: 10 bytes of which 4 are written leave a
// view of 6. A signal before anything was written (EINTR) only means another try.
bool writeFully(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string dataFolder() {
    if (std::string data = absoluteVariable("XDG_DATA_HOME"); !data.empty()) {
        return data + "/tumbra";
    }
    if (std::string home = absoluteVariable("HOME"); !home.empty()) {
        return home + "/.local/share/tumbra";
    }
    return {};
}

std::string makeFolder(const std::string& folder) {
    std::string partial;
    std::size_t at = 0;
    // For "/a/b" this makes "/a", then "/a/b": the search starts at index 1, past the root slash,
    // and the last find gives npos, for which substr answers the whole path.
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        partial = folder.substr(0, at);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return errorText("cannot make " + partial);
        }
    }
    struct stat status {};
    // mkdir says EEXIST of a plain file too, so the result is checked to be a folder.
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return folder + " is not a folder";
    }
    return {};
}

std::string writeWhole(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errorText("cannot write " + temporary);
    }
    const bool written = writeFully(descriptor, contents) && ::fsync(descriptor) == 0;
    const std::string why = written ? std::string() : errorText("cannot write " + temporary);
    if (::close(descriptor) != 0 || !written) {
        ::unlink(temporary.c_str());
        return why.empty() ? errorText("cannot write " + temporary) : why;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        const std::string renameWhy = errorText("cannot rename to " + path);
        ::unlink(temporary.c_str());
        return renameWhy;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Flushing the folder is best effort: the file is already in place, so a failure here is not
    // reported.
    if (const int folderDescriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return {};
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace ReplayFiles
