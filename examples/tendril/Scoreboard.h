#pragma once

#include <lumivex/world/Object.h>

// Keeps the score and the best score, starts each round (a vine and a seed),
// plants a new seed when one is eaten and shows the end of a round. Enter
// starts a new round after the vine withered; Escape quits.
class Scoreboard : public lx::Object {
public:
    explicit Scoreboard(bool autopilot);
    int eventHandler(const lx::Event* event) override;
    int draw() override;

private:
    void startRound();
    void clearRound();
    void onStep();
    void onKey(int key);

    int score = 0;
    int best = 0;
    bool roundOver = false;
    bool newRoundDue = false;
    bool autopilot;
    int passesUntilAutoRestart = 0;
};
