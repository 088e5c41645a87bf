/*
 * Plays a running game one engine pass at a time, sending a single planned key before each pass.
 * Every turn of the loop looks up the world's objects afresh, compares the piece with the pose
 * predicted after the previous key, and plans again if the piece is new, has strayed or has used
 * up its keys. Plans come from the opening list while it still fits the game, otherwise from the
 * planner's choice. A fall counter kept here lets the planner predict the next pose, and a watcher
 * gathers the combo chain and spin clears from events.
 */
#include "TimedPlayer.h"

#include "play/Grid.h"
#include "play/Queue.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/ModernGravity.h"
#include "screens/Score.h"
#include "support/Bot.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <iostream>

namespace {

using lx::test::GameObjects;
using lx::test::PassWatcher;
using planner::Key;

lx::Key keyOf(Key key) {
    switch (key) {
        case Key::LEFT: return lx::LEFT_ARROW;
        case Key::RIGHT: return lx::RIGHT_ARROW;
        case Key::CW: return lx::E;
        case Key::CCW: return lx::Q;
        case Key::SOFT: return lx::DOWN_ARROW;
        case Key::HARD: return lx::UP_ARROW;
        case Key::HOLD: return lx::SPACE;
    }
    return lx::NO_KEY;
}

void deliver(lx::Key key, lx::KeyboardAction action) {
    lx::InputManager::deliver(lx::EventKeyboard(key, action));
}

// Tile 0 serves as the pivot, so its cell and the piece's rotation make up the whole pose.
planner::Pose poseOf(const Tetronimo& piece, const Grid& grid) {
    const GridCell pivot = grid.cellOf(piece.getTiles()[0]->getPosition());
    return {pivot.column, pivot.row, piece.getRotation()};
}

// Whether the tiles stand where the pose says: the planner's pivot and
// turns follow the game's own.
bool tilesMatch(const Tetronimo& piece, const Grid& grid, planner::Pose pose) {
    // Tiles are compared slot by slot, so the same four cells in another order count as a
    // mismatch.
    const std::array<planner::Cell, 4> cells = planner::cellsOf(piece.getTiles()[0]->getTileType(), pose);
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        const GridCell at = grid.cellOf(piece.getTiles()[slot]->getPosition());
        if (at.column != cells[slot].column || at.row != cells[slot].row) {
            return false;
        }
    }
    return true;
}

// The piece's keys of one pass: soft drop is a key held through the pass,
// anything else a tap.
class Keyboard {
public:
    // Repeated SOFT keys keep one press down instead of tapping. SOFT, SOFT, LEFT delivers a
    // press, nothing, then a release followed by the LEFT tap.
    void send(Key key) {
        if (key == Key::SOFT) {
            if (!softHeld) {
                deliver(lx::DOWN_ARROW, lx::KEY_PRESSED);
                softHeld = true;
            }
            return;
        }
        releaseSoftDrop();
        deliver(keyOf(key), lx::KEY_PRESSED);
        deliver(keyOf(key), lx::KEY_RELEASED);
    }
    void releaseSoftDrop() {
        if (softHeld) {
            deliver(lx::DOWN_ARROW, lx::KEY_RELEASED);
            softHeld = false;
        }
    }

private:
    bool softHeld = false;
};

} // namespace

TimedResult TimedPlayer::play(int passLimit) {
    TimedResult result;
    ScoreChain chain;
    // The callback captures locals of this function by reference, so it must be cleared before
    // they go out of scope.
    auto* watcher = new PassWatcher;
    watcher->onEvent = [&](const lx::Event& event) {
        if (const auto* award = event.as<EventLockAward>()) {
            chain = award->getAward().chainAfter;
        }
        if (const auto* placed = event.as<EventScore>();
            placed != nullptr && placed->getOutcome().spin != TSpin::NONE && placed->getOutcome().rows > 0) {
            ++result.spinClears;
        }
    };
    Keyboard keyboard;
    // Address of the current piece's first tile, used only to tell one piece from the next and not
    // dereferenced.
    const void* planned = nullptr;
    std::vector<Key> plan;
    std::size_t step = 0;
    // Where the piece should stand after the pass, when the plan knows (a
    // plain value and a flag: GCC 12 at -O3 misreads an optional here).
    planner::Falling expected;
    bool expecting = false;
    // Follows the game's fall counter in step, because the planner's prediction depends on how
    // near the next fall is.
    int fallCounter = 0;
    bool warned = false;
    bool opening = openingPlan.has_value();
    for (; result.passes < passLimit; ++result.passes) {
        const GameObjects game = GameObjects::find();
        if (game.piece == nullptr || game.piece->hasLost() || game.grid == nullptr || game.score == nullptr) {
            break;
        }
        Tetronimo& piece = *game.piece;
        const GameNumbers numbers = game.score->getNumbers();
        result.statistics = numbers.statistics;
        result.clockPasses = numbers.clockPasses;
        result.score = numbers.score;
        const planner::Well well = planner::Well::of(*game.grid);
        const planner::Falling now{piece.getTiles()[0]->getTileType(), poseOf(piece, *game.grid), fallCounter,
                                   piece.getLastAction()};
        if (!warned && !tilesMatch(piece, *game.grid, now.pose)) {
            std::cerr << "the piece's tiles are not where the planner puts them\n";
            warned = true;
        }
        // A fresh piece is planned as a matter of course; only planning again for the same piece
        // counts as a replan, including when its keys ran out.
        const bool fresh = planned != piece.getTiles()[0];
        const bool strayed = !expecting || expected.pose != now.pose;
        if (fresh || strayed || step >= plan.size()) {
            result.replans += fresh ? 0 : 1;
            planned = piece.getTiles()[0];
            planner::Situation situation{
                well, now, {}, piece.getHeldType(), piece.canHoldPiece(), {}, piece.getLevel(), chain};
            const GridCell spawn = game.grid->cellOf(Tetronimo::spawnPoint());
            situation.spawn = {spawn.column, spawn.row, 0};
            for (int i = 0; i < QUEUE_LENGTH; ++i) {
                situation.queue.push_back(piece.getSequence().at(i));
            }
            plan.clear();
            step = 0;
            // The number of locked pieces is the index of the opening turn to play. Once the flag
            // drops it stays down, and it guards the access to an opening plan that may not exist.
            const auto locks = static_cast<std::size_t>(numbers.statistics.pieces);
            opening = opening && locks < openingPlan->size() && numbers.statistics.perfectClears == 0;
            if (opening) {
                const planner::ClearingTurn& turn = (*openingPlan)[locks];
                // While a hold is allowed it is the whole plan; when it no longer is, the same
                // turn goes on to placing its piece.
                if (turn.holdFirst && piece.canHoldPiece()) {
                    plan = {Key::HOLD};
                } else if (now.pieceType == turn.pieceType) {
                    // Placements are matched by the cells they cover, not by pose, as different
                    // rotations can fill the same cells. The one with the fewest keys wins.
                    for (planner::Placement& placement :
                         planner::placements(well, now, fallPasses(piece.getLevel()))) {
                        if (planner::sameCells(now.pieceType, placement.pose, turn.pose) &&
                            (plan.empty() || placement.keys.size() < plan.size())) {
                            plan = std::move(placement.keys);
                        }
                    }
                }
                if (plan.empty()) {
                    std::cerr << "the opening plan is left at lock " << locks << "\n";
                    opening = false;
                }
            }
            // Not an else: the opening may have been given up just above, and this pass still
            // needs a plan.
            if (!opening) {
                planner::Choice choice = planner::choose(situation);
                plan = choice.hold ? std::vector<Key>{Key::HOLD} : std::move(choice.placement.keys);
            }
            // Guarantees at least one key, so that taking the next step below stays in range.
            if (plan.empty()) {
                plan = {Key::HARD};
            }
        }
        const Key key = plan[step++];
        keyboard.send(key);
        const int fallEvery = fallPasses(piece.getLevel());
        // A hard drop or a hold ends the piece's turn, so no pose is predicted and the next pass
        // plans afresh.
        expecting = key != Key::HARD && key != Key::HOLD;
        if (expecting) {
            expected = planner::afterPass(well, now, key, fallEvery);
        }
        lx::GameManager::getInstance().runPasses(1);
        if (expecting) {
            fallCounter = expected.fallCounter;
        } else {
            // A new piece counts this pass from nothing.
            fallCounter = 1 >= fallEvery ? 0 : 1;
        }
        const GameObjects after = GameObjects::find();
        if (after.piece != nullptr && !after.piece->hasLost() && after.piece->getTiles()[0] != planned &&
            expecting) {
            // Locked by the lock delay at the end of the pass.
            fallCounter = 0;
        }
    }
    keyboard.releaseSoftDrop();
    // The loop reads the numbers before each pass, so the effects of the last pass are picked up
    // here. A score in CLASSIC mode is passed over and the loop's last numbers stand.
    if (const GameObjects game = GameObjects::find(); game.score != nullptr) {
        const GameNumbers numbers = game.score->getNumbers();
        if (numbers.mode != GameMode::CLASSIC) {
            result.statistics = numbers.statistics;
            result.clockPasses = numbers.clockPasses;
            result.score = numbers.score;
            result.modeOver =
                modeEnd(numbers.mode, numbers.statistics.rows, numbers.clockPasses) != ModeEnd::NOT_YET;
        }
    }
    // Deletion is only scheduled, so the callback is dropped first: an event arriving in between
    // would reach locals that are gone.
    watcher->onEvent = nullptr;
    lx::WorldManager::getInstance().scheduleDeletion(watcher);
    return result;
}
