#pragma once

#include <lumivex/input/Key.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/Vector.h>

#include <deque>

// One cell of the vine's body. It stays where it is put; the vine moves its
// segments by hand.
class VineSegment : public lx::Object {
public:
    explicit VineSegment(lx::Vector where);
    int eventHandler(const lx::Event* event) override;
    int draw() override;
};

// The head of the vine: it creeps one cell every few passes in the direction
// the arrow keys set, grows after each seed and withers when it runs into a
// wall or into itself. With the autopilot on, it steers itself to the seed.
class Vine : public lx::Object {
public:
    explicit Vine(bool autopilot);
    int eventHandler(const lx::Event* event) override;

private:
    void steer(lx::Key key);
    void steerTowardsSeed();
    bool isFree(lx::Vector where) const;
    void creep();
    void followWithBody(lx::Vector vacated);
    void wither();

    lx::Vector heading{1.0f, 0.0f};
    // The heading the keys asked for; taken at the next move, so that two
    // quick presses cannot turn the vine back into its own neck.
    lx::Vector wantedHeading{1.0f, 0.0f};
    int passesToNextMove;
    int growthLeft;
    bool alive = true;
    bool autopilot;
    // The vine's own segments, neck first. It made them and alone schedules
    // their deletion, so these pointers cannot dangle.
    std::deque<VineSegment*> body;
};
