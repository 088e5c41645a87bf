// Records games into a score folder as the game does, for tests that run
// several writers at once or kill one halfway:
//   lx_score_writer <folder> <first score> <step> <count>
// A first score of 0 continues from the best score in the table; a count of
// 0 records until the process is killed. Says "ready" on standard output
// once the table is loaded.

#include "files/ScoreStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    ScoreStore store(argv[1]);
    store.load();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const int first = std::atoi(argv[2]);
    const int step = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    int score = first > 0 ? first : store.best() + 1;
    for (int game = 0; count == 0 || game < count; ++game, score += step) {
        store.record(ScoreEntry{score, 1, 1, 1, "2026-12-15T22:19:42Z", game});
        if (!store.saving()) {
            return 1;
        }
    }
    return 0;
}
