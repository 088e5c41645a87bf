/*
 * Keeps one hook per step in a table that starts out null; unregistered steps are skipped, and
 * registering again replaces the hook.
 */
#include "core/FreshState.h"

#include <array>
#include <cstddef>

namespace lx::detail {
namespace {

std::array<FreshHook, static_cast<std::size_t>(FreshStep::COUNT)> freshHooks{};

} // namespace

void setFreshHook(FreshStep step, FreshHook hook) { freshHooks[static_cast<std::size_t>(step)] = hook; }

void runFreshHook(FreshStep step) {
    if (const FreshHook hook = freshHooks[static_cast<std::size_t>(step)]) {
        hook();
    }
}

} // namespace lx::detail
