#include "support/Bot.h"

#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/PieceRules.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace lx::test {
namespace {

enum Finish { SLAM, SOFT_DROP, GRAVITY };

// The keys a careless player might hit at any moment of a game. P (the
// grid's dump into the log) is left to the rare draws below.
constexpr std::array<Key, 9> NOISE_KEYS{LEFT_ARROW, RIGHT_ARROW, E, Q, SPACE, G, DOWN_ARROW, UP_ARROW, NUM5};
// Every key the game answers to; Up twice, so that storms also reach the
// top. Escape and P (the grid's dump into the log) are left to the rare draws
// below, so that a game lasts long enough to fill the well now and then.
constexpr std::array<Key, 21> STORM_KEYS{
    LEFT_ARROW, RIGHT_ARROW, UP_ARROW, UP_ARROW, DOWN_ARROW, SPACE, E,    Q,    G,    ENTER, ENTER,
    NUM0,       NUM1,        NUM2,     NUM3,     NUM4,       NUM5,  NUM6, NUM7, NUM8, NUM9};

struct Cell {
    int column = 0;
    int row = 0;
};
using Shape = std::array<Cell, PIECE_SLOTS>;
// The placed cells, row by row; rows above the well are always free.
using Table = std::array<std::array<bool, GRID_COLUMNS>, GRID_ROWS>;

Shape shapeOf(int pieceType, int rotation) {
    Shape shape;
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        const Vector offset = rotateOffset(slot, pieceType, rotation);
        shape[static_cast<std::size_t>(slot)] = {static_cast<int>(std::lround(offset.x)),
                                                 static_cast<int>(std::lround(offset.y))};
    }
    return shape;
}

bool fits(const Table& table, const Shape& shape, int pivotColumn, int pivotRow) {
    return std::all_of(shape.begin(), shape.end(), [&](Cell cell) {
        const int column = pivotColumn + cell.column;
        const int row = pivotRow + cell.row;
        if (column < 0 || column >= GRID_COLUMNS || row >= GRID_ROWS) {
            return false;
        }
        return row < 0 || !table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    });
}

// How good the well looks: fewer holes, a lower and flatter stack and more
// rows cleared are better (the usual weights of simple placing players).
double judge(Table table, int rowsCleared, bool abovePlayfield) {
    if (abovePlayfield) {
        return -1e9;
    }
    int aggregateHeight = 0;
    int holes = 0;
    int bumpiness = 0;
    int previousHeight = -1;
    for (std::size_t column = 0; column < GRID_COLUMNS; ++column) {
        int height = 0;
        bool roofSeen = false;
        for (std::size_t row = 0; row < GRID_ROWS; ++row) {
            if (table[row][column]) {
                if (!roofSeen) {
                    height = GRID_ROWS - static_cast<int>(row);
                    roofSeen = true;
                }
            } else if (roofSeen) {
                ++holes;
            }
        }
        aggregateHeight += height;
        if (previousHeight >= 0) {
            bumpiness += std::abs(height - previousHeight);
        }
        previousHeight = height;
    }
    return 0.76 * rowsCleared - 0.51 * aggregateHeight - 0.36 * holes - 0.18 * bumpiness;
}

// The well after dropping `shape` at `pivotColumn`, judged; nothing when the
// piece cannot go there.
bool tryPlacement(const Table& table, const Shape& shape, int pivotColumn, double& value) {
    int pivotRow = -4;
    if (!fits(table, shape, pivotColumn, pivotRow)) {
        return false;
    }
    while (fits(table, shape, pivotColumn, pivotRow + 1)) {
        ++pivotRow;
    }
    Table after = table;
    bool abovePlayfield = false;
    for (const Cell cell : shape) {
        const int row = pivotRow + cell.row;
        if (row < 0) {
            abovePlayfield = true;
        } else {
            after[static_cast<std::size_t>(row)][static_cast<std::size_t>(pivotColumn + cell.column)] = true;
        }
    }
    int rowsCleared = 0;
    Table packed{};
    int target = GRID_ROWS - 1;
    for (int row = GRID_ROWS - 1; row >= 0; --row) {
        const auto& cells = after[static_cast<std::size_t>(row)];
        if (std::all_of(cells.begin(), cells.end(), [](bool filled) { return filled; })) {
            ++rowsCleared;
        } else {
            packed[static_cast<std::size_t>(target--)] = cells;
        }
    }
    value = judge(packed, rowsCleared, abovePlayfield);
    return true;
}

Table tableOf(const Grid& grid) {
    Table table{};
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                grid.cellType(column, row) != EMPTY_TILE;
        }
    }
    return table;
}

int leftmostColumn(const Grid& grid, const Tetronimo& piece) {
    int left = INT_MAX;
    for (const Tile* tile : piece.getTiles()) {
        left = std::min(left, grid.cellOf(tile->getPosition()).column);
    }
    return left;
}

} // namespace

PassWatcher::PassWatcher() {
    setType("PassWatcher");
    setSolidness(INTANGIBLE);
    // Drawn last, after everything the game draws.
    setAltitude(MAX_ALTITUDE);
}

int PassWatcher::eventHandler(const Event* event) {
    if (onEvent) {
        onEvent(*event);
    }
    return 0;
}

int PassWatcher::draw() {
    if (afterUpdate) {
        afterUpdate();
    }
    return 0;
}

GameObjects GameObjects::find() {
    GameObjects found;
    const ObjectList objects = WorldManager::getInstance().copyObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        Object* object = objects.at(i);
        const std::string& type = object->getType();
        if (type == "MainMenu") {
            found.menu = static_cast<MainMenu*>(object);
            ++found.menus;
        } else if (type == "Tetronimo") {
            found.piece = static_cast<Tetronimo*>(object);
            ++found.pieces;
        } else if (type == "Grid") {
            found.grid = static_cast<Grid*>(object);
            ++found.grids;
        } else if (type == "Score") {
            found.score = static_cast<Score*>(object);
        }
    }
    return found;
}

Bot::Bot(unsigned int seed) : random(seed), watcher(new PassWatcher) {
    watcher->onEvent = [this](const Event& event) {
        if (event.getType() == SCORE_EVENT) {
            ++played.placements;
            played.rowsCleared += static_cast<const EventScore&>(event).getLines();
        }
    };
}

bool Bot::chance(double probability) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
}

int Bot::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

void Bot::press(Key key) {
    ++played.keys;
    InputManager::deliver(EventKeyboard(key, KEY_PRESSED));
}

void Bot::release(Key key) { InputManager::deliver(EventKeyboard(key, KEY_RELEASED)); }

void Bot::tap(Key key) {
    press(key);
    release(key);
}

bool Bot::playPass() {
    const GameObjects game = GameObjects::find();
    if (game.grid == nullptr) {
        onMenu(game);
    } else if (game.piece != nullptr) {
        onPlaying(game);
    } else {
        onLost();
    }
    if (GameManager::getInstance().runPasses(1) != 1) {
        return false;
    }
    ++played.passes;
    ++passesInPhase;
    return true;
}

void Bot::playGames(long games, long passLimit) {
    const long target = played.games + games;
    const long lastPass = played.passes + passLimit;
    while (played.games < target && played.passes < lastPass && playPass()) {
    }
}

void Bot::quitFromMenu() {
    tap(ESCAPE);
    GameManager::getInstance().runPasses(1);
}

void Bot::onMenu(const GameObjects& game) {
    if (phase != Phase::MENU) {
        // Back from a game: a whole game has been played.
        ++played.games;
        phase = Phase::MENU;
        passesInPhase = 0;
        // At least one pass on the menu, so that a caller counting games
        // finds the menu there after the pass that brought it back.
        waitBeforeNextKey = uniform(1, 3);
        return;
    }
    if (game.menu == nullptr || passesInPhase < waitBeforeNextKey) {
        return;
    }
    // Mostly level 1; now and then a faster start (0 is level 10).
    if (chance(0.3)) {
        tap(static_cast<Key>(NUM0 + uniform(0, 9)));
    }
    tap(ENTER);
    startGameFigures();
}

void Bot::startGameFigures() {
    phase = Phase::PLAYING;
    passesInPhase = 0;
    plan = Plan{};
    // Mostly a fair player, sometimes a careless one.
    skill = chance(0.8) ? std::uniform_real_distribution<double>(0.7, 1.0)(random)
                        : std::uniform_real_distribution<double>(0.0, 0.7)(random);
    escapeAtPass = chance(0.2) ? uniform(0, 600) : -1;
}

void Bot::onPlaying(const GameObjects& game) {
    if (passesInPhase == escapeAtPass || passesInPhase >= passesPerGameLimit) {
        ++played.escapes;
        tap(ESCAPE);
        return;
    }
    // Now and then a game is left with Escape-Enter-key at once.
    if (chance(0.0005)) {
        ++played.escapes;
        crossingBurst();
        return;
    }
    if (chance(0.01)) {
        playBurst();
    } else if (chance(0.06)) {
        pressRandomKey();
    }
    // The piece may have gone with a random key (a hold makes new tiles).
    if (!game.piece->hasLost()) {
        followPlan(game);
    }
}

void Bot::pressRandomKey() {
    // A pause and its end within one pass.
    if (chance(0.01)) {
        tap(P);
        tap(P);
        return;
    }
    const Key key = NOISE_KEYS[static_cast<std::size_t>(uniform(0, static_cast<int>(NOISE_KEYS.size()) - 1))];
    if (key == DOWN_ARROW) {
        // Down is held for a while: its release comes with the next piece.
        press(DOWN_ARROW);
        plan.softDropOn = true;
    } else {
        tap(key);
    }
}

void Bot::crossingBurst() {
    ++played.bursts;
    tap(ESCAPE);
    tap(ENTER);
    for (int i = uniform(1, 3); i > 0; --i) {
        tap(NOISE_KEYS[static_cast<std::size_t>(uniform(0, static_cast<int>(NOISE_KEYS.size()) - 1))]);
    }
}

void Bot::playBurst() {
    ++played.bursts;
    for (int i = uniform(2, 5); i > 0; --i) {
        pressRandomKey();
    }
}

void Bot::onLost() {
    if (phase == Phase::PLAYING) {
        ++played.topOuts;
        phase = Phase::LOST;
        passesInPhase = 0;
        waitBeforeNextKey = uniform(0, 10);
    }
    if (passesInPhase >= waitBeforeNextKey) {
        if (chance(0.3)) {
            crossingBurst();
        } else {
            tap(ESCAPE);
        }
    }
}

bool Bot::stormPass(int mostKeys) {
    for (int i = uniform(1, mostKeys); i > 0; --i) {
        Key key = STORM_KEYS[static_cast<std::size_t>(uniform(0, static_cast<int>(STORM_KEYS.size()) - 1))];
        if (chance(0.002)) {
            key = P;
        } else if (chance(0.005)) {
            const GameObjects game = GameObjects::find();
            key = game.score != nullptr && game.score->isActive() ? ESCAPE : ENTER;
        }
        press(key);
        // Down is sometimes held across passes, like a real soft drop.
        if (key != DOWN_ARROW || chance(0.5)) {
            release(key);
        }
    }
    if (GameManager::getInstance().runPasses(1) != 1) {
        return false;
    }
    ++played.passes;
    return true;
}

void Bot::planPiece(const GameObjects& game) {
    if (plan.softDropOn) {
        release(DOWN_ARROW);
    }
    plan = Plan{};
    plan.piece = game.piece->getTiles()[0];
    const int pieceType = game.piece->getTiles()[0]->getTileType();
    const int finish = uniform(0, 99);
    plan.finish = finish < 85 ? SLAM : finish < 97 ? SOFT_DROP : GRAVITY;
    if (chance(0.03)) {
        tap(SPACE);
        return;
    }
    if (!chance(skill)) {
        plan.rotation = uniform(0, ROTATION_STATES - 1);
        plan.leftColumn = uniform(0, GRID_COLUMNS - 1);
        return;
    }
    const Table table = tableOf(*game.grid);
    double best = -1e18;
    for (int rotation = 0; rotation < ROTATION_STATES; ++rotation) {
        const Shape shape = shapeOf(pieceType, rotation);
        const int leftOffset = std::min_element(shape.begin(), shape.end(), [](Cell a, Cell b) {
                                   return a.column < b.column;
                               })->column;
        for (int pivotColumn = -2; pivotColumn < GRID_COLUMNS + 2; ++pivotColumn) {
            double value = 0.0;
            if (tryPlacement(table, shape, pivotColumn, value) && value > best) {
                best = value;
                plan.rotation = rotation;
                plan.leftColumn = pivotColumn + leftOffset;
            }
        }
    }
}

void Bot::followPlan(const GameObjects& game) {
    Tetronimo& piece = *game.piece;
    if (plan.piece != piece.getTiles()[0]) {
        planPiece(game);
        return;
    }
    const int rotation = piece.getRotation();
    if (rotation != plan.rotation && plan.stuckPresses < 3) {
        const int turns = (plan.rotation - rotation + ROTATION_STATES) % ROTATION_STATES;
        tap(turns == 3 ? Q : E);
        // A turn that does not fit changes nothing; give up after a few.
        ++plan.stuckPresses;
        return;
    }
    const int left = leftmostColumn(*game.grid, piece);
    if (left != plan.leftColumn && plan.stuckPresses < 8) {
        tap(left < plan.leftColumn ? RIGHT_ARROW : LEFT_ARROW);
        ++plan.stuckPresses;
        return;
    }
    switch (plan.finish) {
        case SLAM: tap(UP_ARROW); break;
        case SOFT_DROP:
            if (!plan.softDropOn) {
                press(DOWN_ARROW);
                plan.softDropOn = true;
            }
            break;
        default: break;
    }
}

} // namespace lx::test
