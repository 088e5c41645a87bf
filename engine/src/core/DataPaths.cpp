/*
 * Finds the folders that hold a game's files, the engine's own files and the log, and turns
 * relative names into paths. declareGame() stores what to look for, choose() passes it to
 * findRoot() and keeps the answer, and the later lookups read that answer, so declaring has to
 * come before choosing. Until then the working directory is the root. The declaration, the chosen
 * root and the fallback folders are state shared by the whole process; reset() clears these three
 * but leaves the package data folder as set.
 */
#include <lumivex/core/DataPaths.h>

#include <lumivex/core/LogManager.h>
#include <lumivex/core/XdgFolders.h>

#include <filesystem>
#include <system_error>

// Set by the engine's build; a build that sets none has no such folder.
#ifndef LX_ENGINE_DATA_DIR
#define LX_ENGINE_DATA_DIR ""
#endif

namespace lx {
namespace {

namespace fs = std::filesystem;

struct Declaration {
    std::string gameName;
    std::string markerFile;
    std::string builtInFolder;
};

Declaration declared;
DataPaths::Root chosen{DataPaths::RootKind::WORKING_DIRECTORY, ".", {"."}};
std::vector<std::string> fallbacks;

// The error_code overload does not throw: a path that cannot be examined counts as absent.
bool isPresent(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::string currentDirectory() {
    std::error_code failed;
    const fs::path here = fs::current_path(failed);
    return failed ? std::string(".") : here.string();
}

// Reads the link Linux keeps to the running binary. An empty result makes both candidates derived
// from the program's place drop out.
std::string runningExecutable() {
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : self.string();
}

// A build folder keeps the game's files beside its program, which may be
// started from anywhere by its full path.
std::string programFolder(const std::string& executable) {
    return executable.empty() ? std::string() : fs::path(executable).parent_path().string();
}

// <prefix>/share/<game> for a binary in <prefix>/bin or <prefix>/games: a
// copy installed under any prefix finds its data without being told.
std::string installedFolderBeside(const std::string& executable, const std::string& gameName) {
    if (executable.empty()) {
        return {};
    }
    // The first parent_path() drops the file name, the second the bin folder: /opt/demo/bin/demo
    // gives /opt/demo, then /opt/demo/share/<gameName>.
    const fs::path prefix = fs::path(executable).parent_path().parent_path();
    return (prefix / "share" / gameName).lexically_normal().string();
}

// Function-local, so that a game's static initialiser may set it before
// this file's own statics exist.
std::string& packageDataFolder() {
    static std::string folder;
    return folder;
}

} // namespace

void DataPaths::declareGame(const std::string& name, const std::string& markerFile,
                            const std::string& builtInFolder) {
    declared = Declaration{name, markerFile, builtInFolder};
}

void DataPaths::reset() {
    declared = Declaration{};
    chosen = Root{RootKind::WORKING_DIRECTORY, ".", {"."}};
    fallbacks.clear();
}

// Works only from the Search it is given plus file checks, leaving the chosen root alone. The
// order of the checks is the priority: the first folder holding the marker file wins, and
// `searched` records each folder tried up to that point.
DataPaths::Root DataPaths::findRoot(const Search& search) {
    Root found;
    found.searched.push_back(search.workingDirectory);
    // With no game name there is no marker to ask for, so the working directory wins at once.
    if (search.gameName.empty() || isPresent(fs::path(search.workingDirectory) / search.markerFile)) {
        found.kind = RootKind::WORKING_DIRECTORY;
        found.folder = search.workingDirectory;
        return found;
    }
    const struct {
        RootKind kind;
        std::string folder;
    } candidates[] = {
        {RootKind::PROGRAM_FOLDER, programFolder(search.executable)},
        {RootKind::BESIDE_EXECUTABLE, installedFolderBeside(search.executable, search.gameName)},
        {RootKind::BUILT_IN, search.builtInFolder},
    };
    for (const auto& candidate : candidates) {
        // An empty folder joined with the marker would be a relative path and test the working
        // directory a second time.
        if (candidate.folder.empty()) {
            continue;
        }
        found.searched.push_back(candidate.folder);
        if (isPresent(fs::path(candidate.folder) / search.markerFile)) {
            found.kind = candidate.kind;
            found.folder = candidate.folder;
            return found;
        }
    }
    // The folder is still usable here; only the kind tells callers that no marker was found.
    found.kind = RootKind::NOT_FOUND;
    found.folder = search.workingDirectory;
    return found;
}

void DataPaths::choose() {
    chosen = findRoot(Search{declared.gameName, declared.markerFile, currentDirectory(), runningExecutable(),
                             declared.builtInFolder});
}

const DataPaths::Root& DataPaths::root() { return chosen; }

void DataPaths::addFallbackFolder(const std::string& folder) { fallbacks.push_back(folder); }

// Lists the folders in the order resolve() tries them: root first, then fallbacks as they were
// added. An absolute name has just its own parent folder.
std::vector<std::string> DataPaths::foldersFor(const std::string& relativeName) {
    if (fs::path(relativeName).is_absolute()) {
        return {fs::path(relativeName).parent_path().string()};
    }
    std::vector<std::string> folders{chosen.folder};
    folders.insert(folders.end(), fallbacks.begin(), fallbacks.end());
    return folders;
}

// The root wins over the fallbacks, and an earlier fallback over a later one. The result may name
// a file that does not exist: when nothing matches, the path under the root comes back.
std::string DataPaths::resolve(const std::string& relativeName) {
    if (fs::path(relativeName).is_absolute()) {
        return relativeName;
    }
    // Names under the working directory stay as the game wrote them, so that
    // its log reads as it always has.
    const bool inWorkingDirectory =
        chosen.kind == RootKind::WORKING_DIRECTORY || chosen.kind == RootKind::NOT_FOUND;
    // With the root /opt/demo/share/demo, "a.png" becomes /opt/demo/share/demo/a.png; with the
    // working directory as root it stays "a.png".
    const std::string fromRoot =
        inWorkingDirectory ? relativeName : (fs::path(chosen.folder) / relativeName).string();
    if (fallbacks.empty() || isPresent(fromRoot)) {
        return fromRoot;
    }
    for (const std::string& folder : fallbacks) {
        const fs::path candidate = fs::path(folder) / relativeName;
        if (isPresent(candidate)) {
            return candidate.string();
        }
    }
    return fromRoot;
}

// The text is copied into a std::string, so `folder` must not be null; an empty string leaves this
// folder out of engineFolders().
void DataPaths::setPackageDataFolder(const char* folder) { packageDataFolder() = folder; }

std::vector<std::string> DataPaths::engineFolders() {
    std::vector<std::string> folders;
    for (const std::string& folder : {packageDataFolder(), std::string(LX_ENGINE_DATA_DIR),
                                      installedFolderBeside(runningExecutable(), "lumivex")}) {
        // Kept out because an empty folder would turn the lookup into one relative to the working
        // directory.
        if (!folder.empty()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

// Asks resolve() first, so a file the game ships under the same name replaces the engine's. If no
// engine folder has it either, the game's path is returned.
std::string DataPaths::resolveEngineFile(const std::string& relativeName) {
    const std::string fromGame = resolve(relativeName);
    if (fs::path(relativeName).is_absolute() || isPresent(fromGame)) {
        return fromGame;
    }
    for (const std::string& folder : engineFolders()) {
        const fs::path candidate = fs::path(folder) / relativeName;
        if (isPresent(candidate)) {
            return candidate.string();
        }
    }
    return fromGame;
}

std::string DataPaths::stateFolder(const std::string& gameName, const char* xdgStateHome, const char* home) {
    const std::string base = xdgFolder(XdgFolder::STATE, xdgStateHome, home);
    return base.empty() ? std::string() : (fs::path(base) / gameName).string();
}

// A bare file name puts the log in the working directory. NOT_FOUND does not count as that here,
// unlike in resolve(): a declared game whose data is missing logs to its state folder. Empty means
// that no state folder could be worked out, and LogManager::startUp() then reports failure.
std::string DataPaths::logFile() {
    if (declared.gameName.empty() || chosen.kind == RootKind::WORKING_DIRECTORY) {
        return LOG_FILE_NAME;
    }
    const std::string base = xdgFolder(XdgFolder::STATE);
    const std::string folder = base.empty() ? std::string() : (fs::path(base) / declared.gameName).string();
    return folder.empty() ? std::string() : (fs::path(folder) / LOG_FILE_NAME).string();
}

const char* DataPaths::kindName(RootKind kind) {
    switch (kind) {
        case RootKind::WORKING_DIRECTORY: return "the working directory";
        case RootKind::PROGRAM_FOLDER: return "the folder holding the program";
        case RootKind::BESIDE_EXECUTABLE: return "the installed copy beside the program";
        case RootKind::BUILT_IN: return "the data folder set at build time";
        case RootKind::NOT_FOUND: return "not found, trying the working directory";
    }
    return "";
}

} // namespace lx
