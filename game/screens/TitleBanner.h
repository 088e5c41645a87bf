#pragma once

#include <lumivex/world/Object.h>

#include <string>

// A title banner: plays its sprite once, then switches to the flashing
// version of itself and loops that until it is removed.
class TitleBanner : public lx::Object {
public:
    int eventHandler(const lx::Event* event) override;
    // Draws nothing while hidden; the animation waits.
    int draw() override;

    // The menu hides its banners while it shows the score table.
    void setHidden(bool hide) { hidden = hide; }
    bool isHidden() const { return hidden; }
    int getCountdown() const { return countdown; }
    bool hasFlashed() const { return flashed; }

protected:
    TitleBanner(const std::string& typeName, lx::Vector where, const std::string& firstSprite,
                std::string flashSpriteLabel);
    ~TitleBanner() override = default;

private:
    std::string flashSprite;
    // Step events left before the flash sprite is set.
    int countdown = 0;
    bool flashed = false;
    bool hidden = false;
};

// The upper banner, "Tumbra".
class TitleTumbra : public TitleBanner {
public:
    TitleTumbra();

protected:
    ~TitleTumbra() override = default;
};

// The lower banner, the engine's name.
class TitleLX : public TitleBanner {
public:
    TitleLX();

protected:
    ~TitleLX() override = default;
};
