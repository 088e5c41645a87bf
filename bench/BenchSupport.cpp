/*
 * Replaces the process's global new and delete with malloc and free plus a running count, and
 * gives each benchmark a scratch engine. AllocationMeter turns two readings of that count into a
 * figure per iteration. BenchEngine resets the engine, moves into a temporary folder and starts
 * the log there; its destructor undoes this in reverse. The link methods fill that folder, so they
 * come after construction and before anything loads assets.
 */
#include "BenchSupport.h"

#include "support/GraphicsDrivers.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/EngineReset.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<std::uint64_t> allocations{0};

void* countedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

} // namespace

// Every plain and array new of the process is counted; aligned forms are left
// to the library (nothing in the engine asks for over-aligned memory).
void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
// Counts for itself, since countedAllocation() throws where this form must answer null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// Every delete form must stay paired with the malloc used above.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace lx::bench {

std::uint64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

void AllocationMeter::report(benchmark::State& state) const {
    // Call after the timing loop: 600 allocations over 300 iterations give 2.
    const auto made = static_cast<double>(allocationCount() - start);
    state.counters["allocs_per_call"] = benchmark::Counter(made / static_cast<double>(state.iterations()));
}

BenchEngine::BenchEngine() : previousDir(std::filesystem::current_path()) {
    EngineReset::freshEngine();
    std::string pattern = (std::filesystem::temp_directory_path() / "lx-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) != nullptr) {
        workDir = pattern;
        std::filesystem::current_path(workDir);
        // What the game saves for the player (replays) stays in the folder.
        setenv("XDG_DATA_HOME", (workDir / "data").c_str(), 1);
    }
    LogManager::getInstance().startUp();
}

BenchEngine::~BenchEngine() {
    lx::test::keepGraphicsDriversLoaded();
    EngineReset::freshEngine();
    // Leave the folder before it is removed; the error_code keeps remove_all from throwing out of
    // the destructor.
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    if (!workDir.empty()) {
        std::filesystem::remove_all(workDir, ignored);
    }
}

void BenchEngine::linkFont() const {
    std::error_code ignored;
    std::filesystem::create_symlink(std::filesystem::path(LX_RUNTIME_DIR) / FONT_FILE_NAME,
                                    workDir / FONT_FILE_NAME, ignored);
}

void BenchEngine::linkGameData() const {
    linkFont();
    for (const char* folder : {"sprites", "sounds"}) {
        std::error_code ignored;
        std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / folder,
                                                  workDir / folder, ignored);
    }
}

// Looks only at the environment; BM_DisplayFrame still checks startUp() itself.
bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

} // namespace lx::bench

BENCHMARK_MAIN();
