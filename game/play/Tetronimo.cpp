/*
 * Runs the falling piece: four tiles that are moved, turned and finally handed to the well. Keys
 * become commands through `controls`, and steps bring gravity and key repeat; both end in
 * tryShift() or rotate(), which ask probe() for obstacles before a tile moves. lock() passes the
 * tiles on in an event and puts the next piece in their place. A timed game uses timedStep() with
 * the lock delay and notes the last action for spins; otherwise gravityStep() applies. After
 * leave(), `lost` keeps the object from acting until it is deleted.
 */
#include "play/Tetronimo.h"

#include "play/Grid.h"
#include "play/HeldPiece.h"
#include "play/PauseCover.h"
#include "play/Queue.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/KeyLabels.h"
#include "rules/ModernGravity.h"
#include "rules/TileTypes.h"
#include "rules/WellCells.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <cmath>

namespace {

// The collision probe's box, as a share of the tile's size.
constexpr float PROBE_SCALE = 0.8f;
// A tile's size when its sprite is missing: two characters by one row.
constexpr float TILE_WIDTH = 2.0f;
constexpr float TILE_HEIGHT = 1.0f;

// A straight drop never goes further than this, floor or no floor.
int maxDropRows() { return 2 * lx::DisplayManager::getInstance().getVerticalChars(); }

// Shapes are given in cells, positions in characters: one cell right and one down is (2, 1).
lx::Vector cellOffset(lx::Vector offset) { return {2.0f * offset.x, offset.y}; }

const lx::LogManager& log() { return lx::LogManager::getInstance(); }

Controls controlsOf(const PlaySettings& settings) {
    return {settings.bindings, Controls::passesOf(settings.dasMs), Controls::passesOf(settings.arrMs)};
}

lx::Music* gameMusic() { return lx::ResourceManager::getInstance().getMusic("tumbra_music_main"); }

} // namespace

// In a well twenty characters wide and centred on the screen, this is the centre of column 5: on a
// screen 84 wide the well starts at 32, and 32 + 10 + 1 = 43.
lx::Vector Tetronimo::spawnPoint() {
    return {static_cast<float>(lx::DisplayManager::getInstance().getHorizontalChars()) * 0.5f + 1.0f, 0.5f};
}

Tetronimo::Tetronimo(std::uint32_t seed, const PlaySettings& settings)
    : random(seed), controls(controlsOf(settings)), mode(settings.mode) {
    setType("Tetronimo");
    setSolidness(lx::INTANGIBLE);
    setPosition(spawnPoint());
    fillBags(true);
    const int first = nextType();
    canHold = true;
    heldType = 0;
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        Tile* tile = spawnTile(slot, first);
        tiles[static_cast<std::size_t>(slot)] = tile;
        log().writeLog("Tetronimo::Tetronimo(): Creating tile %d at (%f, %f)", slot,
                       static_cast<double>(tile->getPosition().x),
                       static_cast<double>(tile->getPosition().y));
    }
    rotation = 0;
    stepCounter = 0;
    gravityBase = GRAVITY_BASE;
    level = 1;
    dropSpeed = 1;
    landed = false;
    heldPiece = new HeldPiece;
    queue = new Queue;
    // The first piece has already been taken, so place 0 of the sequence is the piece after it.
    for (int k = 0; k < QUEUE_LENGTH; ++k) {
        queue->push(sequence.at(k));
    }
    // The ghost waits for the start: the grid does not exist yet.
    ghostTiles.fill(nullptr);
    ghostOn = settings.ghost;
    // Needs the four tiles in place, since it measures the piece's lowest row from them.
    startPiece();
}

// This object stays at the spawn point while its tiles move, so getPosition() gives every new
// piece the same start. The tiles are intangible until lock() makes them passable.
Tile* Tetronimo::spawnTile(int slot, int pieceType) const {
    auto* tile = new Tile(getPosition() + cellOffset(shapeOffset(slot, pieceType)), pieceType);
    tile->setSolidness(lx::INTANGIBLE);
    return tile;
}

int Tetronimo::eventHandler(const lx::Event* event) {
    // Events can still arrive between leave() and the actual deletion, when the grid pointer is
    // already null.
    if (lost) {
        return 0;
    }
    // Keys go through even while paused: releases must be noted, and the pause key has to be able
    // to resume.
    if (const auto* key = event->as<lx::EventKeyboard>()) {
        kbd(*key);
        return 1;
    }
    if (event->as<lx::EventStep>() != nullptr) {
        if (!paused) {
            followSoftDropKey();
            if (isTimed()) {
                timedStep();
            } else {
                gravityStep();
                autoShift();
            }
        }
        return 0;
    }
    // A game left alone goes on no further.
    if (const auto* focus = event->as<lx::EventFocus>()) {
        if (focus->isLost()) {
            pause();
        }
        return 1;
    }
    if (const auto* start = event->as<EventStart>()) {
        heard = !start->isDemo();
        // The well stands now: the first piece shows where it would land.
        refreshGhost();
        return 0;
    }
    if (const auto* levelEvent = event->as<EventLevel>()) {
        level = levelEvent->getLevel();
        log().writeLog("Tetronimo::eventHandler(): Level changed to %d", level);
        return 1;
    }
    // The panels go on "end"; the piece, which writes to them, goes with them.
    if (event->as<EventLose>() != nullptr || event->as<EventEnd>() != nullptr) {
        leave();
        return 1;
    }
    return 0;
}

// The counter restarts at dropSpeed, not 0, so at speed 1 a row takes exactly the threshold in
// steps: with a threshold of 28, it climbs from 1 to 28 in 27 steps and the 28th moves the piece.
// Once the threshold is no more than dropSpeed, each step moves it.
void Tetronimo::gravityStep() {
    if (stepCounter >= gravityBase - 2 * level) {
        moveDown();
        stepCounter = dropSpeed;
    } else {
        stepCounter += dropSpeed;
    }
}

void Tetronimo::timedStep() {
    timedFall();
    autoShift();
    if (lost) {
        return;
    }
    // Judged after the fall and the shift, so the lock delay sees where the piece stands at the
    // end of the pass. The two flags also cover moves made by key presses since the last pass, and
    // are reset here for the next one.
    const PiecePass what{!allFree(tiles, 0.0f, 1.0f), movedThisPass, newLowestThisPass};
    movedThisPass = false;
    newLowestThisPass = false;
    if (lockDelay.pass(what)) {
        lock(takeNextType());
    }
}

void Tetronimo::timedFall() {
    // With soft drop on, the counter is skipped and the piece tries to fall on every pass.
    // Otherwise, for a value of 3, passes one and two return and the third falls.
    if (!softDropOn && ++fallCounter < fallPasses(level)) {
        return;
    }
    fallCounter = 0;
    // A blocked fall reports nothing, so a piece held against the floor earns no dropped cells.
    if (tryShift(0, 1) && softDropOn) {
        tellDropped(1, false);
    }
}

// Resets what is kept per piece. The new tiles must already stand, because bottom() reads them,
// and anything needed from the old piece, such as its last action, must be read before.
void Tetronimo::startPiece() {
    lockDelay.newPiece();
    fallCounter = 0;
    lowestBottom = bottom();
    movedThisPass = false;
    newLowestThisPass = false;
    lastAction = {};
}

// Rows count downwards, so the lowest tile is the one with the largest y.
float Tetronimo::bottom() const {
    float lowest = tiles[0]->getPosition().y;
    for (const Tile* tile : tiles) {
        lowest = std::max(lowest, tile->getPosition().y);
    }
    return lowest;
}

void Tetronimo::noteMoved(bool turn, int kickTest) {
    if (!isTimed()) {
        return;
    }
    // Any later shift or fall replaces a turn here, so spinAtLock() sees a turn only when it was
    // the piece's last successful movement.
    lastAction = {turn, kickTest};
    if (const float now = bottom(); now > lowestBottom) {
        lowestBottom = now;
        newLowestThisPass = true;
    }
}

TSpin Tetronimo::spinAtLock() const {
    if (grid == nullptr || tiles[0]->getTileType() != T_PIECE) {
        return TSpin::NONE;
    }
    // Copies the table as it is before the placement: lock() asks for the spin before it sends the
    // event, so the piece's own tiles are not among the filled cells.
    WellCells well;
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            if (grid->cellType(column, row) != EMPTY_TILE) {
                well.fill(column, row);
            }
        }
    }
    // Slot 0 is the tile the piece turns about, so its cell stands for the centre.
    const GridCell centre = grid->cellOf(tiles[0]->getPosition());
    return detectTSpin(well, {centre.column, centre.row, rotation}, lastAction);
}

void Tetronimo::tellDropped(int cells, bool hard) const {
    if (cells > 0) {
        const EventDropped dropped(cells, hard);
        lx::WorldManager::getInstance().sendEvent(&dropped);
    }
}

void Tetronimo::leave() {
    lx::WorldManager& world = lx::WorldManager::getInstance();
    for (std::size_t slot = 0; slot < tiles.size(); ++slot) {
        world.scheduleDeletion(tiles[slot]);
        // A top-out arrives while lock() is still inside sendEvent(). lock() then goes on to
        // refreshGhost(), which must not create ghosts for a piece that is gone.
        ghostOn = false;
        if (ghostTiles[slot] != nullptr) {
            world.scheduleDeletion(ghostTiles[slot]);
            ghostTiles[slot] = nullptr;
        }
    }
    if (cover != nullptr) {
        world.scheduleDeletion(cover);
        cover = nullptr;
    }
    world.scheduleDeletion(this);
    // Its tiles stay in the world until the next update; nothing may touch
    // them or the grid's table from here on.
    lost = true;
    grid = nullptr;
}

void Tetronimo::kbd(const lx::EventKeyboard& key) {
    if (key.getKeyboardAction() == lx::KEY_RELEASED) {
        controls.release(key.getKey());
        return;
    }
    if (const std::optional<Command> command = controls.press(key.getKey())) {
        carryOut(*command);
    }
}

void Tetronimo::carryOut(const Command& command) {
    if (paused) {
        if (command.action == Action::PAUSE) {
            resume();
        }
        return;
    }
    switch (command.action) {
        case Action::MOVE_LEFT: shiftSideways(-1, command.cells, true); break;
        case Action::MOVE_RIGHT: shiftSideways(1, command.cells, true); break;
        case Action::HARD_DROP: slam(); break;
        case Action::HOLD: hold(); break;
        // The turn itself happens while the log's arguments are evaluated; a logged -1 means that
        // no kick fitted.
        case Action::ROTATE_CW: log().writeLog("CLOCKWISE ROTATION:  KICK VALUE %i\n", rotate(1)); break;
        case Action::ROTATE_CCW:
            log().writeLog("COUNTERCLOCKWISE ROTATION:  KICK VALUE %i\n", rotate(-1));
            break;
        case Action::GHOST: toggleGhost(); break;
        case Action::PAUSE: pause(); break;
        // Soft drop follows the key state at each step; mute is the program's.
        case Action::SOFT_DROP:
        case Action::MUTE: break;
    }
}

void Tetronimo::followSoftDropKey() {
    const lx::Key key = controls.getBindings().keyOf(Action::SOFT_DROP);
    // Reads the key's state instead of its events, so a key let go during a pause is noticed at
    // the first step after it. The rest runs only when the state changes.
    const bool held = lx::InputManager::getInstance().isKeyDown(key);
    if (held == softDropOn) {
        return;
    }
    softDropOn = held;
    dropSpeed = held ? SOFT_DROP_SPEED : 1;
    log().writeLog(held ? "Tetronimo::kbd(): Fast drop activated"
                        : "Tetronimo::kbd(): Fast drop deactivated");
}

void Tetronimo::autoShift() {
    // The piece may have gone with the gravity step's lock.
    if (lost) {
        return;
    }
    if (const std::optional<Command> repeat = controls.pass()) {
        // Passed as not pressed, so a repeat against a wall makes no sound.
        shiftSideways(repeat->action == Action::MOVE_LEFT ? -1 : 1, repeat->cells, false);
    }
}

void Tetronimo::pause() {
    // Both the key and a lost focus can ask for a pause. A second cover would replace the pointer
    // to the first, which resume() could then no longer remove.
    if (paused || lost) {
        return;
    }
    paused = true;
    // Without a key of its own, the action still has the Pause key.
    const lx::Key key = controls.getBindings().keyOf(Action::PAUSE);
    cover = new PauseCover(keyLabel(key == lx::NO_KEY ? lx::PAUSE : key));
    // Held where it is: resuming goes on with the tune, not from its start.
    if (lx::Music* music = heardMusic()) {
        music->pause();
    }
    log().writeLog("Tetronimo::pause(): Game paused");
}

void Tetronimo::resume() {
    if (!paused) {
        return;
    }
    paused = false;
    lx::WorldManager::getInstance().scheduleDeletion(cover);
    cover = nullptr;
    if (lx::Music* music = heardMusic()) {
        music->play(true);
    }
    log().writeLog("Tetronimo::resume(): Game resumed");
}

// Lists what a tile would hit at `where` without moving it. The box is shrunk for the test and put
// back after: a tile of 2 by 1 is probed as 1.6 by 0.8, so neighbours that merely share an edge do
// not count.
lx::ObjectList Tetronimo::probe(Tile* tile, lx::Vector where) const {
    const lx::Box saved = tile->getBox();
    const lx::Sprite* sprite = tile->getAnimation().getSprite();
    const float width = sprite != nullptr ? static_cast<float>(sprite->getWidth()) : TILE_WIDTH;
    const float height = sprite != nullptr ? static_cast<float>(sprite->getHeight()) : TILE_HEIGHT;
    const float half = PROBE_SCALE * 0.5f;
    tile->setBox(
        lx::Box(lx::Vector(-half * width, -half * height), PROBE_SCALE * width, PROBE_SCALE * height));
    const lx::ObjectList touched = lx::WorldManager::getInstance().collisionsAt(tile, where);
    tile->setBox(saved);

    lx::ObjectList obstacles;
    // The walls stop at the well's top row, and a piece near the top can
    // stand higher; the well's columns hold it all the same.
    if (grid != nullptr && !Grid::insideColumns(grid->cellOf(where))) {
        // The grid itself stands in for the missing wall. A step left from column 0 probes half a
        // cell over, at -0.5, which cellOf() rounds to -1; a step right from column 9 gives 9.5,
        // rounded to 10. Both are outside.
        obstacles.insert(grid);
    }
    for (int i = 0; i < touched.getCount(); ++i) {
        lx::Object* other = touched.at(i);
        // The type name is checked first, as the cast is valid for a Tile alone.
        const bool ghost =
            other->getType() == "Tile" && isGhostType(static_cast<const Tile*>(other)->getTileType());
        if (!ghost) {
            obstacles.insert(other);
        }
    }
    return obstacles;
}

// The offsets are in characters, not cells, and one blocked tile is enough to fail the group.
bool Tetronimo::allFree(const std::array<Tile*, 4>& group, float dx, float dy) const {
    for (Tile* tile : group) {
        if (!probe(tile, tile->getPosition() + lx::Vector(dx, dy)).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool Tetronimo::tryShift(int dx, int dy) {
    // Sideways the probe goes halfway to the next cell; one cell is two characters.
    if (!allFree(tiles, static_cast<float>(dx), static_cast<float>(dy))) {
        return false;
    }
    // Reached only when all four places are free, so the piece moves whole or not at all.
    for (Tile* tile : tiles) {
        tile->setPosition(tile->getPosition() +
                          lx::Vector(2.0f * static_cast<float>(dx), static_cast<float>(dy)));
    }
    // A fall is no move for the lock delay; it counts when it reaches a new
    // lowest row.
    movedThisPass = movedThisPass || dx != 0;
    noteMoved(false, 0);
    return true;
}

void Tetronimo::moveDown() {
    if (tryShift(0, 1)) {
        return;
    }
    // The first blocked fall only sets `landed`; a later one locks. Between them gravityStep()
    // counts once more, and the piece can still be shifted or turned.
    if (!landed) {
        landed = true;
        log().writeLog(
            "Tetronimo::moveDown(): Tetronimo has landed, waiting one cycle before locking in place.");
        return;
    }
    lock(takeNextType());
    landed = false;
}

void Tetronimo::shiftSideways(int dx, int cells, bool pressed) {
    int moved = 0;
    // Takes as many of the asked cells as are free: with 10 asked and 3 free, it moves 3 and stops
    // at the obstacle.
    while (moved < cells && tryShift(dx, 0)) {
        ++moved;
    }
    if (moved == 0 && !pressed) {
        return;
    }
    playSound(dx < 0 ? "nudge_1" : "nudge_2");
    refreshGhost();
}

void Tetronimo::slam() {
    int rows = 0;
    // Counts the rows as it falls, since a timed game reports them. That report goes out before
    // lock(), and so before the placement's own score.
    while (rows < maxDropRows() && tryShift(0, 1)) {
        ++rows;
    }
    if (isTimed()) {
        tellDropped(rows, true);
    }
    lock(takeNextType());
}

int Tetronimo::takeNextType() {
    const int next = nextType();
    // Taking a type moves the sequence up by one, so its last visible place, index 4, now holds a
    // type the panel has not shown yet.
    queue->push(sequence.at(QUEUE_LENGTH - 1));
    return next;
}

// The order matters. The spin is read while the old tiles and last action are still there, and the
// new tiles are in `tiles` before the event goes out, so a top-out during it removes the new piece
// and leaves the placed one in the well. The ghost is worked out after the well has dealt with the
// placement.
void Tetronimo::lock(int next) {
    EventTetronimoPlaced placed(random);
    if (isTimed()) {
        placed.setSpin(spinAtLock());
    }
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        Tile*& tile = tiles[static_cast<std::size_t>(slot)];
        tile->setSolidness(lx::PASSABLE);
        placed.setTile(slot, tile);
        tile = spawnTile(slot, next);
    }
    rotation = 0;
    startPiece();
    lx::WorldManager::getInstance().sendEvent(&placed);
    canHold = true;
    controls.newPiece();
    refreshGhost();
}

// Swaps the piece without placing it: no event is sent, and `canHold` stays as it is, so a hold
// cannot be repeated before the next lock.
void Tetronimo::respawn(int pieceType) {
    lx::WorldManager& world = lx::WorldManager::getInstance();
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        Tile*& tile = tiles[static_cast<std::size_t>(slot)];
        world.scheduleDeletion(tile);
        tile = spawnTile(slot, pieceType);
    }
    rotation = 0;
    startPiece();
    refreshGhost();
}

void Tetronimo::hold() {
    if (!canHold) {
        return;
    }
    canHold = false;
    const int current = tiles[0]->getTileType();
    if (heldType == 0) {
        heldType = current;
        respawn(takeNextType());
    } else {
        // The held type must be used before it is overwritten: with 3 falling and 5 held, 5 enters
        // and 3 is kept.
        respawn(heldType);
        heldType = current;
    }
    heldPiece->setHeldType(heldType);
}

// Returns the first kick test whose four target cells are all free, or -1 when none is. A target
// is the turned shape's offset plus the difference of the two states' kick offsets: from (1, 0),
// to (0, 0) and an offset of (0, -1) give (1, -1) cells, or (2, -1) characters from the pivot.
int Tetronimo::findKick(int turn, int pieceType) const {
    const int turned = turnedState(rotation, turn);
    const lx::Vector pivot = tiles[0]->getPosition();
    for (int test = 0; test < KICK_TESTS; ++test) {
        const lx::Vector from = kickOffset(test, rotation, pieceType);
        const lx::Vector to = kickOffset(test, turned, pieceType);
        bool free = true;
        for (int slot = 0; slot < PIECE_SLOTS && free; ++slot) {
            const lx::Vector turnedOffset = rotateOffset(slot, pieceType, turned);
            const lx::Vector cells(std::round(from.x - to.x + turnedOffset.x),
                                   std::round(from.y - to.y + turnedOffset.y));
            // Every tile has the same box, so slot 0's tile tests all four places.
            free = probe(tiles[0], pivot + cellOffset(cells)).isEmpty();
        }
        if (free) {
            return test;
        }
    }
    return -1;
}

int Tetronimo::rotate(int turn) {
    const int pieceType = tiles[0]->getTileType();
    const int turned = turnedState(rotation, turn);
    const int test = findKick(turn, pieceType);
    if (test == -1) {
        return -1;
    }
    const lx::Vector from = kickOffset(test, rotation, pieceType);
    const lx::Vector to = kickOffset(test, turned, pieceType);
    // Copied before the loop, because slot 0 is moved first and the others must still be placed
    // from where it stood.
    const lx::Vector pivot = tiles[0]->getPosition();
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        const lx::Vector turnedOffset = rotateOffset(slot, pieceType, turned);
        const lx::Vector cells(from.x - to.x + turnedOffset.x, from.y - to.y + turnedOffset.y);
        tiles[static_cast<std::size_t>(slot)]->setPosition(pivot + cellOffset(cells));
    }
    rotation = turned;
    // A turn counts as a move for the lock delay, just as a sideways shift does.
    movedThisPass = true;
    noteMoved(true, test);
    playSound(turn > 0 ? "rotate_1" : "rotate_2");
    refreshGhost();
    return test;
}

void Tetronimo::refreshGhost() {
    if (!ghostOn) {
        return;
    }
    for (std::size_t slot = 0; slot < tiles.size(); ++slot) {
        Tile*& ghost = ghostTiles[slot];
        // Ghost types follow the piece types by a fixed offset: piece 3 has ghost 10.
        const int ghostType = tiles[slot]->getTileType() + GHOST_OFFSET;
        if (ghost == nullptr) {
            log().writeLog("Making new ghost tile.");
            ghost = new Tile(tiles[slot]->getPosition(), ghostType);
            log().writeLog("These ghost tiles are at altitude %d!", ghost->getAltitude());
        } else {
            // Existing ghosts are reused, put back on the piece and given its type, since a hold
            // or a lock may have changed it.
            ghost->setPosition(tiles[slot]->getPosition());
            ghost->setTileType(ghostType);
        }
    }
    dropGhost();
}

// The four ghosts fall together and stop as soon as one is blocked. probe() leaves ghost tiles
// out, so they do not stop one another.
void Tetronimo::dropGhost() {
    for (int rows = 0; rows < maxDropRows() && allFree(ghostTiles, 0.0f, 1.0f); ++rows) {
        for (Tile* ghost : ghostTiles) {
            ghost->setPosition(ghost->getPosition() + lx::Vector(0.0f, 1.0f));
        }
    }
}

void Tetronimo::removeGhost() {
    lx::WorldManager& world = lx::WorldManager::getInstance();
    for (Tile*& ghost : ghostTiles) {
        if (ghost != nullptr) {
            world.scheduleDeletion(ghost);
            // Null tells refreshGhost() to create a new tile when the ghost is turned on again.
            ghost = nullptr;
        }
    }
}

void Tetronimo::toggleGhost() {
    const bool wasOn = ghostOn;
    // Flipped before refreshGhost() is called, which does nothing while the flag is off.
    ghostOn = !ghostOn;
    if (wasOn) {
        removeGhost();
    } else {
        refreshGhost();
    }
    log().writeLog("Tetronimo::kbd(): Toggled ghost piece %s", ghostOn ? "on" : "off");
}

// Null in a demo, so pausing and resuming one leaves the music untouched.
lx::Music* Tetronimo::heardMusic() const { return heard ? gameMusic() : nullptr; }

void Tetronimo::playSound(const char* label) const {
    if (!heard) {
        return;
    }
    if (lx::Sound* sound = lx::ResourceManager::getInstance().getSound(label)) {
        sound->play(false);
    }
}
