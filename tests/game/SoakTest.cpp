// Whole games played by the bot, keys that cross from one game to the next
// within one pass, and storms of random keys, with what must always hold
// checked in every pass. LX_SOAK_GAMES sets the number of games (20 by
// default), LX_SOAK_SEED the seeds, and LX_SOAK_KEEP_GOING=1 plays on past
// faults to count them; the figures of the run are printed at its end.

#include "play/Grid.h"
#include "play/HeldPiece.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/ModernGravity.h"
#include "rules/ModernScoring.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"
#include "support/Bot.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The bot is compiled into this test program here: the support library lists
// its sources one by one.

namespace lx::test {
namespace {

constexpr int UPPER_WALL_TILES = 2 * 4;           // both walls beside rows -3 to 0
constexpr int WALL_TILES = 2 * 25 + GRID_COLUMNS; // both walls beside rows 1 to 25, and the floor
constexpr int MAX_GHOST_TILES = 4;

long environmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The score panel's numbers worked out from the game's events alone: the
// points table by level, the thresholds, the rows, the best score of the run.
// SPRINT and ULTRA are scored by their locks and drops through the modern
// scoring, whose points have tests of their own; the best score shown is
// checked in classic games.
class ScoreOracle {
public:
    void onEvent(const Event& event) {
        const std::string& type = event.getType();
        if (type == START_EVENT) {
            const auto& start = static_cast<const EventStart&>(event);
            const int startLevel = start.getLevel();
            level = startLevel >= 1 ? startLevel : level;
            firstLevel = level;
            score = 0;
            lines = 0;
            placements = 0;
            active = true;
            timed = start.getMode() != GameMode::CLASSIC;
            modern = ModernScoring();
        } else if (type == SCORE_EVENT && timed) {
            addTimedLock(static_cast<const EventScore&>(event));
        } else if (type == SCORE_EVENT) {
            addPlacement(static_cast<const EventScore&>(event));
        } else if (type == DROPPED_EVENT && timed) {
            const auto& dropped = static_cast<const EventDropped&>(event);
            if (dropped.isHard()) {
                modern.hardDrop(dropped.getCells());
            } else {
                modern.softDrop(dropped.getCells());
            }
            score = modern.score();
        } else if (type == KEYBOARD_EVENT) {
            const auto& key = static_cast<const EventKeyboard&>(event);
            if (key.getKeyboardAction() == KEY_PRESSED && key.getKey() == ESCAPE) {
                active = false;
                score = 0;
                lines = 0;
                placements = 0;
            }
        }
    }

    int level = 1;
    int score = 0;
    int highScore = 0;
    int lines = 0;
    int placements = 0;
    bool active = false;
    bool timed = false;
    std::string fault;

private:
    void addTimedLock(const EventScore& placement) {
        modern.lock(placement.getOutcome(), level);
        score = modern.score();
        lines = modern.statistics().rows;
        level = levelAfterRows(firstLevel, lines);
        ++placements;
    }

    ModernScoring modern;
    int firstLevel = 1;

    void addPlacement(const EventScore& placement) {
        // Base points by rows cleared, and what one placement adds at level L:
        // 100 -> 90 + 10 L, 300 -> 270 + 30 L, 500 -> 450 + 50 L, 1000 -> 900 + 100 L.
        constexpr std::array<int, 5> BASE{0, 100, 300, 500, 1000};
        const int rows = placement.getLines();
        if (rows < 0 || rows > 4 || placement.getPoints() != BASE[static_cast<std::size_t>(rows)]) {
            fault = "a placement of " + std::to_string(rows) + " rows scored " +
                    std::to_string(placement.getPoints()) + " base points";
            return;
        }
        score += BASE[static_cast<std::size_t>(rows)] / 10 * (9 + level);
        highScore = std::max(highScore, score);
        constexpr std::array<std::array<int, 2>, 9> THRESHOLDS{{{1000, 2},
                                                                {3000, 3},
                                                                {6000, 4},
                                                                {10000, 5},
                                                                {15000, 6},
                                                                {21000, 7},
                                                                {30000, 8},
                                                                {50000, 9},
                                                                {1000000, 10}}};
        for (const auto& [threshold, thresholdLevel] : THRESHOLDS) {
            if (score >= threshold && level < thresholdLevel) {
                level = thresholdLevel;
            }
        }
        lines += rows;
        ++placements;
    }
};

// The tiles of the world sorted by what they stand for.
struct TileCensus {
    int upperWalls = 0;
    int walls = 0;
    int pieceTiles = 0;
    int ghosts = 0;
    int placed = 0;
    int placedAboveWell = 0;
    // The placed tiles' types by cell, as the table should hold them.
    std::array<int, GRID_ROWS * GRID_COLUMNS> table{};
    std::vector<std::string> faults;
};

bool onCellCentre(const Grid& grid, const Tile& tile) {
    const GridCell cell = grid.cellOf(tile.getPosition());
    return tile.getPosition() == grid.cellCentre(cell.column, cell.row);
}

std::string cellText(GridCell cell) {
    std::string text(1, '(');
    text.append(std::to_string(cell.column)).append(", ").append(std::to_string(cell.row)).append(1, ')');
    return text;
}

class SoakTest : public GameTest {
protected:
    // From now on every event feeds the score oracle and every pass ends
    // with the checks; the first fault is kept in `firstFault`.
    void checkEveryPass(const std::function<std::string()>& where) {
        auto* watcher = new PassWatcher;
        watcher->onEvent = [this](const Event& event) { oracle.onEvent(event); };
        watcher->afterUpdate = [this, where] {
            const std::string fault = checkWorld();
            if (!fault.empty()) {
                if (firstFault.empty()) {
                    firstFault = fault + "\n(" + where() + ")";
                }
                ++faultsByKind[fault.substr(0, fault.find_first_of(":(0123456789"))];
            }
        };
    }

    // Everything that must hold at this moment; the first fault found, or "".
    std::string checkWorld() {
        if (!oracle.fault.empty()) {
            return std::exchange(oracle.fault, {});
        }
        const GameObjects game = GameObjects::find();
        takeStock();
        if (game.menus + game.grids != 1 || game.pieces > 1) {
            return std::to_string(game.menus) + " menus, " + std::to_string(game.grids) + " grids and " +
                   std::to_string(game.pieces) + " pieces in the world";
        }
        if (std::string fault = checkScore(game); !fault.empty()) {
            return fault;
        }
        if (game.menu != nullptr) {
            return checkMenu(*game.menu);
        }
        return checkGame(game);
    }

    std::string checkScore(const GameObjects& game) {
        const Score& score = *game.score;
        if (score.getScore() != oracle.score || score.getLines() != oracle.lines ||
            score.getLevel() != oracle.level || (!oracle.timed && score.getHighScore() != oracle.highScore) ||
            score.isActive() != oracle.active) {
            std::ostringstream text;
            text << "score panel " << score.getScore() << " points, " << score.getLines() << " rows, level "
                 << score.getLevel() << ", best " << score.getHighScore() << ", active " << score.isActive()
                 << "; the events make it " << oracle.score << ", " << oracle.lines << ", " << oracle.level
                 << ", " << oracle.highScore << ", " << oracle.active;
            return text.str();
        }
        if (oracle.active && score.getLevel() < levelThisGame) {
            return "the level fell from " + std::to_string(levelThisGame) + " to " +
                   std::to_string(score.getLevel()) + " during a game";
        }
        levelThisGame = oracle.active ? score.getLevel() : 0;
        if (game.piece != nullptr && game.piece->getLevel() != score.getLevel()) {
            return "the piece falls at level " + std::to_string(game.piece->getLevel()) +
                   ", the panel shows " + std::to_string(score.getLevel());
        }
        return {};
    }

    std::string checkMenu(const MainMenu& menu) {
        for (const char* type : {"Tile", "Tetronimo", "Queue", "HeldPiece"}) {
            if (inWorld(type) != 0) {
                return std::to_string(inWorld(type)) + " objects of type " + type + " left on the menu";
            }
        }
        if (inWorld("TitleTumbra") != 1 || inWorld("TitleLX") != 1) {
            return "the menu does not have exactly one of each banner";
        }
        if (menu.getMode() == GameMode::CLASSIC && menu.getHighScore() != oracle.highScore) {
            return "the menu shows the high score " + std::to_string(menu.getHighScore()) + ", not " +
                   std::to_string(oracle.highScore);
        }
        const InfoBox* info = infoBox;
        if (info == nullptr || info->isVisible()) {
            return "the info box shows on the menu";
        }
        return {};
    }

    std::string checkGame(const GameObjects& game) {
        const Grid& grid = *game.grid;
        if (inWorld("Queue") != 1 || inWorld("HeldPiece") != 1) {
            return "a game without exactly one next-piece panel and one held panel";
        }
        const InfoBox* info = infoBox;
        if (info == nullptr || !info->isVisible() || info->isGameLost() != (game.piece == nullptr)) {
            return "the info box does not match the game: piece " + std::to_string(game.piece != nullptr);
        }
        const Tetronimo* piece = game.piece;
        TileCensus census = takeCensus(grid, piece);
        if (!census.faults.empty()) {
            return census.faults.front();
        }
        if (census.upperWalls != UPPER_WALL_TILES || census.walls != WALL_TILES) {
            return "the border has " + std::to_string(census.upperWalls) + " upper wall tiles and " +
                   std::to_string(census.walls) + " wall and floor tiles";
        }
        if (census.ghosts > MAX_GHOST_TILES || census.pieceTiles != (piece != nullptr ? PIECE_SLOTS : 0)) {
            return std::to_string(census.pieceTiles) + " tiles of the falling piece and " +
                   std::to_string(census.ghosts) + " ghost tiles";
        }
        const auto tiles = static_cast<int>(tilesInWorld.size());
        if (tiles != UPPER_WALL_TILES + WALL_TILES + census.placed + census.pieceTiles + census.ghosts) {
            return std::to_string(tiles) + " tiles in the world, " + std::to_string(census.placed) +
                   " placed";
        }
        if (census.placed != PIECE_SLOTS * oracle.placements - GRID_COLUMNS * oracle.lines) {
            return std::to_string(census.placed) + " placed tiles after " +
                   std::to_string(oracle.placements) + " placements and " + std::to_string(oracle.lines) +
                   " rows cleared";
        }
        if (census.placedAboveWell > 0 && piece != nullptr) {
            return "a placed tile above the well while the game goes on";
        }
        for (int row = 0; row < GRID_ROWS; ++row) {
            for (int column = 0; column < GRID_COLUMNS; ++column) {
                if (grid.cellType(column, row) !=
                    census.table[static_cast<std::size_t>(row * GRID_COLUMNS + column)]) {
                    return "the table says cell " + cellText({column, row}) + " holds type " +
                           std::to_string(grid.cellType(column, row)) + ", the tiles there say " +
                           std::to_string(
                               census.table[static_cast<std::size_t>(row * GRID_COLUMNS + column)]) +
                           "\n" + tableText(grid);
                }
            }
        }
        return piece != nullptr ? checkPiece(grid, *piece) : std::string();
    }

    TileCensus takeCensus(const Grid& grid, const Tetronimo* piece) {
        TileCensus census;
        const std::array<Tile*, 4> noTiles{};
        const std::array<Tile*, 4>& pieceTiles = piece != nullptr ? piece->getTiles() : noTiles;
        const std::array<Tile*, 4>& ghostTiles = piece != nullptr ? piece->getGhostTiles() : noTiles;
        for (const Tile* tile : tilesInWorld) {
            const int type = tile->getTileType();
            if (!onCellCentre(grid, *tile)) {
                census.faults.push_back("a tile of type " + std::to_string(type) +
                                        " off the cells of the well");
            } else if (type == UPPER_WALL_TILE) {
                ++census.upperWalls;
            } else if (type == WALL_TILE) {
                ++census.walls;
            } else if (isGhostType(type)) {
                ++census.ghosts;
                if (std::find(ghostTiles.begin(), ghostTiles.end(), tile) == ghostTiles.end()) {
                    census.faults.push_back("a ghost tile that belongs to no piece");
                }
            } else if (std::find(pieceTiles.begin(), pieceTiles.end(), tile) != pieceTiles.end()) {
                ++census.pieceTiles;
            } else if (type >= 1 && type <= PIECE_TYPES) {
                recordPlaced(grid, *tile, census);
            } else {
                census.faults.push_back("a tile of type " + std::to_string(type));
            }
        }
        return census;
    }

    static void recordPlaced(const Grid& grid, const Tile& tile, TileCensus& census) {
        ++census.placed;
        if (tile.getSolidness() != PASSABLE) {
            census.faults.push_back("a placed tile that does not stop pieces");
        }
        const GridCell cell = grid.cellOf(tile.getPosition());
        if (!Grid::insideTable(cell)) {
            ++census.placedAboveWell;
            if (cell.row >= 0) {
                census.faults.push_back("a placed tile outside the well at " + cellText(cell));
            }
            return;
        }
        int& recorded = census.table[static_cast<std::size_t>(cell.row * GRID_COLUMNS + cell.column)];
        if (recorded != EMPTY_TILE) {
            census.faults.push_back("two placed tiles in cell " + cellText(cell));
        }
        recorded = tile.getTileType();
    }

    // The falling piece: four live tiles of one type inside the well's
    // columns, clear of the stack, and its ghost where it would land.
    std::string checkPiece(const Grid& grid, const Tetronimo& piece) {
        const int type = piece.getTiles()[0]->getTileType();
        std::set<std::pair<int, int>> cells;
        for (const Tile* tile : piece.getTiles()) {
            const GridCell cell = grid.cellOf(tile->getPosition());
            if (tile->getTileType() != type || type < 1 || type > PIECE_TYPES ||
                tile->getSolidness() != INTANGIBLE) {
                return "the falling piece's tiles are not four tiles of one piece type";
            }
            if (cell.column < 0 || cell.column >= GRID_COLUMNS || cell.row < -4 || cell.row >= GRID_ROWS) {
                std::string text = "a tile of the falling piece outside the well at " + cellText(cell) +
                                   "; piece type " + std::to_string(type) + ", rotation " +
                                   std::to_string(piece.getRotation()) + ", cells";
                for (const Tile* t : piece.getTiles()) {
                    text += " " + cellText(grid.cellOf(t->getPosition()));
                }
                return text;
            }
            if (grid.cellType(cell.column, cell.row) != EMPTY_TILE) {
                return "the falling piece overlaps the stack at " + cellText(cell);
            }
            cells.insert({cell.column, cell.row});
        }
        if (cells.size() != PIECE_SLOTS) {
            return "two tiles of the falling piece share a cell";
        }
        return checkGhost(grid, piece, cells);
    }

    static std::string checkGhost(const Grid& grid, const Tetronimo& piece,
                                  const std::set<std::pair<int, int>>& pieceCells) {
        const auto& ghosts = piece.getGhostTiles();
        const auto built =
            std::count_if(ghosts.begin(), ghosts.end(), [](const Tile* g) { return g != nullptr; });
        if (!piece.isGhostOn()) {
            return built == 0 ? std::string() : "ghost tiles while the ghost is off";
        }
        if (built == 0) {
            return {}; // not built yet: the first piece of a game before its first move
        }
        if (built != PIECE_SLOTS) {
            return "a ghost of " + std::to_string(built) + " tiles";
        }
        const auto freeBelow = [&](int drop) {
            return std::all_of(pieceCells.begin(), pieceCells.end(), [&](const std::pair<int, int>& c) {
                const int row = c.second + drop;
                return row < GRID_ROWS && grid.cellType(c.first, row) == EMPTY_TILE;
            });
        };
        int drop = 0;
        while (freeBelow(drop + 1)) {
            ++drop;
        }
        std::set<std::pair<int, int>> ghostCells;
        for (const Tile* ghost : ghosts) {
            if (ghost->getTileType() != piece.getTiles()[0]->getTileType() + GHOST_OFFSET) {
                return "a ghost tile of another piece type";
            }
            const GridCell cell = grid.cellOf(ghost->getPosition());
            ghostCells.insert({cell.column, cell.row});
        }
        std::set<std::pair<int, int>> landing;
        for (const auto& [column, row] : pieceCells) {
            landing.insert({column, row + drop});
        }
        if (ghostCells == landing) {
            return {};
        }
        std::string text = "the ghost is not where the piece would land: piece at";
        for (const auto& [column, row] : pieceCells) {
            text += " " + cellText({column, row});
        }
        text += ", ghost at";
        for (const auto& [column, row] : ghostCells) {
            text += " " + cellText({column, row});
        }
        return text + "\n" + tableText(grid);
    }

    // One walk of the world's objects for all the checks of a pass.
    void takeStock() {
        objectsByType.clear();
        tilesInWorld.clear();
        infoBox = nullptr;
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            Object* object = objects.at(i);
            const std::string& type = object->getType();
            ++objectsByType[type];
            if (type == "Tile") {
                tilesInWorld.push_back(static_cast<const Tile*>(object));
            } else if (type == "InfoBox") {
                infoBox = static_cast<const InfoBox*>(object);
            }
        }
    }
    int inWorld(const std::string& type) const {
        const auto found = objectsByType.find(type);
        return found == objectsByType.end() ? 0 : found->second;
    }

    ScoreOracle oracle;
    std::string firstFault;
    std::map<std::string, long> faultsByKind;
    int levelThisGame = 0;
    std::map<std::string, int> objectsByType;
    std::vector<const Tile*> tilesInWorld;
    const InfoBox* infoBox = nullptr;
};

// A fault the soak met, shown on its own in a known well.
class SoakFindingsTest : public SoakTest {
protected:
    // A game at its first pass with the falling piece made `pieceType`.
    Tetronimo& gameWith(int pieceType) {
        startProgram();
        passes(1);
        tap(ENTER);
        passes(1);
        Tetronimo* piece = the<Tetronimo>("Tetronimo");
        piece->respawn(pieceType);
        return *piece;
    }

    static std::vector<GridCell> cellsOf(const Grid& grid, const std::array<Tile*, 4>& tiles) {
        std::vector<GridCell> cells;
        for (const Tile* tile : tiles) {
            cells.push_back(grid.cellOf(tile->getPosition()));
        }
        return cells;
    }
};

TEST_F(SoakFindingsTest, APieceStaysInsideTheWellAboveTheWalls) {
    // The S piece's upper cells stand in the row above the walls' top.
    Tetronimo& piece = gameWith(S_PIECE);
    const Grid& grid = *the<Grid>("Grid");
    for (int i = 0; i < GRID_COLUMNS; ++i) {
        tap(RIGHT_ARROW);
    }
    for (const GridCell cell : cellsOf(grid, piece.getTiles())) {
        EXPECT_GE(cell.column, 0);
        EXPECT_LT(cell.column, GRID_COLUMNS) << "a tile of the falling piece over the right wall";
    }
    // Over the wall it would rest on the wall's top tile, lock there and end
    // the game in an empty well.
    passes(40);
    EXPECT_EQ(logLinesWith("Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid.").size(),
              0u);
}

TEST_F(SoakTest, WholeGamesKeepTheWellTheScoreAndTheMenuInStep) {
    const long games = environmentNumber("LX_SOAK_GAMES", 20);
    const auto seed = static_cast<unsigned int>(environmentNumber("LX_SOAK_SEED", 2026));
    // A long run may go on past faults to count them all; ./check stops at the first.
    const bool keepGoing = environmentNumber("LX_SOAK_KEEP_GOING", 0) != 0;
    startProgram(seed);
    Bot bot(seed + 1);
    // Long games show nothing new; more, shorter ones do.
    bot.setPassesPerGameLimit(1500);
    checkEveryPass([&bot] {
        return "in pass " + std::to_string(bot.figures().passes + 1) + ", game " +
               std::to_string(bot.figures().games + 1);
    });

    const auto started = std::chrono::steady_clock::now();
    // No game is this long, so a stuck game fails instead of hanging.
    const long passLimit = games * 5000;
    while (bot.figures().games < games && bot.figures().passes < passLimit &&
           (keepGoing || firstFault.empty()) && bot.playPass()) {
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const BotFigures& played = bot.figures();
    std::cout << "Soak: " << played.games << " games (" << played.topOuts << " topped out, " << played.escapes
              << " left with Escape), " << played.bursts << " bursts of keys, " << played.passes
              << " passes, " << played.placements << " placements, " << played.rowsCleared
              << " rows cleared, best score " << oracle.highScore << ", " << seconds << " s\n";
    for (const auto& [kind, count] : faultsByKind) {
        std::cout << "  fault in " << count << " passes: " << kind << "\n";
    }

    ASSERT_EQ(firstFault, "");
    ASSERT_EQ(played.games, games);
    EXPECT_GT(played.topOuts, 0);
    EXPECT_GT(played.escapes, 0);
    EXPECT_GT(played.bursts, 0);
    EXPECT_GT(played.rowsCleared, 0);

    // Escape on the menu ends the program after that pass.
    bot.quitFromMenu();
    EXPECT_TRUE(GameManager::getInstance().isGameOver());
    EXPECT_EQ(logLinesWith("Score::eventHandler(): ESCAPE pressed, quitting.").size(), 1u);
}

constexpr const char* TOP_OUT_LINE = "Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid.";

// Keys that cross from one game to the next within one pass, through the
// real objects, with the checks after every pass.
enum class Before { MENU, MID_GAME, TOPPED_OUT };

struct Crossing {
    const char* name;
    Before before;
    std::vector<Key> burst; // pressed and released within one pass
    bool menuAfter;         // else a game goes on
};

std::string crossingName(const ::testing::TestParamInfo<Crossing>& crossing) { return crossing.param.name; }

class KeyCrossingTest : public SoakTest, public ::testing::WithParamInterface<Crossing> {
protected:
    void SetUp() override {
        SoakTest::SetUp();
        startProgram(7);
        checkEveryPass([this] { return "pass " + std::to_string(passCount); });
    }

    void pass() {
        passes(1);
        ++passCount;
    }

    // A game with five pieces locked, or one whose stack has reached the top.
    void playUntil(Before before) {
        if (before == Before::MENU) {
            return;
        }
        tap(ENTER);
        pass();
        for (int placed = 0; placed < 5 || (before == Before::TOPPED_OUT && topOuts() == 0); ++placed) {
            ASSERT_LT(placed, 40) << "the stack never reached the top";
            tap(UP_ARROW);
            pass();
        }
    }

    int topOuts() const { return static_cast<int>(logLinesWith(TOP_OUT_LINE).size()); }

    int passCount = 0;
};

TEST_P(KeyCrossingTest, BurstLeavesOneSoundGameOrMenuAndTheNextGameStartsClean) {
    const Crossing& c = GetParam();
    playUntil(c.before);
    ASSERT_FALSE(HasFatalFailure());
    const int topOutsBefore = topOuts();

    for (const Key key : c.burst) {
        tap(key);
    }
    pass();
    // What the burst's keys ended is gone at the next update.
    pass();
    ASSERT_EQ(firstFault, "");
    const GameObjects after = GameObjects::find();
    EXPECT_EQ(after.menus, c.menuAfter ? 1 : 0);
    EXPECT_EQ(after.grids, c.menuAfter ? 0 : 1);
    EXPECT_EQ(topOuts(), topOutsBefore) << "a game ended as it began";
    if (!c.menuAfter) {
        ASSERT_EQ(after.pieces, 1);
        EXPECT_FALSE(after.piece->hasLost());
        return;
    }

    // The next game starts at level 1 in an empty well: its first piece
    // drops to the floor, and nothing of the last game is left to stop it.
    tap(ENTER);
    tap(UP_ARROW);
    pass();
    ASSERT_EQ(firstFault, "");
    const GameObjects game = GameObjects::find();
    ASSERT_EQ(game.grids, 1);
    ASSERT_EQ(game.pieces, 1);
    EXPECT_EQ(game.score->getLevel(), 1);
    const std::string table = tableText(*game.grid);
    EXPECT_EQ(
        std::count_if(table.begin(), table.end(), [](char cell) { return cell != '.' && cell != '\n'; }),
        PIECE_SLOTS)
        << table;
    EXPECT_NE(table.substr(24 * (GRID_COLUMNS + 1)), "..........\n") << table;
    EXPECT_EQ(topOuts(), topOutsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, KeyCrossingTest,
    ::testing::Values(
        // The program's first menu takes keys at once: a game starts and the
        // piece drops in the same pass.
        Crossing{"FirstMenuEnterUp", Before::MENU, {ENTER, UP_ARROW}, false},
        // The keys after an Escape that ends a game wait for the next step,
        // when the ended game is gone, and then reach the new menu in order:
        // the Enter starts the game the player asked for.
        Crossing{
            "FirstMenuEnterUpEscapeEnterUp", Before::MENU, {ENTER, UP_ARROW, ESCAPE, ENTER, UP_ARROW}, false},
        Crossing{"MidGameEscapeEnterUp", Before::MID_GAME, {ESCAPE, ENTER, UP_ARROW}, false},
        Crossing{
            "MidGameEscapeEnterLeftUpE", Before::MID_GAME, {ESCAPE, ENTER, LEFT_ARROW, UP_ARROW, E}, false},
        Crossing{"MidGameUpEscapeEnterSpace", Before::MID_GAME, {UP_ARROW, ESCAPE, ENTER, SPACE}, false},
        Crossing{"MidGameEscapeDigitEnterDown", Before::MID_GAME, {ESCAPE, NUM9, ENTER, DOWN_ARROW}, false},
        // The new game starts and its own Escape ends it again.
        Crossing{"MidGameEscapeEnterEscape", Before::MID_GAME, {ESCAPE, ENTER, ESCAPE}, true},
        Crossing{"AfterTopOutEscapeEnterUp", Before::TOPPED_OUT, {ESCAPE, ENTER, UP_ARROW}, false},
        Crossing{"AfterTopOutUpEscapeEnterQ", Before::TOPPED_OUT, {UP_ARROW, ESCAPE, ENTER, Q}, false},
        Crossing{"AfterTopOutEscapeMute", Before::TOPPED_OUT, {ESCAPE, M}, true}),
    crossingName);

// Every key counts, and no pass makes more than one game: each Escape ends
// the game the Enter before it started, and the keys after it wait for the
// next pass. The last Enter leaves a game running; nothing quits.
TEST_F(KeyCrossingTest, ThirteenEscapeEnterPairsPlayOutOnePairAPass) {
    playUntil(Before::MID_GAME);
    ASSERT_FALSE(HasFatalFailure());
    for (int pair = 0; pair < 13; ++pair) {
        tap(ESCAPE);
        tap(ENTER);
    }
    // One pair a pass, and one more pass for the world to remove the last menu.
    for (int pair = 0; pair < 14; ++pair) {
        pass();
    }
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
    EXPECT_EQ(checkWorld(), "");
    EXPECT_EQ(countOfType("MainMenu"), 0);
    EXPECT_EQ(countOfType("Tetronimo"), 1);
    EXPECT_EQ(countOfType("Grid"), 1);
    EXPECT_EQ(logLinesWith("Score::eventHandler(): ESCAPE pressed, ending game.").size(), 13u);
}

// Thousands of random keys of the game's key set, up to eight within one
// pass, across the menu, play, game over and back.
TEST_F(SoakTest, KeyStormKeepsEveryPassSound) {
    const auto seed = static_cast<unsigned int>(environmentNumber("LX_SOAK_SEED", 2026));
    startProgram(seed);
    Bot bot(seed + 2);
    int starts = 0;
    checkEveryPass([&bot] { return "storm pass " + std::to_string(bot.figures().passes + 1); });
    auto* counter = new PassWatcher;
    counter->onEvent = [&starts](const Event& event) { starts += event.getType() == START_EVENT ? 1 : 0; };

    constexpr int STORM_PASSES = 3000;
    while (bot.figures().passes < STORM_PASSES && firstFault.empty() && bot.stormPass(8)) {
    }
    const long keys = bot.figures().keys;
    const auto topOuts = logLinesWith(TOP_OUT_LINE).size();
    std::cout << "Key storm: " << keys << " keys in " << bot.figures().passes << " passes, " << starts
              << " games, " << topOuts << " topped out\n";
    ASSERT_EQ(firstFault, "");
    EXPECT_EQ(bot.figures().passes, STORM_PASSES);
    EXPECT_GT(keys, 10000);
    EXPECT_GT(starts, 5);
    EXPECT_GT(topOuts, 0u);
}

} // namespace
} // namespace lx::test
