/*
 * Checks where the engine finds a game's files and where it puts the log. The tests build small
 * folder trees below their working directory. Some pass a whole search to findRoot() as arguments;
 * others set the shared DataPaths state with declareGame() or setPackageDataFolder(), then call
 * choose() and ask for names to be resolved. The last one starts the real game manager and reads
 * the log it leaves.
 */
#include "support/EngineTest.h"
#include "support/EnvironmentOverride.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace lx::test {
namespace {

namespace fs = std::filesystem;
using Kind = DataPaths::RootKind;

// The file that shows a folder to be the game's; the trees need no other game file for a search to
// succeed.
constexpr const char* MARKER = "sprites/tile-spr.txt";

// A temporary tree: a folder the game is started from, an installed prefix
// with its binary in bin/ and games/, and a folder set at build time.
class DataPathsTest : public EngineTest {
protected:
    // The folders are made first because an ofstream does not create missing ones: the marker
    // would silently not be written, and the search would pass the folder by.
    void makeGameFolder(const fs::path& folder) const {
        fs::create_directories(folder / "sprites");
        std::ofstream(folder / MARKER) << "1\n";
    }

    // The third value is the folder the game is started from, but the fourth is the path of the
    // program itself, not of its folder.
    DataPaths::Search search(const fs::path& from, const fs::path& executable,
                             const fs::path& builtIn) const {
        return {"tumbra", MARKER, from.string(), executable.string(), builtIn.string()};
    }

    // One level below the working directory, so that the working directory itself holds no marker.
    fs::path tree() const { return workDir / "tree"; }
};

TEST_F(DataPathsTest, RootIsTheFirstFolderThatHoldsTheGamesFiles) {
    const fs::path started = tree() / "somewhere";
    const fs::path ownFolder = tree() / "build";
    const fs::path prefix = tree() / "prefix";
    const fs::path builtIn = tree() / "configured/share/tumbra";
    fs::create_directories(started);
    makeGameFolder(ownFolder);
    makeGameFolder(prefix / "share/tumbra");
    makeGameFolder(builtIn);
    // Never created, so any path below it is a place where the search finds nothing.
    const fs::path nowhere = tree() / "nowhere";

    // The rows go down the order of preference: the start folder, the program's folder,
    // share/tumbra beside the program's folder, then the built-in one. In the first four the
    // built-in folder holds the files too, so the nearer folder has to win and not merely be
    // found. From prefix/bin/tumbra the search goes up from bin to reach prefix/share/tumbra.
    const struct {
        const char* name;
        fs::path from;
        fs::path executable;
        fs::path builtIn;
        Kind kind;
        fs::path root;
    } cases[] = {
        {"started from its own folder", ownFolder, ownFolder / "tumbra", builtIn, Kind::WORKING_DIRECTORY,
         ownFolder},
        {"own folder wins over an install", ownFolder, prefix / "bin/tumbra", builtIn,
         Kind::WORKING_DIRECTORY, ownFolder},
        {"build folder's program started from elsewhere", started, ownFolder / "tumbra", builtIn,
         Kind::PROGRAM_FOLDER, ownFolder},
        {"installed, binary in bin", started, prefix / "bin/tumbra", builtIn, Kind::BESIDE_EXECUTABLE,
         prefix / "share/tumbra"},
        {"installed, binary in games", started, prefix / "games/tumbra", nowhere, Kind::BESIDE_EXECUTABLE,
         prefix / "share/tumbra"},
        {"moved binary, built-in folder", started, nowhere / "bin/tumbra", builtIn, Kind::BUILT_IN, builtIn},
        {"nothing found", started, nowhere / "bin/tumbra", nowhere, Kind::NOT_FOUND, started},
        {"executable unknown", started, "", "", Kind::NOT_FOUND, started},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const DataPaths::Root root = DataPaths::findRoot(search(each.from, each.executable, each.builtIn));
        EXPECT_EQ(root.kind, each.kind);
        EXPECT_EQ(fs::path(root.folder), each.root);
        // The start folder heads the list in every row, even when another folder wins. When
        // nothing is found it also serves as the root.
        EXPECT_EQ(fs::path(root.searched.front()), each.from);
    }
    // Where a failed search looked, for the message that says so.
    const DataPaths::Root lost = DataPaths::findRoot(search(started, nowhere / "bin/tumbra", builtIn / "x"));
    // The last folder does not exist either, so the search has to run through all four places, and
    // the list keeps the order in which they are preferred.
    EXPECT_THAT(lost.searched,
                ::testing::ElementsAre(started.string(), (nowhere / "bin").string(),
                                       (nowhere / "share/tumbra").string(), (builtIn / "x").string()));
}

// An empty name and marker leave nothing to search for, so the working directory is taken although
// the other two places are given. Names then come back just as they went in, with no folder put in
// front.
TEST_F(DataPathsTest, WithoutADeclaredGameTheWorkingDirectoryIsTheRoot) {
    const DataPaths::Root root =
        DataPaths::findRoot({"", "", workDir.string(), "/nowhere/bin/x", "/nowhere"});
    EXPECT_EQ(root.kind, Kind::WORKING_DIRECTORY);
    DataPaths::choose();
    EXPECT_EQ(DataPaths::resolve("sprites/a.txt"), "sprites/a.txt");
    EXPECT_EQ(DataPaths::logFile(), LOG_FILE_NAME);
}

TEST_F(DataPathsTest, NamesResolveAgainstTheRootThenTheFallbacks) {
    const fs::path installed = tree() / "prefix/share/tumbra";
    const fs::path engineData = tree() / "prefix/share/lumivex";
    makeGameFolder(installed);
    fs::create_directories(engineData);
    std::ofstream(engineData / "lx-font.ttf") << "font";
    DataPaths::declareGame("tumbra", MARKER, installed.string());
    DataPaths::choose(); // the working directory is empty: the built-in folder wins
    ASSERT_EQ(DataPaths::root().kind, Kind::BUILT_IN);
    DataPaths::addFallbackFolder(engineData.string());

    EXPECT_EQ(DataPaths::resolve(MARKER), (installed / MARKER).string());
    EXPECT_EQ(DataPaths::resolve("lx-font.ttf"), (engineData / "lx-font.ttf").string());
    // This file is in neither folder, and the answer is still a path below the root. A path from
    // resolve() is therefore no proof that the file exists.
    EXPECT_EQ(DataPaths::resolve("sounds/none.wav"), (installed / "sounds/none.wav").string());
    EXPECT_EQ(DataPaths::resolve("/abs/file"), "/abs/file");
}

// The same call is made before and after the game gets a font of its own, with no choose() in
// between, so the lookup has to notice files that appear later. The first answer is a full path in
// the engine's folder, the second the bare name in the working directory.
TEST_F(DataPathsTest, TheEnginesFontComesFromItsOwnDataFolderWhenTheGameHasNone) {
    const fs::path engineData = tree() / "elsewhere/share/lumivex";
    fs::create_directories(engineData);
    std::ofstream(engineData / FONT_FILE_NAME) << "font";
    DataPaths::setPackageDataFolder(engineData.string().c_str());
    DataPaths::choose();
    ASSERT_FALSE(DataPaths::engineFolders().empty());
    EXPECT_EQ(DataPaths::engineFolders().front(), engineData.string());

    EXPECT_EQ(DataPaths::resolveEngineFile(FONT_FILE_NAME), (engineData / FONT_FILE_NAME).string());
    // A game's own font wins.
    writeFile(FONT_FILE_NAME, "the game's font");
    EXPECT_EQ(DataPaths::resolveEngineFile(FONT_FILE_NAME), FONT_FILE_NAME);
    DataPaths::setPackageDataFolder("");
}

// The values of the two variables are passed in, so the test leaves the real environment alone. A
// relative XDG_STATE_HOME is treated like an unset one, and with neither variable the answer is
// empty, not a path made from nothing.
TEST_F(DataPathsTest, StateFolderFollowsXdgStateHomeThenHome) {
    EXPECT_EQ(DataPaths::stateFolder("tumbra", "/xdg/state", "/home/p"), "/xdg/state/tumbra");
    EXPECT_EQ(DataPaths::stateFolder("tumbra", nullptr, "/home/p"), "/home/p/.local/state/tumbra");
    EXPECT_EQ(DataPaths::stateFolder("tumbra", "relative/state", "/home/p"), "/home/p/.local/state/tumbra");
    EXPECT_EQ(DataPaths::stateFolder("tumbra", nullptr, nullptr), "");
}

// An installed game started from any folder writes its log in the state
// folder, making the folders, and leaves the folder it started from alone.
TEST_F(DataPathsTest, AnInstalledGameLogsInTheStateFolderNeverWhereItStarted) {
    const fs::path installed = tree() / "prefix/share/tumbra";
    makeGameFolder(installed);
    const fs::path state = tree() / "state";
    {
        // The override has to outlive both calls below, so that the log is opened and closed while
        // it is in force; the block ends it before the files are checked.
        const EnvironmentOverride stateHome("XDG_STATE_HOME", state.c_str());
        DataPaths::declareGame("tumbra", MARKER, installed.string());
        GameManager::getInstance().startUp();
        GameManager::getInstance().shutDown();
    }
    EXPECT_FALSE(fs::exists(workDir / LOG_FILE_NAME));
    std::ifstream log(state / "tumbra" / LOG_FILE_NAME);
    std::string first;
    std::string second;
    std::getline(log, first);
    std::getline(log, second);
    // The log starts before the line about the root is written, so the chosen folder can be
    // reported in the log itself, as its second line.
    EXPECT_EQ(messageOf(first), "LogManager started");
    EXPECT_EQ(messageOf(second), "GameManager::startUp(): Data root '" + installed.string() +
                                     "' (the data folder set at build time)");
}

} // namespace
} // namespace lx::test
