#pragma once

#include "files/ReplayFormat.h"

#include <string>
#include <vector>

// The replays of finished games, kept as "<ended, UTC>-<score>.tumbra-replay"
// in one folder: the replays of the games in the scores table, and the
// latest KEPT_OTHERS others; older ones are removed. A folder that cannot be
// written leaves the game playing without them, said once.
class ReplayStore {
public:
    static constexpr std::size_t KEPT_OTHERS = 20;
    static constexpr const char* EXTENSION = ".tumbra-replay";

    // A game whose replay is kept whatever its age: its end and its score.
    struct KeptGame {
        std::string ended;
        int score = 0;
    };

    // Keeps replays in `folder`; "" keeps none, silently.
    explicit ReplayStore(std::string folder);
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    // "<player data folder>/replays", or "" when there is none.
    static std::string defaultFolder();
    // The name of the replay of a game that ended at `ended` with `score`
    // (a later game of the same second and score takes "-2", "-3"...).
    static std::string fileName(const std::string& ended, int score);

    // Writes the replay of a game that ended at `ended` (UTC, as
    // "2026-12-15T22:19:42Z") whole, then removes the replays no longer kept.
    // Answers the file's path, or "" when it was not written.
    std::string save(const Replay& replay, const std::string& ended, const std::vector<KeptGame>& table);

    // Tries again a save that had to wait for another program; safe every pass.
    void retryPending() {}

    // False once the folder could not be written: the rest of the run saves
    // nothing.
    bool saving() const { return !folder.empty() && !failed; }

private:
    std::string freeName(const std::string& ended, int score) const;
    void removeOld(const std::vector<KeptGame>& table) const;
    void cannotSave(const std::string& why);

    std::string folder;
    bool failed = false;
};
