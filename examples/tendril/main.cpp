// Tendril: steer a growing vine around a walled garden to eat seeds, without
// touching the wall or the vine itself. A small game on the Lumivex engine.
//
//   tendril [--passes N] [--autopilot]
//
// --passes N quits after N passes of the game loop; --autopilot steers the
// vine towards the seed and starts a new round after each crash.

#include "Garden.h"
#include "Scoreboard.h"
#include "Wall.h"

#include <lumivex/Lumivex.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Options {
    int passes = 0;
    bool autopilot = false;
};

bool parseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--autopilot") == 0) {
            options.autopilot = true;
        } else if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long passes = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || passes <= 0 || passes > 1000000) {
                return false;
            }
            options.passes = static_cast<int>(passes);
        } else {
            return false;
        }
    }
    return true;
}

// Ends the game after a given number of passes: the step event is the last
// thing in a pass, and the loop looks at the game-over flag before the next.
class PassLimit : public lx::Object {
public:
    explicit PassLimit(int passes) : passesLeft(passes) {
        setType("PassLimit");
        setSolidness(lx::INTANGIBLE);
    }
    int eventHandler(const lx::Event* event) override {
        if (event->getType() != lx::STEP_EVENT) {
            return 0;
        }
        if (--passesLeft == 0) {
            lx::GameManager::getInstance().setGameOver();
        }
        return 1;
    }
    int draw() override { return 0; }

private:
    int passesLeft;
};

void loadAssets() {
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    resources.loadSprite("vine-head-spr.txt", "vine-head");
    resources.loadSprite("seed-spr.txt", "seed");
    resources.loadSound("bite.wav", "bite");
    resources.loadSound("wither.wav", "wither");
}

void buildWalls() {
    using namespace garden;
    const int right = LEFT + WIDTH - 1;
    const int bottom = TOP + HEIGHT - 1;
    new Wall(LEFT, TOP, WIDTH, false);
    new Wall(LEFT, bottom, WIDTH, false);
    new Wall(LEFT, TOP + 1, HEIGHT - 2, true);
    new Wall(right, TOP + 1, HEIGHT - 2, true);
}

} // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--passes N] [--autopilot]\n", argv[0]);
        return 2;
    }

    // Start-up: the engine, the game's files, the garden and its first round.
    // The game's files are read from the working directory when it holds
    // them, else from share/tendril beside an installed program, else from
    // the build folder; its log goes to ~/.local/state/tendril when it is not
    // run from its own folder.
    lx::DataPaths::declareGame("tendril", "seed-spr.txt", TENDRIL_DATA_DIR);
    lx::DisplayManager::getInstance().setWindowTitle("Tendril");
    lx::GameManager& game = lx::GameManager::getInstance();
    if (game.startUp() != 0) {
        // Nothing was left running; the log's last line says why.
        std::fputs("tendril: cannot start (no window?); the log says why\n", stderr);
        return 1;
    }
    loadAssets();
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    buildWalls();
    new Scoreboard(options.autopilot);
    if (options.passes > 0) {
        new PassLimit(options.passes);
    }

    // The loop, until Escape, a closed window or the pass limit.
    game.run();

    // Shutdown: the world deletes every object still in it.
    game.shutDown();
    return 0;
}
