#include "program/Program.h"

#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/Settings.h"
#include "play/TileColorManager.h"
#include "program/Assets.h"
#include "program/ProgramFlow.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/MutedNote.h"
#include "screens/Score.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/Version.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/WorldManager.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

bool tileColorsStarted = false;
// The run's flow; the objects of the world point at it until the world has
// deleted them.
std::unique_ptr<ProgramFlow> flow;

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

// The player's settings, read once; every line that cannot be used is said
// on standard error and in the log, and the rest applies.
Settings applySettingsFile() {
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const SettingsReading reading = readSettingsFile(path);
    for (const std::string& message : reading.messages) {
        std::fprintf(stderr, "%s\n", message.c_str());
        lx::LogManager::getInstance().writeLog("%s", message.c_str());
    }
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    resources.setSoundVolume(reading.settings.soundVolume);
    resources.setMusicVolume(reading.settings.musicVolume);
    resources.setMuted(reading.settings.muted);
    TileColorManager::getInstance().setPalette(reading.settings.palette);
    return reading.settings;
}

// Said once, so that a player without sound knows it is not the game's fault.
void sayWhenSilent() {
    if (lx::ResourceManager::getInstance().hasAudioDevice()) {
        return;
    }
    const char* line = "tumbra: no sound device; playing silent";
    std::fprintf(stderr, "%s\n", line);
    lx::LogManager::getInstance().writeLog("%s", line);
}

} // namespace

void declareTumbraData() { lx::DataPaths::declareGame("tumbra", DATA_MARKER, TUMBRA_DATA_DIR); }

bool startTumbra(StartFor purpose) {
    lx::GameManager& game = lx::GameManager::getInstance();
    const lx::LogManager& log = lx::LogManager::getInstance();
    const bool checking = purpose == StartFor::CHECKING;
    // Named before it opens, so that the desktop matches it to the menu entry.
    lx::DisplayManager::getInstance().setWindowName("Tumbra", "tumbra");
    if ((checking ? game.startUpWithoutWindow() : game.startUp()) != 0) {
        // A start that failed for want of a window has closed the log again.
        if (log.isStarted()) {
            log.writeLog("Error starting game manager!");
        }
        return false;
    }
    log.writeLog("Lumivex Game Engine Version %s", lx::ENGINE_VERSION);
    log.writeLog("Tumbra Lumivex");

    TileColorManager::getInstance().startUp();
    tileColorsStarted = true;
    // Everything the game shows and plays, loaded once.
    loadAssets(checking ? AssetsFor::CHECKING : AssetsFor::PLAYING);
    // A check hears nothing and plays with the recorded settings alone.
    const Settings settings = checking ? Settings() : applySettingsFile();
    if (!checking) {
        sayWhenSilent();
    }
    if (purpose != StartFor::PLAYING) {
        // A recorded game enters no scores table.
        flow = std::make_unique<ProgramFlow>(checking ? Screen::CHECKING : Screen::WATCHING, settings);
        new Score(flow.get());
        new InfoBox(settings.bindings);
        if (!checking) {
            new MutedNote;
        }
        return true;
    }
    flow = std::make_unique<ProgramFlow>(Screen::TITLE, settings);
    // Each game's generator takes the next seed; the first seed is the start
    // time.
    flow->seedGames(static_cast<std::uint32_t>(std::time(nullptr)));
    // The scores of earlier runs, with their problems said once, and the
    // replays of the games to come.
    flow->keepScoresAndReplays(PlayerFiles::dataFolder(), ReplayStore::defaultFolder());

    // The objects that live as long as the program; the world owns them.
    new MainMenu(flow->scores()->best(), flow.get());
    new Score(flow.get());
    new InfoBox(settings.bindings);
    new MutedNote;
    return true;
}

ProgramFlow* programFlow() { return flow.get(); }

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
    // A game the window's close or a stop signal cut short is kept as if left.
    if (flow) {
        flow->loopEnded();
    }
    // The tiles first: they show the tile colours' sprites, which go next.
    lx::WorldManager::getInstance().shutDown();
    if (tileColorsStarted) {
        TileColorManager::getInstance().shutDown();
        tileColorsStarted = false;
    }
    lx::GameManager::getInstance().shutDown();
    flow.reset();
}

void resetGameManagers() {
    TileColorManager::getInstance().reset();
    flow.reset();
    tileColorsStarted = false;
}
