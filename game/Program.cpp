#include "Program.h"

#include "Assets.h"
#include "InfoBox.h"
#include "MainMenu.h"
#include "Score.h"
#include "TileColorManager.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/Version.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <cstdlib>
#include <ctime>

namespace {

bool tileColorsStarted = false;

// The file whose presence marks a folder as the game's data folder.
constexpr const char* DATA_MARKER = "sprites/tile-spr.txt";

// The folders searched for `name`: every candidate when no data folder was
// found, else the data folder and its fallbacks; for one of the engine's own
// files, the engine's folders after them.
std::string placesLookedFor(const std::string& name, bool engineFile) {
    const lx::DataPaths::Root& root = lx::DataPaths::root();
    std::vector<std::string> folders =
        root.kind == lx::DataPaths::RootKind::NOT_FOUND ? root.searched : lx::DataPaths::foldersFor(name);
    if (engineFile) {
        const std::vector<std::string> engineFolders = lx::DataPaths::engineFolders();
        folders.insert(folders.end(), engineFolders.begin(), engineFolders.end());
    }
    std::string text;
    for (const std::string& folder : folders) {
        text.append(text.empty() ? "" : ", ").append(folder);
    }
    return text;
}

std::string missingFile(const char* what, const std::string& name, bool engineFile = false) {
    std::string line = "tumbra: ";
    line.append(what).append(" '").append(name).append("' is missing or unreadable; looked in ");
    line.append(placesLookedFor(name, engineFile));
    return line;
}

std::string noWindow() {
    const char* display = std::getenv("DISPLAY");
    std::string line = "tumbra: cannot open a window: ";
    if (display == nullptr || *display == '\0') {
        return line.append("no display (DISPLAY is not set)");
    }
    return line.append("the display '").append(display).append("' cannot be reached");
}

} // namespace

void declareTumbraData() { lx::DataPaths::declareGame("tumbra", DATA_MARKER, TUMBRA_DATA_DIR); }

bool startTumbra() {
    lx::GameManager& game = lx::GameManager::getInstance();
    const lx::LogManager& log = lx::LogManager::getInstance();
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!");
        return false;
    }
    log.writeLog("Lumivex Game Engine Version %s", lx::ENGINE_VERSION);
    log.writeLog("Tumbra Lumivex");

    TileColorManager::getInstance().startUp();
    tileColorsStarted = true;
    // Everything the game shows and plays, loaded once.
    loadAssets();
    // The pieces come from rand(); one seed per second of start time.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    // The objects that live as long as the program; the world owns them.
    new MainMenu(0);
    new Score;
    new InfoBox;
    return true;
}

std::string whatTumbraCannotPlayWithout() {
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    if (!display.hasWindow()) {
        return noWindow();
    }
    if (!display.hasFont()) {
        return missingFile("the font", lx::FONT_FILE_NAME, true);
    }
    // The well and its pieces: without them a game is lost unseen.
    const lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    if (resources.getSprite("tile") == nullptr) {
        return missingFile("the tile sprite", DATA_MARKER);
    }
    if (resources.getSprite("grid") == nullptr) {
        return missingFile("the grid sprite", "sprites/grid-spr.txt");
    }
    return {};
}

void stopTumbra() {
    if (tileColorsStarted) {
        TileColorManager::getInstance().shutDown();
        tileColorsStarted = false;
    }
    lx::GameManager::getInstance().shutDown();
}

void resetGameManagers() {
    TileColorManager::getInstance().reset();
    tileColorsStarted = false;
}
