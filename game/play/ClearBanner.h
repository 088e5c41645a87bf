#pragma once

#include <lumivex/world/Object.h>

#include <string>
#include <vector>

// Beside the well, what a clear was ("SINGLE" to "QUADRUPLE") and the points
// it scored, for about a second; in SPRINT and ULTRA, every word a lock
// earned ("T-SPIN DOUBLE", "BACK-TO-BACK", "COMBO 3", "PERFECT CLEAR") and
// its points. A picture only: it takes the game's events and changes nothing
// in play.
class ClearBanner : public lx::Object {
public:
    static constexpr int SHOWN_FRAMES = 30;

    ClearBanner();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // The word for a clear of `rows` rows, or "" for none.
    static std::string wordFor(int rows);

    // The lines shown now, the points last; none when nothing is shown.
    std::vector<std::string> shownLines() const;

protected:
    ~ClearBanner() override = default;

private:
    void show(std::vector<std::string> shownWords, int shownPoints);

    std::vector<std::string> words;
    int points = 0;
    int framesLeft = 0;
    int level = 1;
    // The level the placement scores at: the score may raise the level
    // before this banner hears of the points.
    int levelOfClear = 1;
    bool clearing = false;
    // SPRINT and ULTRA tell their words with each lock's award.
    bool timed = false;
};
