#pragma once

#include <lumivex/world/Object.h>

class ReplayPlayer;

// The line under the well that says a recorded game is playing, and how to
// stop it; once it has ended, how to close it.
class ReplayBanner : public lx::Object {
public:
    // The player outlives the banner: both go when the program stops.
    explicit ReplayBanner(const ReplayPlayer& player);

    int draw() override;

    static constexpr const char* PLAYING_TEXT = "REPLAY | Press ESCAPE to stop it";
    static constexpr const char* ENDED_TEXT = "END OF THE REPLAY | Press ENTER or ESCAPE to close it";

protected:
    ~ReplayBanner() override = default;

private:
    const ReplayPlayer& player;
};
