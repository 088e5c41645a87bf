// Feeds arbitrary bytes to the sprite loader as a sprite file, then checks
// what it stored: any crash, sanitizer report or broken invariant is a find.

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/testing/FrameRecorder.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A private scratch folder for the input file and the log, removed at exit.
std::filesystem::path scratchDir;
std::string spriteFile;
lx::FrameRecorder recorder;
int runsSinceLogOpened = 0;
// The log is reopened (and so emptied) after this many inputs.
constexpr int RUNS_PER_LOG = 2000;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir, ignored);
}

// The log is always written to "lumivex.log" in the working directory; open
// it in the scratch folder without moving the fuzzer itself, whose corpus and
// artifact paths may be relative.
void openLogInScratch() {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir);
    lx::LogManager::getInstance().startUp();
    std::filesystem::current_path(previous);
    runsSinceLogOpened = 0;
}

// What every stored sprite must satisfy, whatever the file held.
void checkStoredSprite(const lx::Sprite& sprite) {
    if (sprite.getFrameCount() != sprite.getMaxFrameCount() || sprite.getFrameCount() < 1 ||
        sprite.getHeight() < 1) {
        std::abort();
    }
    for (int i = 0; i < sprite.getFrameCount(); ++i) {
        const lx::Frame* frame = sprite.getFrame(i);
        const auto cells =
            static_cast<std::uint64_t>(sprite.getWidth()) * static_cast<std::uint64_t>(sprite.getHeight());
        if (frame == nullptr || frame->getWidth() != sprite.getWidth() ||
            frame->getHeight() != sprite.getHeight() || frame->getString().size() != cells) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lx-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    scratchDir = pattern;
    spriteFile = (scratchDir / "sprite.txt").string();
    std::atexit(removeScratch);
    openLogInScratch();
    // Made once here, so that what the manager allocates for its own
    // lifetime is not taken for a leak of the first input.
    lx::ResourceManager::getInstance();
    lx::FrameRecorder::attach(&recorder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(spriteFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    resources.startUp();
    if (resources.loadSprite(spriteFile, "fuzz") == 0) {
        const lx::Sprite* sprite = resources.getSprite("fuzz");
        if (sprite == nullptr || resources.getSpriteCount() != 1) {
            std::abort();
        }
        checkStoredSprite(*sprite);
        // Drawing reads every cell of every frame.
        for (int i = 0; i < sprite->getFrameCount(); ++i) {
            sprite->draw(i, lx::Vector(42, 16));
        }
        recorder.clear();
    } else if (resources.getSpriteCount() != 0) {
        std::abort(); // a failed load stored something
    }
    resources.shutDown();

    if (++runsSinceLogOpened == RUNS_PER_LOG) {
        lx::LogManager::getInstance().shutDown();
        openLogInScratch();
    }
    return 0;
}
