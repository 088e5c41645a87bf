#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace lx::bench {

// Heap allocations made by this process so far (global operator new of any
// form, counted by the replacement in BenchSupport.cpp).
std::uint64_t allocationCount();

// Counts the allocations made between construction and report(), and puts
// them per iteration into the benchmark's counters as "allocs_per_call".
class AllocationMeter {
public:
    AllocationMeter() : start(allocationCount()) {}
    void report(benchmark::State& state) const;

private:
    std::uint64_t start;
};

// A fresh engine in a temporary working directory of its own (for the log
// and the font link), removed again at the end of the benchmark.
class BenchEngine {
public:
    BenchEngine();
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    // Links the run-time font into the working directory.
    void linkFont() const;
    // Links the font and the game's sprites and sounds into the working
    // directory, as a build folder holds them.
    void linkGameData() const;

private:
    std::filesystem::path previousDir;
    std::filesystem::path workDir;
};

// True when an X display is there to open a window on.
bool haveDisplay();

} // namespace lx::bench
