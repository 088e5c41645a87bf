// Records games into a score folder as the game does, for tests that run
// several writers at once or kill one halfway:
//   lx_score_writer <folder> <first score> <step> <count>
// A first score of 0 continues from the best score in the table; a count of
// 0 records until the process is killed. A step of 0 makes every game equal
// in every field. Says "ready" on standard output once the table is loaded.
//   lx_score_writer replays <folder> <score> <count> <ended>
// saves <count> replays of games that all ended at <ended> with <score>.
// A save that meets another writer's lock is tried again, as the game does
// once per pass.

#include "files/ReplayStore.h"
#include "files/ScoreStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <typename Store>
void saveWhatWaits(Store& store) {
    while (store.pending()) {
        usleep(200);
        store.retryPending();
    }
}

int writeScores(char** argv) {
    ScoreStore store(argv[1]);
    store.load();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const int first = std::atoi(argv[2]);
    const int step = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    int score = first > 0 ? first : store.best() + 1;
    for (int game = 0; count == 0 || game < count; ++game, score += step) {
        store.record(ScoreEntry{score, 1, 1, 1, "2026-12-15T22:19:42Z", step == 0 ? 60 : game});
        saveWhatWaits(store);
        if (!store.saving()) {
            return 1;
        }
    }
    return 0;
}

int writeReplays(char** argv) {
    ReplayStore store(argv[2]);
    const int count = std::atoi(argv[4]);
    Replay replay;
    replay.engineVersion = "A.6";
    replay.gameVersion = "0.2";
    replay.end = {std::atoi(argv[3]), 0, 1, 10};
    for (int game = 0; game < count; ++game) {
        // Each replay tells its writer and its place.
        replay.seed = static_cast<std::uint32_t>(getpid()) * 1000U + static_cast<std::uint32_t>(game);
        store.save(replay, argv[5], {});
        saveWhatWaits(store);
        if (!store.saving()) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "replays") {
        return writeReplays(argv);
    }
    return argc == 5 ? writeScores(argv) : 2;
}
