#pragma once

#include "rules/Bindings.h"
#include "rules/FinishedGame.h"

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <array>
#include <string>
#include <vector>

// The green box under the score panel: the controls while a game runs, with
// the keys in force, "GAME OVER!!" once it is lost (with the game's place in
// the best-ten table when it entered it), nothing between games. In SPRINT
// and ULTRA it shows the game's statistics in place of the controls, and its
// results at the end.
class InfoBox : public lx::Object {
public:
    static constexpr std::size_t CONTROL_LINES = 10;

    explicit InfoBox(const Bindings& keys = Bindings());

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // The keys in force from now on, as the options screen changes them.
    void showKeys(const Bindings& keys);

    bool isVisible() const { return visible; }
    bool isGameLost() const { return gameLost; }
    // The lines the box shows inside its frame now, from its first row.
    std::vector<std::string> shownLines() const;
    // The controls as the box shows them, one line each.
    const std::array<std::string, CONTROL_LINES>& getControls() const { return controls; }

protected:
    ~InfoBox() override = default;

private:
    void drawFrame(lx::Vector at, int lastSideRow) const;
    // Each line that is not empty, one row each from `firstRow`.
    template <typename Lines>
    void drawLines(lx::Vector at, int firstRow, const Lines& lines) const;
    bool isTimed() const { return numbers.mode != GameMode::CLASSIC; }

    lx::Color color = lx::GREEN;
    bool visible = false;
    bool gameLost = false;
    lx::Alignment alignment = lx::ALIGN_CENTER;
    std::string rankText;
    std::array<std::string, CONTROL_LINES> controls;
    // The game's numbers as the score panel last told them.
    GameNumbers numbers;
};
