#pragma once

#include <lumivex/world/Object.h>

// A small "MUTED" in the lower right corner while the sound is muted, on the
// menu and in a game alike. It lives as long as the program.
class MutedNote : public lx::Object {
public:
    MutedNote();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

protected:
    ~MutedNote() override = default;

private:
    bool muted = false;
};
