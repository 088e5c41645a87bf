#pragma once

#include <lumivex/world/Object.h>

#include <string>

// Beside the well, what a clear was ("SINGLE" to "QUADRUPLE") and the points
// it scored, for about a second. A picture only: it takes the game's events
// and changes nothing in play.
class ClearBanner : public lx::Object {
public:
    static constexpr int SHOWN_FRAMES = 30;

    ClearBanner();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // The word for a clear of `rows` rows, or "" for none.
    static std::string wordFor(int rows);

protected:
    ~ClearBanner() override = default;

private:
    std::string word;
    int points = 0;
    int framesLeft = 0;
    int level = 1;
    // The level the placement scores at: the score may raise the level
    // before this banner hears of the points.
    int levelOfClear = 1;
    bool clearing = false;
};
