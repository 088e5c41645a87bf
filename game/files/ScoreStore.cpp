#include "files/ScoreStore.h"

#include "files/PlayerFiles.h"

#include <lumivex/core/LogManager.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// One line for the player on standard error, the same in the log after the
// operation that says it.
void tell(const char* origin, const std::string& line) {
    std::fprintf(stderr, "tumbra: %s\n", line.c_str());
    lx::LogManager::getInstance().writeLog("%s(): %s", origin, line.c_str());
}

} // namespace

ScoreStore::ScoreStore(std::string dataFolder, LockWait::Clock clock)
    : folder(std::move(dataFolder)), lockWait(std::move(clock)) {}

void ScoreStore::load() {
    if (folder.empty()) {
        return;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        // Nothing saved yet: the folder is made by the first save.
        return;
    }
    if (!S_ISDIR(status.st_mode) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        cannotSave("'" + folder + "' is not a folder the game may write in");
    }
    // Under the lock, no other copy of the game is halfway through a write;
    // without it the leftovers wait for another start. Reading needs no
    // lock: the table is only ever replaced whole.
    const PlayerFiles::FileLock lock(lockPath());
    if (lock.held()) {
        PlayerFiles::removeLeftovers(tablePath());
    }
    table = readTable(lock.held());
}

std::vector<ScoreEntry> ScoreStore::readTable(bool holdingLock) {
    const PlayerFiles::ReadResult read = PlayerFiles::readBounded(tablePath(), SCORE_TABLE_MAX_BYTES);
    using Status = PlayerFiles::ReadResult::Status;
    if (read.status == Status::MISSING) {
        return {};
    }
    if (read.status == Status::FAILED) {
        // What cannot be read cannot be merged: saving now would lose it.
        cannotSave(read.problem);
        return {};
    }
    ParsedScoreTable parsed = parseScoreTable(read.bytes);
    if (read.status == Status::TOO_LARGE) {
        parsed.problem = read.problem;
    }
    if (parsed.problem.empty()) {
        if (parsed.version == 1) {
            lx::LogManager::getInstance().writeLog(
                "ScoreStore::readTable(): %s is of version 1; a game entered writes it in version 2",
                tablePath().c_str());
        }
        return std::move(parsed.entries);
    }
    if (!holdingLock) {
        // The first save, under the lock, reads it again and moves it aside.
        return {};
    }
    std::string problem;
    const std::string movedTo = PlayerFiles::setAside(tablePath(), problem);
    if (movedTo.empty()) {
        tell("ScoreStore::readTable", "the score table " + tablePath() + " is broken (" + parsed.problem +
                                          ") and could not be moved aside (" + problem +
                                          "); it is left as it is");
        unsaved = true;
    } else {
        tell("ScoreStore::readTable", "the score table " + tablePath() + " is broken (" + parsed.problem +
                                          "); it was moved to " + movedTo + " and a new table is started");
    }
    return {};
}

int ScoreStore::record(const ScoreEntry& game) {
    int rank = insertScore(table, game);
    if (rank == 0 || !saving()) {
        return rank;
    }
    if (const std::string why = PlayerFiles::makeFolder(folder); !why.empty()) {
        cannotSave(why);
        return rank;
    }
    waiting.push_back(game);
    if (!saveWaiting(rank)) {
        lockWait.missed();
    }
    return rank;
}

void ScoreStore::retryPending() {
    if (waiting.empty() || !lockWait.due()) {
        return;
    }
    int rank = 0;
    if (saveWaiting(rank)) {
        return;
    }
    lockWait.missed();
    if (lockWait.timeToSay()) {
        tell("ScoreStore::retryPending", "scores cannot be saved now: " + lockPath() +
                                             " is held by another program; they are kept for this run "
                                             "and saved when it is free");
    }
}

bool ScoreStore::saveWaiting(int& rankOfLast) {
    const PlayerFiles::FileLock lock(lockPath());
    if (lock.busy()) {
        return false;
    }
    if (!lock.held()) {
        cannotSave(lock.problem());
    } else {
        // Only the waiting games go in: another copy's games on disk, even
        // those equal to ours, stay as they are.
        std::vector<ScoreEntry> updated = readTable(true);
        for (const ScoreEntry& game : waiting) {
            rankOfLast = insertScore(updated, game);
        }
        if (saving()) {
            if (const std::string why = PlayerFiles::writeWhole(tablePath(), serialiseScoreTable(updated));
                !why.empty()) {
                cannotSave(why);
            }
            table = std::move(updated);
        }
        if (saving() && lockWait.said()) {
            lx::LogManager::getInstance().writeLog(
                "ScoreStore::retryPending(): the scores kept waiting are saved");
        }
    }
    waiting.clear();
    lockWait.ended();
    return true;
}

void ScoreStore::cannotSave(const std::string& why) {
    if (!unsaved) {
        tell("ScoreStore::cannotSave",
             "scores cannot be saved: " + why + "; they are kept for this run only");
    }
    unsaved = true;
}

int ScoreStore::best(GameMode mode) const {
    int highest = 0;
    for (const ScoreEntry& entry : table) {
        if (entry.mode == mode) {
            highest = std::max(highest, entry.score);
        }
    }
    return highest;
}
