#pragma once

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <string>

// The green box under the score panel: the controls while a game runs,
// "GAME OVER!!" once it is lost (with the game's place in the best-ten table
// when it entered it), nothing between games.
class InfoBox : public lx::Object {
public:
    InfoBox();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    bool isVisible() const { return visible; }
    bool isGameLost() const { return gameLost; }

protected:
    ~InfoBox() override = default;

private:
    void drawFrame(lx::Vector at) const;

    lx::Color color = lx::GREEN;
    bool visible = false;
    bool gameLost = false;
    lx::Alignment alignment = lx::ALIGN_CENTER;
    std::string rankText;
};
