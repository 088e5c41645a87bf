/*
 * Takes each title banner through a single change of sprite. The constructor derives a countdown
 * from the first sprite's length, step events run it down, and at its end the flash sprite is set
 * once. The two subclasses supply only names, sprite labels and a place relative to the window's
 * centre. Hiding a banner stops its drawing but not its countdown.
 */
#include "screens/TitleBanner.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/EventStep.h>

namespace {

// Without its first sprite a banner has no animation to wait for: it shows
// the flash sprite from its first step on.
constexpr int MISSING_SPRITE_COUNTDOWN = 2;

lx::Vector windowCentre() {
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    return {static_cast<float>(display.getHorizontalChars()) * 0.5f,
            static_cast<float>(display.getVerticalChars()) * 0.5f};
}

} // namespace

TitleBanner::TitleBanner(const std::string& typeName, lx::Vector where, const std::string& firstSprite,
                         std::string flashSpriteLabel)
    : flashSprite(std::move(flashSpriteLabel)) {
    setType(typeName);
    setSolidness(lx::INTANGIBLE);
    setPosition(where);
    countdown = MISSING_SPRITE_COUNTDOWN;
    if (setSprite(firstSprite) == 0) {
        const lx::Sprite* sprite = getAnimation().getSprite();
        // One full pass of the animation, in steps.
        countdown = sprite->getSlowdown() * sprite->getFrameCount();
    }
    setAltitude(3);
    flashed = false;
}

int TitleBanner::draw() { return hidden ? 0 : Object::draw(); }

int TitleBanner::eventHandler(const lx::Event* event) {
    if (event->as<lx::EventStep>() == nullptr) {
        return 0;
    }
    if (flashed) {
        return 1;
    }
    --countdown;
    // The change comes at 1, not 0: a countdown of 12 ends on the 11th step, and the countdown of
    // 2 for a missing sprite on the first.
    if (countdown <= 1) {
        setSprite(flashSprite);
        flashed = true;
    }
    return 1;
}

TitleTumbra::TitleTumbra()
    : TitleBanner("TitleTumbra", windowCentre() + lx::Vector(0.0f, -8.0f), "title-tumbra",
                  "title-tumbra-flash") {}

TitleLX::TitleLX() : TitleBanner("TitleLX", windowCentre(), "title-lx", "title-lx-flash") {}
