#pragma once

#include "files/LockWait.h"
#include "files/ScoreTable.h"
#include "rules/GameMode.h"

#include <string>
#include <vector>

// The best ten games of each mode, kept on disk as "scores.tsv" in the
// player's data folder, shared safely by every copy of the game that runs at
// once (they take turns through "scores.lock"). A table that cannot be read
// (a later version's included) is moved aside whole; a folder that cannot be
// written leaves the table in memory for the run. Each of these is said once,
// on standard error and in the log.
// Nothing here waits for another copy of the game: a save that meets the
// lock held waits in memory and is tried again by retryPending().
class ScoreStore {
public:
    // Keeps the table in `folder`; with "" (no data folder is known) the
    // table stays in memory, said at the first save. `clock` times a wait
    // for the lock.
    explicit ScoreStore(std::string folder, LockWait::Clock clock = LockWait::systemClock);
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Reads the table at the start of the run and, when no other copy of the
    // game is writing, clears what an interrupted write left. Never waits.
    void load();

    // Enters a finished game when it belongs in its mode's ten: under the
    // lock, the table on disk is read again, the game put in its place and
    // the table written whole (in version 2, whatever version it was read
    // in). With the lock held elsewhere the game waits in memory (entries()
    // shows it, pending() is true). Answers the game's rank among its mode's
    // entries from 1, or 0.
    int record(const ScoreEntry& game);

    // Tries a waiting save again; call it once per pass. Costs nothing when
    // nothing waits. A wait of a couple of seconds is said once; the game
    // stays in the table for the run and is saved when the lock is free.
    void retryPending();
    bool pending() const { return !waiting.empty(); }

    // Every mode's entries, ranked: CLASSIC, SPRINT then ULTRA, each best
    // first.
    const std::vector<ScoreEntry>& entries() const { return table; }
    // One mode's entries, best first.
    std::vector<ScoreEntry> entries(GameMode mode) const { return entriesOf(table, mode); }
    int entriesCount(GameMode mode) const { return ::entriesCount(table, mode); }
    // The highest score among a mode's entries, 0 when it has none (SPRINT's
    // best time need not be its highest score).
    int best(GameMode mode) const;
    // CLASSIC's best score.
    int best() const { return best(GameMode::CLASSIC); }
    // False once the table could not be saved: the rest of the run keeps it
    // in memory.
    bool saving() const { return !unsaved; }

    std::string tablePath() const { return folder + "/scores.tsv"; }
    std::string lockPath() const { return folder + "/scores.lock"; }

private:
    // The table on disk now (empty when missing). A broken one is moved aside
    // only by a holder of the lock, who alone knows no writer is replacing it.
    std::vector<ScoreEntry> readTable(bool holdingLock);
    // Saves the waiting games when the lock can be had; false while another
    // program holds it. `rankOfLast` gets the last waiting game's rank.
    bool saveWaiting(int& rankOfLast);
    void cannotSave(const std::string& why);

    std::string folder;
    std::vector<ScoreEntry> table;
    // Games entered in `table` but not yet on disk, oldest first.
    std::vector<ScoreEntry> waiting;
    LockWait lockWait;
    bool unsaved = false;
};
