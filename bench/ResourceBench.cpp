// What loading costs: the game's whole asset catalogue as at start-up, and
// one sprite of 1,000 frames in each file format.

#include "program/Assets.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/testing/EngineReset.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lx::bench {
namespace {

namespace fs = std::filesystem;

// A working directory of its own, where the log goes and the run-time
// folder's sprites and sounds are linked in, so the build folder gets no
// stray files. The engine is fresh, with the log and resources started.
class LoadingScene {
public:
    LoadingScene() : previousDir(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "lx-resource-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        workDir = pattern;
        for (const char* folder : {"sprites", "sounds"}) {
            const fs::path target = fs::path(LX_RUNTIME_DIR) / folder;
            if (fs::exists(target)) {
                fs::create_directory_symlink(target, workDir / folder);
            }
        }
        fs::current_path(workDir);
        restart();
    }

    ~LoadingScene() {
        EngineReset::freshEngine();
        fs::current_path(previousDir);
        std::error_code ignored;
        fs::remove_all(workDir, ignored);
    }

    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    // Empties every table (sprites, sounds, music) as a new run would find it.
    static void restart() {
        EngineReset::freshEngine();
        LogManager::getInstance().startUp();
        ResourceManager::getInstance().startUp();
    }

    fs::path workDir;

private:
    fs::path previousDir;
};

void BM_LoadAssetCatalogue(benchmark::State& state) {
    LoadingScene scene;
    for (auto _ : state) {
        loadAssets();
        state.PauseTiming();
        LoadingScene::restart();
        state.ResumeTiming();
    }
    ResourceManager& resources = ResourceManager::getInstance();
    loadAssets();
    state.counters["sprites"] = resources.getSpriteCount();
    state.counters["sounds"] = resources.getSoundCount();
    state.counters["music"] = resources.getMusicCount();
}
BENCHMARK(BM_LoadAssetCatalogue)->Unit(benchmark::kMillisecond);

constexpr int FRAMES = 1000;
constexpr int WIDTH = 70;
constexpr int HEIGHT = 7;

// A frame of the banner's size whose rows differ from frame to frame.
std::string frameRow(int frame, int row) {
    std::string text(WIDTH, '~');
    for (int x = 0; x < WIDTH; ++x) {
        if ((x + row + frame) % 5 < 2) {
            text[static_cast<std::size_t>(x)] = x % 2 == 0 ? '[' : ']';
        }
    }
    return text;
}

std::string thousandFrameFile(bool robust) {
    std::string text;
    if (robust) {
        text = "<HEADER>\nframes " + std::to_string(FRAMES) + "\nwidth " + std::to_string(WIDTH) +
               "\nheight " + std::to_string(HEIGHT) +
               "\nslowdown 2\ncolor cyan\ntransparency ~\n</HEADER>\n<BODY>\n";
    } else {
        text = std::to_string(FRAMES) + "\n" + std::to_string(WIDTH) + "\n" + std::to_string(HEIGHT) +
               "\n2\ncyan";
    }
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (int row = 0; row < HEIGHT; ++row) {
            // The robust format ends each row with a newline, the classic one
            // starts it with one.
            if (robust) {
                text += frameRow(frame, row);
                text += '\n';
            } else {
                text += '\n';
                text += frameRow(frame, row);
            }
        }
        if (robust) {
            text += "end\n";
        }
    }
    if (robust) {
        text += "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";
    }
    return text;
}

// Argument 0: the simple format; 1: the robust format.
void BM_LoadThousandFrameSprite(benchmark::State& state) {
    const bool robust = state.range(0) == 1;
    LoadingScene scene;
    const std::string contents = thousandFrameFile(robust);
    const std::string fileName = (scene.workDir / "thousand-spr.txt").string();
    std::ofstream(fileName, std::ios::binary) << contents;

    ResourceManager& resources = ResourceManager::getInstance();
    for (auto _ : state) {
        if (resources.loadSprite(fileName, "thousand") != 0) {
            state.SkipWithError("the 1,000-frame sprite did not load");
            break;
        }
        state.PauseTiming();
        resources.shutDown();
        resources.startUp();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
    state.SetItemsProcessed(state.iterations() * FRAMES);
    state.SetLabel(robust ? "robust" : "simple");
}
BENCHMARK(BM_LoadThousandFrameSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lx::bench
