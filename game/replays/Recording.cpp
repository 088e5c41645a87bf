#include "replays/Recording.h"

#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/ScoreStore.h"
#include "files/Settings.h"
#include "play/GameStart.h"
#include "replays/ReplayRecorder.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/input/InputManager.h>

#include <algorithm>
#include <memory>

namespace {

class Recording {
public:
    explicit Recording(const ScoreStore* scoreStore) : scores(scoreStore) {}

    ReplayRecorder recorder{[this](const Replay& replay) { save(replay); }};

private:
    // The games of the scores table, whose replays are kept.
    std::vector<ReplayStore::KeptGame> keptGames() const {
        std::vector<ReplayStore::KeptGame> kept;
        if (scores != nullptr) {
            for (const ScoreEntry& entry : scores->entries()) {
                kept.push_back({entry.ended, entry.score});
            }
        }
        return kept;
    }

    // The game's end as the scores table wrote it, when the game has just
    // entered it, so that the table names its replay; else now.
    std::string endOf(const Replay& replay) const {
        const std::string now = PlayerFiles::utcNow();
        if (scores == nullptr) {
            return now;
        }
        std::string latest;
        for (const ScoreEntry& entry : scores->entries()) {
            const bool same = entry.score == replay.end.score && entry.lines == replay.end.lines &&
                              entry.level == replay.end.level && entry.startLevel == replay.startLevel;
            if (same && entry.ended <= now && entry.ended > latest) {
                latest = entry.ended;
            }
        }
        // Recorded in the same pass: the same second or the one before.
        return !latest.empty() && secondsBetween(latest, now) <= 1 ? latest : now;
    }

    // Whole seconds between two UTC times of the same day, else a lot.
    static long secondsBetween(const std::string& earlier, const std::string& later) {
        if (earlier.compare(0, 11, later, 0, 11) != 0) {
            return 86400;
        }
        const auto seconds = [](const std::string& time) {
            return std::stol(time.substr(11, 2)) * 3600 + std::stol(time.substr(14, 2)) * 60 +
                   std::stol(time.substr(17, 2));
        };
        return seconds(later) - seconds(earlier);
    }

    void save(const Replay& replay) {
        const std::string path = store.save(replay, endOf(replay), keptGames());
        if (!path.empty()) {
            lx::LogManager::getInstance().writeLog("Recording::save(): Replay saved as '%s'", path.c_str());
        }
    }

    const ScoreStore* scores;
    ReplayStore store{ReplayStore::defaultFolder()};
};

std::unique_ptr<Recording> recording;

} // namespace

void startRecordingGames(const ScoreStore* scores) {
    recording = std::make_unique<Recording>(scores);
    lx::InputManager::getInstance().setInputObserver(&recording->recorder);
}

void stopRecordingGames() {
    if (recording) {
        lx::InputManager::getInstance().setInputObserver(nullptr);
        recording.reset();
    }
}

void startPlayersGame(int startLevel) {
    const std::uint32_t seed = takeGameSeed();
    if (recording) {
        recording->recorder.gameStarts(seed, startLevel, currentSettings());
    }
    beginGame(startLevel, seed);
}
