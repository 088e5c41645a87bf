#pragma once

#include <lumivex/world/Object.h>

// A seed on a free cell of the garden. The vine eats it by moving onto it:
// the seed then sends "seed_eaten" once and leaves the world.
class Seed : public lx::Object {
public:
    Seed();
    int eventHandler(const lx::Event* event) override;

private:
    void placeOnFreeCell();
    void beEaten();

    // Set when eaten: the seed still receives events until the world deletes
    // it at the end of the next update, and must not be eaten twice.
    bool eaten = false;
};
