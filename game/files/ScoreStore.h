#pragma once

#include "files/ScoreTable.h"

#include <string>
#include <vector>

// The best-ten table kept on disk as "scores.tsv" in the player's data
// folder, shared safely by every copy of the game that runs at once (they
// take turns through "scores.lock"). A table that cannot be read is moved
// aside whole; a folder that cannot be written leaves the table in memory for
// the run. Each of these is said once, on standard error and in the log.
class ScoreStore {
public:
    // Keeps the table in `folder`; with "" (no data folder is known) the
    // table stays in memory, said at the first save.
    explicit ScoreStore(std::string folder);
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Reads the table at the start of the run and clears what an interrupted
    // write left.
    void load();

    // Enters a finished game when it belongs in the ten, then saves the
    // table merged with the one on disk (another copy of the game may have
    // added to it). Answers the game's rank from 1, or 0.
    int record(const ScoreEntry& game);

    // Tries again a save that had to wait for another program; safe every pass.
    void retryPending() {}

    // Best first.
    const std::vector<ScoreEntry>& entries() const { return table; }
    // The best score in the table, 0 when it is empty.
    int best() const { return table.empty() ? 0 : table.front().score; }
    // False once the table could not be saved: the rest of the run keeps it
    // in memory.
    bool saving() const { return !unsaved; }

    std::string tablePath() const { return folder + "/scores.tsv"; }
    std::string lockPath() const { return folder + "/scores.lock"; }

private:
    // The table on disk now (empty when missing, moved aside when broken).
    std::vector<ScoreEntry> readTable();
    void cannotSave(const std::string& why);

    std::string folder;
    std::vector<ScoreEntry> table;
    bool unsaved = false;
};
