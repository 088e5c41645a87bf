#pragma once

#include <lumivex/world/Object.h>

#include <string>

// What a paused game shows over the well and the next and held pieces: a
// blank cover with a box that says how to go on, so that nobody plans the
// next moves while the game stands still. The score panel and the info box
// stay in view.
class PauseCover : public lx::Object {
public:
    // `resumeKey` is the key's name as the player reads it ("P").
    explicit PauseCover(std::string resumeKey);

    int draw() override;

protected:
    ~PauseCover() override = default;

private:
    std::string resumeHint;
};
