#include "screens/InfoBox.h"

#include "play/PanelDrawing.h"
#include "rules/GameEvents.h"
#include "rules/KeyLabels.h"
#include "screens/TimedStats.h"

#include <lumivex/core/LogManager.h>

#include <array>
#include <string>

namespace {

// A key as the box names it; "-" for an action left without a key.
std::string boxLabel(lx::Key key) { return key == lx::NO_KEY ? "-" : keyLabel(key); }

constexpr lx::Vector BOX_POSITION{15.0f, 17.0f};
constexpr const char* EDGE = "___________________";
constexpr int FIRST_SIDE_ROW = 2;
constexpr int LAST_SIDE_ROW = 13;
constexpr int SIDE_OFFSET = 10;
constexpr int FIRST_TEXT_ROW = 3;

struct ControlLine {
    Action action;
    const char* what;
};

// The lines that name one action's key each, in the box's order; the pause
// and mute keys share the line after them, and Escape, never rebound, ends.
constexpr std::array<ControlLine, 8> CONTROL_LINES{{
    {Action::MOVE_LEFT, "Move Left"},
    {Action::MOVE_RIGHT, "Move Right"},
    {Action::SOFT_DROP, "Fast Drop"},
    {Action::HARD_DROP, "Slam Down"},
    {Action::HOLD, "Hold Piece"},
    {Action::ROTATE_CW, "Rotate CW"},
    {Action::ROTATE_CCW, "Rotate CCW"},
    {Action::GHOST, "Toggle Ghost"},
}};
constexpr const char* ESCAPE_LINE = "ESC: To Menu";

std::array<std::string, InfoBox::CONTROL_LINES> controlsOf(const Bindings& keys) {
    std::array<std::string, InfoBox::CONTROL_LINES> lines;
    std::size_t i = 0;
    for (const ControlLine& line : CONTROL_LINES) {
        lines[i++] = boxLabel(keys.keyOf(line.action)) + ": " + line.what;
    }
    lines[i++] =
        boxLabel(keys.keyOf(Action::PAUSE)) + ": Pause  " + boxLabel(keys.keyOf(Action::MUTE)) + ": Mute";
    lines[i] = ESCAPE_LINE;
    return lines;
}

// The game-over text leaves a row free between its two lines.
constexpr const char* GAME_OVER_TEXT = "GAME OVER!!";
constexpr const char* GAME_OVER_HINT = "Press ESC to Exit";
// The results of SPRINT and ULTRA need two more rows: they start on the row
// above the controls' first, and the frame reaches one row lower.
constexpr int FIRST_RESULT_ROW = FIRST_TEXT_ROW - 1;
constexpr int LAST_RESULTS_SIDE_ROW = LAST_SIDE_ROW + 1;

// The game's place in its table; the classic box and the results of SPRINT
// and ULTRA say a first place in their own words.
std::string rankTextOf(const EventScoreEntered& entered, const char* firstPlace) {
    if (entered.getRank() == 1) {
        return firstPlace;
    }
    return "Rank " + std::to_string(entered.getRank()) + " of " + std::to_string(entered.getEntries());
}

} // namespace

InfoBox::InfoBox(const Bindings& keys) : controls(controlsOf(keys)) {
    setType("InfoBox");
    setSolidness(lx::INTANGIBLE);
    setPosition(BOX_POSITION);
    setAltitude(3);
    lx::LogManager::getInstance().writeLog("InfoBox::InfoBox(): Creating info box at (%f, %f)",
                                           static_cast<double>(BOX_POSITION.x),
                                           static_cast<double>(BOX_POSITION.y));
}

void InfoBox::showKeys(const Bindings& keys) { controls = controlsOf(keys); }

int InfoBox::eventHandler(const lx::Event* event) {
    if (const auto* start = event->as<EventStart>()) {
        // A demo plays behind the menu's lines, which this box would crowd.
        visible = !start->isDemo();
        rankText.clear();
        numbers = GameNumbers{};
        numbers.mode = start->getMode();
        return 1;
    }
    if (const auto* told = event->as<EventNumbers>()) {
        numbers = told->getNumbers();
        return 0;
    }
    if (const auto* entered = event->as<EventScoreEntered>()) {
        rankText = rankTextOf(*entered, isTimed() ? "New best!" : "New best score!");
        return 1;
    }
    if (event->as<EventLose>() != nullptr) {
        gameLost = true;
        return 1;
    }
    if (event->as<EventEnd>() != nullptr) {
        visible = false;
        gameLost = false;
        rankText.clear();
        return 1;
    }
    return 0;
}

std::vector<std::string> InfoBox::shownLines() const {
    if (!visible) {
        return {};
    }
    if (!isTimed()) {
        if (gameLost) {
            // The rank, when there is one, two rows under the hint.
            return {GAME_OVER_TEXT, "", GAME_OVER_HINT, "", rankText};
        }
        return {controls.begin(), controls.end()};
    }
    std::vector<std::string> lines = gameLost ? resultLines(numbers) : liveStatistics(numbers);
    if (gameLost) {
        lines.push_back(rankText);
        lines.emplace_back(GAME_OVER_HINT);
    } else {
        lines.emplace_back();
        lines.emplace_back(ESCAPE_LINE);
    }
    return lines;
}

int InfoBox::draw() {
    if (!visible) {
        return 0;
    }
    const bool results = isTimed() && gameLost;
    const lx::Vector at = getPosition();
    drawFrame(at, results ? LAST_RESULTS_SIDE_ROW : LAST_SIDE_ROW);
    const int firstRow = results ? FIRST_RESULT_ROW : FIRST_TEXT_ROW;
    // The controls are drawn as kept, with no copy each pass.
    if (!isTimed() && !gameLost) {
        drawLines(at, firstRow, controls);
    } else {
        drawLines(at, firstRow, shownLines());
    }
    return 0;
}

template <typename Lines>
void InfoBox::drawLines(lx::Vector at, int firstRow, const Lines& lines) const {
    int row = firstRow;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            drawText(at + lx::Vector(0, static_cast<float>(row)), line, alignment, color);
        }
        ++row;
    }
}

void InfoBox::drawFrame(lx::Vector at, int lastSideRow) const {
    drawText(at, EDGE, alignment, color);
    drawText(at + lx::Vector(0, static_cast<float>(lastSideRow)), EDGE, alignment, color);
    drawText(at + lx::Vector(0, 1), "|______TUMBRA_______|", alignment, color);
    for (int i = FIRST_SIDE_ROW; i <= lastSideRow; ++i) {
        drawText(at + lx::Vector(-SIDE_OFFSET, static_cast<float>(i)), "|", alignment, color);
        drawText(at + lx::Vector(SIDE_OFFSET, static_cast<float>(i)), "|", alignment, color);
    }
}
