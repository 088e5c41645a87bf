#pragma once

#include <lumivex/world/Object.h>

// When the level rises in a game, "LEVEL N" beside the well for about a
// second while the level in the score panel flashes. A picture only: it
// takes the game's events and changes nothing in play.
class LevelBanner : public lx::Object {
public:
    static constexpr int SHOWN_FRAMES = 30;
    // Frames the panel's number is lit, then as many not, in turn.
    static constexpr int FLASH_FRAMES = 4;

    LevelBanner();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

protected:
    ~LevelBanner() override = default;

private:
    int level = 1;
    int framesShown = SHOWN_FRAMES;
    // The start's own level is no rise.
    bool started = false;
};
