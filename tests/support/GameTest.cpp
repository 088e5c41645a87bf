/*
 * Drives the game without a window: it links the run-time assets into the test's directory, starts
 * either the engine alone or the whole program, then feeds it keys, events and counted passes.
 * Results come back as text, from a grid's table or from the last recorded frame. SetUp lays the
 * links before either start function can run.
 */
#include "support/GameTest.h"

#include "play/GameStart.h"
#include "play/Grid.h"
#include "play/Tile.h"
#include "play/TileColorManager.h"
#include "program/Assets.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <cstdlib>
#include <string_view>

namespace lx::test {
namespace {

// The position in this string is the tile type less one, so both conversions below depend on its
// order: 'I' is 1 and 'Z' is 7.
constexpr std::string_view PIECE_LETTERS = "IOJLTSZ";

// These are links, not copies: writing through one would change the run-time folder itself. The
// removal in TearDown deletes the links without following them.
void linkFromRuntime(const std::filesystem::path& workDir, const char* folder) {
    std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / folder,
                                              workDir / folder);
}

} // namespace

char pieceLetter(int tileType) {
    if (tileType == EMPTY_TILE) {
        return '.';
    }
    return tileType >= 1 && tileType <= PIECE_TYPES ? PIECE_LETTERS[static_cast<std::size_t>(tileType - 1)]
                                                    : '#';
}

// The way back is not exact: '#' and unknown letters become EMPTY_TILE, just as '.' does.
int pieceOfLetter(char letter) {
    const std::size_t index = PIECE_LETTERS.find(letter);
    return index == std::string_view::npos ? EMPTY_TILE : static_cast<int>(index) + 1;
}

void GameTest::SetUp() {
    // Must come first, since it creates the `workDir` that the links below are placed in.
    EngineTest::SetUp();
    EngineReset::freshHeadlessEngine(recorder);
    AudioRecorder::attach(&audio);
    linkFromRuntime(workDir, "sprites");
    linkFromRuntime(workDir, "sounds");
    std::filesystem::create_symlink(std::filesystem::path(LX_RUNTIME_DIR) / FONT_FILE_NAME,
                                    workDir / FONT_FILE_NAME);
}

void GameTest::startEngine() {
    GameManager::getInstance().startUp();
    TileColorManager::getInstance().startUp();
    loadAssets();
}

void GameTest::startProgram(unsigned int seed) {
    // On failure this returns at once, so programFlow() is used only after a successful start.
    ASSERT_TRUE(startTumbra());
    programFlow()->seedGames(seed);
}

void GameTest::press(Key key) { InputManager::deliver(EventKeyboard(key, KEY_PRESSED)); }

void GameTest::release(Key key) { InputManager::deliver(EventKeyboard(key, KEY_RELEASED)); }

void GameTest::tap(Key key) {
    press(key);
    release(key);
}

int GameTest::passes(int count) { return GameManager::getInstance().runPasses(count); }

int GameTest::passesUntil(const std::function<bool()>& done, int limit) {
    int count = 0;
    // The condition is tested before each pass, so one that already holds runs none. A result
    // equal to `limit` does not tell whether `done` was met on the last pass; the caller has to
    // check that itself.
    while (!done() && count < limit) {
        passes(1);
        ++count;
    }
    return count;
}

void GameTest::send(const Event& event) { WorldManager::getInstance().sendEvent(&event); }

std::vector<Object*> GameTest::objectsOfType(const std::string& typeName) {
    std::vector<Object*> found;
    const ObjectList objects = WorldManager::getInstance().copyObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() == typeName) {
            // These pointers are borrowed from the world, whose update deletes objects scheduled
            // for deletion, so look them up again after running passes.
            found.push_back(objects.at(i));
        }
    }
    return found;
}

std::string GameTest::tableText(const Grid& grid) {
    std::string text;
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            text += pieceLetter(grid.cellType(column, row));
        }
        text += '\n';
    }
    return text;
}

void GameTest::placeTiles(Grid& grid, int firstRow, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        for (std::size_t column = 0; column < rows[i].size(); ++column) {
            const int type = pieceOfLetter(rows[i][column]);
            // An empty cell in the picture is skipped, not cleared, so a tile already there stays.
            // With `firstRow` 23, two strings fill rows 23 and 24.
            if (type != EMPTY_TILE) {
                grid.addTile(static_cast<int>(column), row, type);
            }
        }
    }
}

std::string GameTest::wellOnScreen() const {
    constexpr int WELL_LEFT = 32;
    constexpr int WELL_TOP = 3;
    // Each grid column is two characters wide, so column 3 starts at 32 + 2 * 3 = 38.
    return shown(WELL_LEFT, WELL_TOP, 2 * GRID_COLUMNS, GRID_ROWS);
}

std::string GameTest::shown(int left, int top, int width, int height) const {
    return FrameRecorder::region(recorder.lastFrame(), left, top, width, height);
}

} // namespace lx::test
