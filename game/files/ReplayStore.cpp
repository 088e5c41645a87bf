/*
 * Keeps finished games' replays as files in one folder and takes all its bookkeeping from their
 * names, with no index beside them. A save turns the replay into text, queues it and tries to
 * write the queue under a lock file; if another program holds the lock, the queue stays in memory
 * for retryPending() to try again. Whichever call gets the lock first settles temporary files left
 * by a crash, then writes the queue, then removes old replays. The first failure other than a busy
 * lock drops the queue and turns saving off for the run.
 */
#include "files/ReplayStore.h"

#include "files/PlayerFiles.h"

#include <lumivex/core/LogManager.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>

namespace {

// "2026-12-15T22:19:42Z": the end of a game in a replay's name.
constexpr std::size_t UTC_TEXT_LENGTH = 20;

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The end and score a replay's file name gives ("<ended>-<score>" or
// "<ended>-<score>-<n>" for a second game of the same second and score),
// or false for a name the store did not make.
bool readName(std::string_view name, ReplayStore::KeptGame& game, int& copy) {
    const std::string_view extension = ReplayStore::EXTENSION;
    // The shortest name taken has the 20 characters of the end, a dash, one digit and the 14 of
    // the extension, 36 in all. The size is tested before the character at index 20 is read.
    if (!name.ends_with(extension) || name.size() < UTC_TEXT_LENGTH + 2 + extension.size() ||
        name[UTC_TEXT_LENGTH] != '-') {
        return false;
    }
    std::string_view rest = name.substr(UTC_TEXT_LENGTH + 1);
    rest.remove_suffix(extension.size());
    const std::string_view score = rest.substr(0, rest.find('-'));
    const bool copied = score.size() < rest.size();
    const std::string_view copyText = copied ? rest.substr(score.size() + 1) : std::string_view();
    // The digit limits keep the conversions below from throwing: ten digits fit a long long and
    // six fit an int. "1200-" is refused because its copy text is empty. A score of 9999999999
    // passes here and is then cut to 2147483647.
    if (!isDigits(score) || score.size() > 10 || (copied && (!isDigits(copyText) || copyText.size() > 6))) {
        return false;
    }
    game.ended = std::string(name.substr(0, UTC_TEXT_LENGTH));
    game.score = static_cast<int>(std::min(std::stoll(std::string(score)), 2147483647LL));
    copy = copied ? std::stoi(std::string(copyText)) : 1;
    return true;
}

// Ignores the copy number, so every copy of a table game's end and score is kept.
bool inTable(const ReplayStore::KeptGame& game, const std::vector<ReplayStore::KeptGame>& table) {
    return std::any_of(table.begin(), table.end(), [&game](const ReplayStore::KeptGame& entry) {
        return entry.ended == game.ended && entry.score == game.score;
    });
}

} // namespace

ReplayStore::ReplayStore(std::string replayFolder, LockWait::Clock clock)
    : folder(std::move(replayFolder)), lockWait(std::move(clock)) {
    struct stat status {};
    if (folder.empty() || ::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return;
    }
    // Only a holder of the lock knows that no temporary file is being written.
    if (const PlayerFiles::FileLock lock(lockPath()); lock.held()) {
        finishStranded();
    }
}

std::string ReplayStore::defaultFolder() {
    const std::string data = PlayerFiles::dataFolder();
    // An empty data folder must stay empty: "/replays" would name a folder at the root and turn
    // saving on.
    return data.empty() ? std::string() : data + "/replays";
}

std::string ReplayStore::fileName(const std::string& ended, int score) {
    return ended + "-" + std::to_string(score) + EXTENSION;
}

// Returns "" also when the lock is busy, though the replay is then queued and may still be written
// later.
std::string ReplayStore::save(const Replay& replay, const std::string& ended,
                              const std::vector<KeptGame>& table) {
    if (!saving()) {
        return {};
    }
    if (const std::string why = PlayerFiles::makeFolder(folder); !why.empty()) {
        cannotSave(why);
        return {};
    }
    waiting.push_back({serialiseReplay(replay), ended, replay.end.score});
    // A delayed write prunes by the table of the latest save, not by the one that came with each
    // queued replay.
    kept = table;
    std::string path;
    if (!saveWaiting(path)) {
        lockWait.missed();
    }
    return path;
}

void ReplayStore::retryPending() {
    if (waiting.empty() || !lockWait.due()) {
        return;
    }
    std::string path;
    if (saveWaiting(path)) {
        return;
    }
    lockWait.missed();
    if (lockWait.timeToSay()) {
        std::fprintf(stderr,
                     "tumbra: cannot save replays in %s now (%s is held by another program); they are kept "
                     "for this run and saved when it is free\n",
                     folder.c_str(), lockPath().c_str());
        lx::LogManager::getInstance().writeLog(
            "ReplayStore::retryPending(): Cannot save replays in '%s' now: '%s' is held by another program",
            folder.c_str(), lockPath().c_str());
    }
}

// Returns false only for a busy lock, the one case worth trying again. True means the queue is
// finished with, whether written or given up. The lock lasts to the end of the function, so the
// free name found for a replay is still free when it is written.
bool ReplayStore::saveWaiting(std::string& lastPath) {
    const PlayerFiles::FileLock lock(lockPath());
    if (lock.busy()) {
        return false;
    }
    if (!lock.held()) {
        cannotSave(lock.problem());
    } else {
        finishStranded();
        for (const Waiting& replay : waiting) {
            const std::string path = folder + "/" + freeName(replay.ended, replay.score);
            if (const std::string why = PlayerFiles::writeWhole(path, replay.text); !why.empty()) {
                cannotSave(why);
                break;
            }
            lastPath = path;
        }
        // After a failed write no old replay is removed to make room for one that is not there.
        if (saving()) {
            removeOld(kept);
        }
        if (saving() && lockWait.said()) {
            lx::LogManager::getInstance().writeLog(
                "ReplayStore::retryPending(): the replays kept waiting are saved in '%s'", folder.c_str());
        }
    }
    waiting.clear();
    lockWait.ended();
    return true;
}

void ReplayStore::finishStranded() {
    if (strandedChecked) {
        return;
    }
    // Set before the scan, so the folder is gone through once per store even if it cannot be
    // opened.
    strandedChecked = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.rfind(PlayerFiles::TEMPORARY_MARK);
        KeptGame game;
        int copy = 1;
        // The test for npos has to come first: substr(0, npos) is the whole name, and a finished
        // replay would be taken for a leftover.
        if (mark == std::string::npos || !readName(std::string_view(name).substr(0, mark), game, copy)) {
            continue;
        }
        const std::string path = entry.path().string();
        const PlayerFiles::ReadResult read = PlayerFiles::readBounded(path, MAX_REPLAY_BYTES);
        const bool complete = read.status == PlayerFiles::ReadResult::Status::READ &&
                              parseReplay(read.bytes).replay.has_value();
        // A replay whose rename a crash cut off is finished under the name it
        // would have had; anything less is removed.
        if (!complete ||
            ::rename(path.c_str(), (folder + "/" + freeName(game.ended, game.score)).c_str()) != 0) {
            ::unlink(path.c_str());
        }
    }
}

std::string ReplayStore::freeName(const std::string& ended, int score) const {
    // A later game of the same second and score takes the next copy number,
    // after the highest still there, so that copies keep their order.
    int highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        KeptGame game;
        int copy = 1;
        if (readName(entry.path().filename().string(), game, copy) && game.ended == ended &&
            game.score == score) {
            highest = std::max(highest, copy);
        }
    }
    // Copy 1 is the name without a number. With copies 1 and 3 in the folder the next is "-4"; the
    // gap at 2 is not filled.
    if (highest == 0) {
        return fileName(ended, score);
    }
    return ended + "-" + std::to_string(score) + "-" + std::to_string(highest + 1) + EXTENSION;
}

void ReplayStore::removeOld(const std::vector<KeptGame>& table) const {
    // By the end in UTC, then by the copy of the same second and score:
    // the newest last.
    std::vector<std::tuple<std::string, int, std::string>> others;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        KeptGame game;
        int copy = 1;
        if (entry.is_regular_file(error) && readName(name, game, copy) && !inTable(game, table)) {
            // The copy is sorted as a number, since by name alone "-10" would come before "-2".
            others.emplace_back(game.ended, copy, name);
        }
    }
    if (others.size() <= KEPT_OTHERS) {
        return;
    }
    std::sort(others.begin(), others.end());
    // With 23 others, indexes 0 to 2 go, the oldest three, and 20 stay.
    for (std::size_t i = 0; i + KEPT_OTHERS < others.size(); ++i) {
        std::filesystem::remove(folder + "/" + std::get<2>(others[i]), error);
    }
}

// Sets the flag that makes saving() false for good, so later saves return at once and the message
// is not repeated.
void ReplayStore::cannotSave(const std::string& why) {
    failed = true;
    std::fprintf(stderr, "tumbra: cannot save replays in %s (%s); the game goes on without them\n",
                 folder.c_str(), why.c_str());
    lx::LogManager::getInstance().writeLog("ReplayStore::save(): Cannot save replays in '%s': %s",
                                           folder.c_str(), why.c_str());
}
