#pragma once

#include "files/LockWait.h"
#include "files/ReplayFormat.h"

#include <string>
#include <vector>

// The replays of finished games, kept as "<ended, UTC>-<score>.tumbra-replay"
// in one folder: the replays of the games in the scores table, and the
// latest KEPT_OTHERS others; older ones are removed. Every copy of the game
// that runs at once writes and prunes the folder in turn, through the lock
// file "<folder>.lock"; nothing here waits for it: a replay that meets the
// lock held waits in memory and is tried again by retryPending(). A folder
// that cannot be written leaves the game playing without them, said once.
class ReplayStore {
public:
    static constexpr std::size_t KEPT_OTHERS = 20;
    static constexpr const char* EXTENSION = ".tumbra-replay";

    // A game whose replay is kept whatever its age: its end and its score.
    struct KeptGame {
        std::string ended;
        int score = 0;
    };

    // Keeps replays in `folder`; "" keeps none, silently. A complete replay
    // that a crash left under its temporary name is given its own name, and
    // an incomplete one removed, now or, while another copy of the game holds
    // the lock, at the first save. `clock` times a wait for the lock.
    explicit ReplayStore(std::string folder, LockWait::Clock clock = LockWait::systemClock);
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    // "<player data folder>/replays", or "" when there is none.
    static std::string defaultFolder();
    // The name of the replay of a game that ended at `ended` with `score`
    // (a later game of the same second and score takes "-2", "-3"...).
    static std::string fileName(const std::string& ended, int score);

    // Writes the replay of a game that ended at `ended` (UTC, as
    // "2026-12-15T22:19:42Z") whole, then removes the replays no longer kept.
    // Answers the file's path, or "" when it was not written: the folder
    // cannot be written, or another program holds the lock (pending() is
    // then true and retryPending() writes it later).
    std::string save(const Replay& replay, const std::string& ended, const std::vector<KeptGame>& table);

    // Tries the waiting replays again; call it once per pass. Costs nothing
    // when nothing waits. A wait of a couple of seconds is said once; the
    // replays are saved when the lock is free.
    void retryPending();
    bool pending() const { return !waiting.empty(); }

    // False once the folder could not be written: the rest of the run saves
    // nothing.
    bool saving() const { return !folder.empty() && !failed; }

    std::string lockPath() const { return folder + ".lock"; }

private:
    struct Waiting {
        std::string text;
        std::string ended;
        int score = 0;
    };

    // Writes the waiting replays when the lock can be had; false while
    // another program holds it. Answers the last one's path in `lastPath`.
    bool saveWaiting(std::string& lastPath);
    void finishStranded();
    std::string freeName(const std::string& ended, int score) const;
    void removeOld(const std::vector<KeptGame>& table) const;
    void cannotSave(const std::string& why);

    std::string folder;
    bool failed = false;
    bool strandedChecked = false;
    std::vector<Waiting> waiting;
    // The games of the table as the last save knew them.
    std::vector<KeptGame> kept;
    LockWait lockWait;
};
