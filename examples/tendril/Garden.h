#pragma once

// The shape of the garden and the events its pieces send each other.

#include <lumivex/world/Box.h>
#include <lumivex/world/Event.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/Vector.h>

namespace garden {

// The walled garden in cells; the walls stand on its outer rows and columns.
inline constexpr int LEFT = 12;
inline constexpr int TOP = 3;
inline constexpr int WIDTH = 60;
inline constexpr int HEIGHT = 26;

// Objects stand on the centre of their cell, so a centred box covers it.
constexpr lx::Vector cellCentre(int column, int row) {
    return {static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
}

// The world's overlap test is strict: two boxes with the same edges do not
// meet. So each kind of piece has a box of its own size, and any two pieces
// on one cell overlap while pieces on neighbouring cells never do.
inline constexpr lx::Box SEGMENT_BOX(lx::Vector(-0.5f, -0.5f), 1.0f, 1.0f);
inline constexpr lx::Box HEAD_BOX(lx::Vector(-0.4f, -0.4f), 0.8f, 0.8f);
inline constexpr lx::Box SEED_BOX(lx::Vector(-0.3f, -0.3f), 0.6f, 0.6f);

// Type names of the pieces, which collision handlers tell apart.
inline constexpr const char* VINE = "Vine";
inline constexpr const char* SEGMENT = "VineSegment";
inline constexpr const char* SEED = "Seed";
inline constexpr const char* WALL = "Wall";

// The game's own events, sent to every object with WorldManager::sendEvent.
inline constexpr const char* SEED_EATEN_EVENT = "seed_eaten";
inline constexpr const char* CRASH_EVENT = "vine_crashed";
inline constexpr const char* RESTART_EVENT = "restart";

// An event that carries nothing but its name.
class Signal : public lx::Event {
public:
    explicit Signal(const char* name) { setType(name); }
};

// Sends a signal to every object in the world.
void broadcast(const char* type);

// The object a collision event brought `self` together with.
lx::Object* otherParty(const lx::EventCollision* collision, const lx::Object* self);

} // namespace garden
