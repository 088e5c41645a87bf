// The world's per-pass costs: moving every object with collision tests, and
// broadcasting an event to every object.

#include "BenchSupport.h"

#include <lumivex/world/Event.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/WorldManager.h>

namespace lx::bench {
namespace {

constexpr int COLUMNS = 84;

enum Layout : int {
    // One object per cell, like the tiles of a well: neighbours touch but
    // never overlap, so no collision event is sent.
    SPREAD = 0,
    // Boxes one and a half cells wide on a one-cell grid: every object
    // overlaps its neighbours and collision events fly on every pass.
    OVERLAPPING = 1,
};

class CountingObject : public Object {
public:
    int eventHandler(const Event* /*event*/) override {
        ++received;
        return 1;
    }
    int received = 0;
};

void populate(int count, Layout layout) {
    for (int i = 0; i < count; ++i) {
        auto* object = new CountingObject();
        object->setSolidness(BLOCKING);
        object->setPosition(Vector(static_cast<float>(i % COLUMNS), static_cast<float>(i / COLUMNS)));
        if (layout == OVERLAPPING) {
            object->setBox(Box(Vector(-0.25f, -0.25f), 1.5f, 1.5f));
        }
    }
}

void BM_WorldUpdate(benchmark::State& state) {
    const BenchEngine engine;
    const auto count = static_cast<int>(state.range(0));
    populate(count, static_cast<Layout>(state.range(1)));
    WorldManager& world = WorldManager::getInstance();
    const AllocationMeter meter;
    for (auto _ : state) {
        world.update();
    }
    meter.report(state);
    state.counters["objects"] = count;
}
BENCHMARK(BM_WorldUpdate)
    ->ArgNames({"objects", "overlapping"})
    ->Args({250, SPREAD})
    ->Args({500, SPREAD})
    ->Args({1000, SPREAD})
    ->Args({1000, OVERLAPPING})
    ->Unit(benchmark::kMillisecond);

void BM_WorldSendEvent(benchmark::State& state) {
    const BenchEngine engine;
    const auto count = static_cast<int>(state.range(0));
    populate(count, SPREAD);
    WorldManager& world = WorldManager::getInstance();
    Event event;
    event.setType("bench");
    const AllocationMeter meter;
    int handled = 0;
    for (auto _ : state) {
        // The handlers' own counting keeps the call from being optimised away.
        handled = world.sendEvent(&event);
    }
    meter.report(state);
    if (handled != count) {
        state.SkipWithError("not every object handled the event");
    }
}
BENCHMARK(BM_WorldSendEvent)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lx::bench
