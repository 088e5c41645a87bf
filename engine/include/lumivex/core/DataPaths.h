#pragma once

#include <string>
#include <vector>

namespace lx {

// Where a game's files are read from (the data root) and where its log is
// written. Every loader of the engine resolves its relative file names here,
// so a game runs the same from its own folder and from an installed copy.
class DataPaths {
public:
    enum class RootKind {
        WORKING_DIRECTORY, // the working directory holds the game's files
        PROGRAM_FOLDER,    // the folder holding the program (a build folder) does
        BESIDE_EXECUTABLE, // <prefix>/share/<game> for a binary in <prefix>/bin
        BUILT_IN,          // the data folder the game was built for
        NOT_FOUND,         // none of them: names resolve to the working directory
    };

    // What a search for the data root looks at.
    struct Search {
        std::string gameName;   // "" when no game was declared
        std::string markerFile; // relative name only the game's data folder holds
        std::string workingDirectory;
        std::string executable; // the running program's path
        std::string builtInFolder;
    };

    struct Root {
        RootKind kind = RootKind::WORKING_DIRECTORY;
        std::string folder;
        // Every folder looked at, in order, for a message that says where.
        std::vector<std::string> searched;
    };

    // The game's name (a folder name under share/ and the state folder), a
    // file that marks its data folder, and the folder its build installs the
    // data into ("" for none). Without it the working directory is the root
    // and holds the log, as for any program that keeps its files beside it.
    static void declareGame(const std::string& name, const std::string& markerFile,
                            const std::string& builtInFolder);
    // Forgets the game, the choice and the fallback folders.
    static void reset();

    // The first folder of the search that holds the marker file. Pure: looks
    // only at the file system and the search.
    static Root findRoot(const Search& search);

    // Chooses the root for this process from its working directory and the
    // executable's path; the game manager calls it before opening the log.
    static void choose();
    static const Root& root();

    // A folder consulted, after the root, for files the root lacks.
    static void addFallbackFolder(const std::string& folder);

    // Where to read `relativeName` from: the root's copy when it has one,
    // else the first fallback's, else the root's. Absolute names and names
    // under the working directory root are answered as they are.
    static std::string resolve(const std::string& relativeName);
    // The folders `resolve` would look in, in order, for messages.
    static std::vector<std::string> foldersFor(const std::string& relativeName);

    // Where to read one of the engine's own files (its default font): as
    // `resolve` when the game has it, else from the engine's data folder,
    // so that a new game runs without copying the font.
    static std::string resolveEngineFile(const std::string& relativeName);
    // The engine's data folders, in the order they are consulted: the one
    // the installed package reported, the one the engine was built for, and
    // <prefix>/share/lumivex beside the running program.
    static std::vector<std::string> engineFolders();
    // Set from the package's configuration (see GameManager.h), which knows
    // where the engine was really installed.
    static void setPackageDataFolder(const char* folder);

    // The log file: in the working directory when it is the game's folder (or
    // no game was declared); otherwise $XDG_STATE_HOME/<game>/ or
    // ~/.local/state/<game>/, never the folder the program was started from.
    // "" when no such folder can be named.
    static std::string logFile();
    // The state folder for a game under these variables; "" when neither
    // names an absolute folder.
    static std::string stateFolder(const std::string& gameName, const char* xdgStateHome, const char* home);

    static const char* kindName(RootKind kind);

    DataPaths() = delete;
};

} // namespace lx
