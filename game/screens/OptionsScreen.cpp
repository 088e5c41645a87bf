/*
 * Shows and edits the options as a list whose rows carry their own functions: one to read the
 * value and, where a row needs them, others to step it, answer Enter or draw beside it. The
 * constructor builds the rows, after which keys and drawing treat them alike. Edits are made to
 * the screen's own copy of the settings and reported to the change listener at once; Escape from
 * the list hands that copy to the leave listener. The current mode decides what a key means:
 * moving in the list, naming an action's key, answering the reset question, or nothing once the
 * screen is left.
 */
#include "screens/OptionsScreen.h"

#include "play/PanelDrawing.h"
#include "play/PieceLook.h"
#include "rules/Controls.h"
#include "rules/KeyLabels.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sound.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <utility>

namespace {

// The box spans columns 8 to 75 of the 84, from the top row down to one row
// under the last line; what a line is for, the screen's message and the keys
// of the screen stand under it.
constexpr int BOX_LEFT = 8;
// Together with BOX_LEFT this gives the right border column 8 + 68 - 1 = 75 and the centre 8 + 34
// = 42, the middle of the 84 columns.
constexpr int BOX_WIDTH = 68;
constexpr int FIRST_LINE_ROW = 3;
constexpr float MARKER_COLUMN = 10;
constexpr float LABEL_COLUMN = 12;
constexpr float VALUE_COLUMN = 36;
constexpr float BESIDE_COLUMN = 54;
constexpr const char* TITLE = "OPTIONS";
constexpr const char* SCREEN_KEYS = "Up/Down: choose   Left/Right: change   Enter: set   Escape: back";
constexpr const char* CONFIRM_DEFAULTS = "Reset every option? Enter: yes, Escape: no";

constexpr int PASS_MS = 33;
// In whole passes the limit is 1000 / 33 = 30, so the longest timing that can be stepped to is 990
// ms.
constexpr int MAX_TIMING_MS = 1000;
constexpr int VOLUME_STEP = 10;
constexpr int MAX_VOLUME = 100;

// A timing one pass shorter or longer, on whole passes.
int timingStepped(int milliseconds, int sign) {
    // Counting in passes puts a value that lies between two of them back on a multiple of 33 ms
    // with the first step.
    const int passes = std::clamp(Controls::passesOf(milliseconds) + sign, 0, MAX_TIMING_MS / PASS_MS);
    return passes * PASS_MS;
}

// A volume on the next multiple of ten down or up.
int volumeStepped(int volume, int sign) {
    // Up rounds down and adds one, down rounds up and takes one away, so an uneven volume goes to
    // its nearest ten on that side: 75 becomes 80 or 70. From 80 the results are 90 and 70, and 0
    // stepped down gives -10, which the clamp returns to 0.
    const int tens = sign > 0 ? volume / VOLUME_STEP + 1 : (volume + VOLUME_STEP - 1) / VOLUME_STEP - 1;
    return std::clamp(tens * VOLUME_STEP, 0, MAX_VOLUME);
}

std::string milliseconds(int value) { return std::to_string(value) + " ms"; }

// Needs a volume from 0 to 100, since the count of blanks is an unsigned subtraction. A volume of
// 75 gives seven marks, three blanks and the number.
std::string volumeBar(int volume) {
    const auto filled = static_cast<std::size_t>(volume / VOLUME_STEP);
    std::string bar = "[";
    bar.append(filled, '#').append(static_cast<std::size_t>(MAX_VOLUME / VOLUME_STEP) - filled, ' ');
    return bar.append("] ").append(std::to_string(volume));
}

std::string onOff(bool on) { return on ? "on" : "off"; }

// In the order of the enum's values, because paletteStepped() uses such a value as an index here.
// A new palette needs its place here, a new count and a name below.
constexpr Palette PALETTES[] = {Palette::CLASSIC, Palette::BRIGHT, Palette::SHAPES};
constexpr int PALETTE_COUNT = 3;

std::string paletteName(Palette palette) {
    switch (palette) {
        case Palette::CLASSIC: return "classic";
        case Palette::BRIGHT: return "bright";
        case Palette::SHAPES: return "shapes";
    }
    return "classic";
}

Palette paletteStepped(Palette palette, int sign) {
    // The added count keeps the remainder from going negative: one step left of 0 is (0 - 1 + 3) %
    // 3 = 2, the last palette.
    const int next = (static_cast<int>(palette) + sign + PALETTE_COUNT) % PALETTE_COUNT;
    return PALETTES[next];
}

// A tile type's two characters as the palette shows them; the tile sprite's
// own are "[]".
std::string glyphsOf(Palette palette, int tileType) {
    const std::string_view glyphs = paletteGlyphs(palette, tileType);
    return glyphs.empty() ? std::string("[]") : std::string(glyphs);
}

// The seven pieces over their seven ghosts, as the palette draws them.
void drawPaletteSample(const Settings& settings, lx::Vector at) {
    // Piece types are 1 to 7 and their ghosts 8 to 14. Three columns for each two-character tile
    // make the sample 20 wide, so from column 54 it ends at 73, inside the border. The ghosts take
    // the row below, beside the next option's value.
    constexpr int PIECES = 7;
    constexpr int GHOST_OFFSET = 7;
    for (int type = 1; type <= PIECES; ++type) {
        const lx::Vector cell = at + lx::Vector(static_cast<float>((type - 1) * 3), 0);
        drawText(cell, glyphsOf(settings.palette, type), lx::ALIGN_LEFT,
                 paletteColor(settings.palette, type));
        drawText(cell + lx::Vector(0, 1), glyphsOf(settings.palette, type + GHOST_OFFSET), lx::ALIGN_LEFT,
                 paletteColor(settings.palette, type + GHOST_OFFSET));
    }
}

} // namespace

// The settings are copied, so the caller's own change only through the listeners. The rows'
// functions capture this object, which therefore has to stay where it was built.
OptionsScreen::OptionsScreen(const Settings& inForce, SettingsListener changeListener,
                             SettingsListener leaveListener)
    : settings(inForce), onChange(std::move(changeListener)), onLeave(std::move(leaveListener)) {
    setType("OptionsScreen");
    setSolidness(lx::INTANGIBLE);
    // In front of whatever the menu leaves on screen.
    setAltitude(lx::MAX_ALTITUDE);
    buildLines();
}

OptionsScreen::~OptionsScreen() = default;

// ---- The list ---------------------------------------------------------------

void OptionsScreen::buildLines() {
    // The key rows must come first: drawLine() compares a row's index with an action's number.
    addKeyLines();
    addValueLines();
    addDefaultsLine();
}

// First and in the order of Action, so that a key's line has its action's number.
void OptionsScreen::addKeyLines() {
    for (int index = 0; index < ACTION_COUNT; ++index) {
        const auto action = static_cast<Action>(index);
        Line line;
        line.label = actionLabel(action);
        line.help = std::string("Enter, then the key for ") + actionLabel(action);
        // Reads the settings it is given, not the member, so that choosing() can also ask for the
        // value of a trial copy.
        line.value = [action](const Settings& s) { return keyLabel(s.bindings.keyOf(action)); };
        // Enter only changes the mode and asks; the next key press then goes to binding(). The
        // message names the present key, which Escape will keep.
        line.enter = [this, action] {
            mode = Mode::BINDING;
            bindingAction = action;
            message = std::string("Press the key for ") + actionLabel(action) + " (Escape: keep " +
                      keyLabel(settings.bindings.keyOf(action)) + ")";
        };
        lines.push_back(std::move(line));
    }
}

void OptionsScreen::addValueLines() {
    Line slideDelay;
    slideDelay.label = "Slide delay";
    slideDelay.help = "das_ms: how long Left or Right is held before the piece slides";
    slideDelay.value = [](const Settings& s) { return milliseconds(s.dasMs); };
    slideDelay.step = [](Settings& s, int sign) { s.dasMs = timingStepped(s.dasMs, sign); };
    slideDelay.gapAbove = true;
    lines.push_back(std::move(slideDelay));

    Line slideRepeat;
    slideRepeat.label = "Slide repeat";
    slideRepeat.help = "arr_ms: the time between the cells of a slide (0: to the wall at once)";
    slideRepeat.value = [](const Settings& s) { return milliseconds(s.arrMs); };
    slideRepeat.step = [](Settings& s, int sign) { s.arrMs = timingStepped(s.arrMs, sign); };
    lines.push_back(std::move(slideRepeat));

    Line sound;
    sound.label = "Sound volume";
    sound.help = "The pieces' sounds, 0 to 100; one plays at the new volume";
    sound.value = [](const Settings& s) { return volumeBar(s.soundVolume); };
    sound.step = [](Settings& s, int sign) { s.soundVolume = volumeStepped(s.soundVolume, sign); };
    // Runs after the change has been reported to the listener, so the sample is not played ahead
    // of the new volume.
    sound.afterChange = [] {
        if (lx::Sound* sample = lx::ResourceManager::getInstance().getSound(SAMPLE_SOUND)) {
            sample->play();
        }
    };
    lines.push_back(std::move(sound));

    Line music;
    music.label = "Music volume";
    music.help = "The music of the menu and of the game, 0 to 100";
    music.value = [](const Settings& s) { return volumeBar(s.musicVolume); };
    music.step = [](Settings& s, int sign) { s.musicVolume = volumeStepped(s.musicVolume, sign); };
    lines.push_back(std::move(music));

    // On/off rows differ only in their texts and in the field they flip, given as a pointer to a
    // member of Settings.
    lines.push_back(switchLine("Muted", "All sound and music off, now and at every start", &Settings::muted));
    lines.push_back(switchLine(
        "Ghost", "The ghost piece shown when a game starts (its key turns it on or off)", &Settings::ghost));

    Line palette;
    palette.label = "Palette";
    palette.help = "classic, bright (every piece and ghost easy to see) or shapes (own characters too)";
    palette.value = [](const Settings& s) { return paletteName(s.palette); };
    palette.step = [](Settings& s, int sign) { s.palette = paletteStepped(s.palette, sign); };
    // The one row with a sample beside it, drawn from the current settings, so it follows each
    // step of the palette.
    palette.drawBeside = drawPaletteSample;
    lines.push_back(std::move(palette));

    lines.push_back(switchLine("Effects", "Cleared rows burst and new levels are named beside the well",
                               &Settings::effects));
}

OptionsScreen::Line OptionsScreen::switchLine(const char* label, const char* help, bool Settings::*field) {
    Line line;
    line.label = label;
    line.help = help;
    line.value = [field](const Settings& s) { return onOff(s.*field); };
    // The direction is ignored: with two states, Left and Right both lead to the other one.
    line.step = [field](Settings& s, int) { s.*field = !(s.*field); };
    // Enter flips it too.
    line.enter = [this, field] {
        // A flip always changes the value, so this reports it without the comparison that
        // choosing() makes for a step.
        settings.*field = !(settings.*field);
        changed();
    };
    return line;
}

void OptionsScreen::addDefaultsLine() {
    Line defaults;
    defaults.label = "Defaults";
    defaults.help = "Every option back to how a fresh install has it";
    // An empty value and no step function: the arrows do nothing here, and Enter asks before
    // anything is lost.
    defaults.value = [](const Settings&) { return std::string(); };
    defaults.enter = [this] {
        mode = Mode::CONFIRMING_DEFAULTS;
        message = CONFIRM_DEFAULTS;
    };
    defaults.gapAbove = true;
    lines.push_back(std::move(defaults));
}

// ---- Keys -------------------------------------------------------------------

int OptionsScreen::eventHandler(const lx::Event* event) {
    const auto* key = event->as<lx::EventKeyboard>();
    if (key == nullptr) {
        return 0;
    }
    // Only presses act, but other key events are answered as handled too.
    if (key->getKeyboardAction() == lx::KEY_PRESSED) {
        keyPressed(key->getKey());
    }
    return 1;
}

void OptionsScreen::keyPressed(lx::Key key) {
    switch (mode) {
        case Mode::CHOOSING: choosing(key); break;
        case Mode::BINDING: binding(key); break;
        case Mode::CONFIRMING_DEFAULTS: confirmingDefaults(key); break;
        // The screen is still in the world until its deletion takes effect, and may hear more keys
        // in that time; they must not change or leave anything again.
        case Mode::LEFT: break;
    }
}

void OptionsScreen::choosing(lx::Key key) {
    // Cleared before the key is acted on, so an old answer goes with the next key while a message
    // set by Enter below stays.
    message.clear();
    const int count = static_cast<int>(lines.size());
    const Line& line = lines[static_cast<std::size_t>(chosen)];
    switch (key) {
        // Adding the count before taking one away keeps the index from going negative: Up on row 0
        // gives count - 1, the last row.
        case lx::UP_ARROW: chosen = (chosen + count - 1) % count; break;
        case lx::DOWN_ARROW: chosen = (chosen + 1) % count; break;
        case lx::LEFT_ARROW:
        case lx::RIGHT_ARROW:
            if (line.step) {
                // The step is tried on a copy first, and the shown values are compared to learn
                // whether it did anything. A step without effect then reaches neither the listener
                // nor the sample sound.
                Settings stepped = settings;
                line.step(stepped, key == lx::LEFT_ARROW ? -1 : 1);
                // At either end of its range a value stays put, and nothing is heard.
                if (line.value(stepped) != line.value(settings)) {
                    settings = stepped;
                    changed();
                    if (line.afterChange) {
                        line.afterChange();
                    }
                }
            }
            break;
        case lx::ENTER:
            if (line.enter) {
                line.enter();
            }
            break;
        case lx::ESCAPE:
            // The mode is set before the listener is called, so the screen is already closed to
            // keys when the menu schedules its deletion.
            mode = Mode::LEFT;
            finished = true;
            onLeave(settings);
            break;
        default: break;
    }
}

// A refused key leaves the mode as it is, so the screen goes on waiting for another; Escape or an
// accepted key returns to the list.
void OptionsScreen::binding(lx::Key key) {
    const std::string action = actionLabel(bindingAction);
    if (key == lx::ESCAPE) {
        mode = Mode::CHOOSING;
        message = action + " keeps " + keyLabel(settings.bindings.keyOf(bindingAction));
        return;
    }
    if (key == lx::NO_KEY) {
        message = "That key cannot be bound: choose another key for " + action;
        return;
    }
    // A non-null answer names what the key is reserved for, and serves as both the test and the
    // text of the refusal.
    if (const char* owner = Bindings::reservedFor(key)) {
        message = keyLabel(key) + " belongs to the " + owner + ": choose another key for " + action;
        return;
    }
    mode = Mode::CHOOSING;
    bind(bindingAction, key);
}

void OptionsScreen::bind(Action action, lx::Key key) {
    // Read before the new key is set, because the swap below still needs it.
    const lx::Key old = settings.bindings.keyOf(action);
    if (key == old) {
        message = std::string(actionLabel(action)) + " keeps " + keyLabel(key);
        return;
    }
    // The owner has to be found before bind() changes the table. It cannot be the action itself,
    // whose own key has returned above. With A on one action and D on another, giving D to the
    // first leaves A to the second.
    std::optional<Action> previousOwner;
    for (int index = 0; index < ACTION_COUNT; ++index) {
        if (settings.bindings.keyOf(static_cast<Action>(index)) == key) {
            previousOwner = static_cast<Action>(index);
        }
    }
    settings.bindings.bind(action, key);
    message = std::string(actionLabel(action)) + " now " + keyLabel(key);
    // The key's old action takes this one's old key: no action is left without one.
    if (previousOwner) {
        settings.bindings.bind(*previousOwner, old);
        message.append("; ").append(actionLabel(*previousOwner)).append(" now ").append(keyLabel(old));
    }
    changed();
}

// Keys other than Enter and Escape are passed over, and the question stays up until one of the two
// answers it.
void OptionsScreen::confirmingDefaults(lx::Key key) {
    if (key == lx::ENTER) {
        // The key bindings are part of Settings, so they go back to their defaults along with the
        // values.
        settings = Settings{};
        mode = Mode::CHOOSING;
        message = "Every option is back to its default";
        changed();
    } else if (key == lx::ESCAPE) {
        mode = Mode::CHOOSING;
        message = "Nothing was reset";
    }
}

// Passes on the whole settings, not the one field, so the listener need not know which row was
// edited.
void OptionsScreen::changed() { onChange(settings); }

void OptionsScreen::showMessage(std::string text) { message = std::move(text); }

// ---- Drawing ----------------------------------------------------------------

int OptionsScreen::rowOf(int line) const {
    // Adds up the heights of the rows from the top down to this one, where a gap counts as a blank
    // row above. Row 0 without a gap stands at 3 + 1 - 1 = 3; a gap at or above a row moves it one
    // further down.
    int row = FIRST_LINE_ROW;
    for (int i = 0; i <= line; ++i) {
        row += lines[static_cast<std::size_t>(i)].gapAbove ? 2 : 1;
    }
    return row - 1;
}

int OptionsScreen::lastRow() const { return rowOf(static_cast<int>(lines.size()) - 1); }

int OptionsScreen::draw() {
    drawBox();
    for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
        drawLine(line);
    }
    const float centre = static_cast<float>(BOX_LEFT) + static_cast<float>(BOX_WIDTH) * 0.5f;
    // This is the row of the box's lower border, so the help and the message below move along when
    // options are added.
    const auto under = static_cast<float>(lastRow() + 1);
    // Hidden while a key or an answer is awaited, so that the question in the message is the only
    // text under the box.
    if (mode == Mode::CHOOSING) {
        drawText(lx::Vector(centre, under + 2), lines[static_cast<std::size_t>(chosen)].help,
                 lx::ALIGN_CENTER, lx::GRAY);
    }
    drawText(lx::Vector(centre, under + 4), message, lx::ALIGN_CENTER, lx::YELLOW);
    const auto rows = static_cast<float>(lx::DisplayManager::getInstance().getVerticalChars());
    drawText(lx::Vector(centre, rows - 2), SCREEN_KEYS, lx::ALIGN_CENTER, lx::GRAY);
    return 0;
}

void OptionsScreen::drawBox() const {
    const auto inside = static_cast<std::size_t>(BOX_WIDTH - 2);
    const auto left = static_cast<float>(BOX_LEFT);
    const auto right = static_cast<float>(BOX_LEFT + BOX_WIDTH - 1);
    const std::string edge(inside, '_');
    std::string header = edge;
    // The title replaces as many underscores as it has characters, which keeps the width: (66 - 7)
    // / 2 = 29 stay on its left and 30 on its right.
    header.replace((inside - std::string(TITLE).size()) / 2, std::string(TITLE).size(), TITLE);
    const int bottom = lastRow() + 1;
    drawText(lx::Vector(left, 0), " " + edge + " ", lx::ALIGN_LEFT, lx::WHITE);
    drawText(lx::Vector(left, 1), "|" + header + "|", lx::ALIGN_LEFT, lx::WHITE);
    for (int row = 2; row < bottom; ++row) {
        drawText(lx::Vector(left, static_cast<float>(row)), "|", lx::ALIGN_LEFT, lx::WHITE);
        drawText(lx::Vector(right, static_cast<float>(row)), "|", lx::ALIGN_LEFT, lx::WHITE);
    }
    drawText(lx::Vector(left, static_cast<float>(bottom)), "|" + edge + "|", lx::ALIGN_LEFT, lx::WHITE);
}

void OptionsScreen::drawLine(int index) const {
    const Line& line = lines[static_cast<std::size_t>(index)];
    const auto row = static_cast<float>(rowOf(index));
    const bool isChosen = index == chosen;
    const lx::Color color = isChosen ? lx::YELLOW : lx::GRAY;
    if (isChosen) {
        drawText(lx::Vector(MARKER_COLUMN, row), ">", lx::ALIGN_LEFT, color);
    }
    drawText(lx::Vector(LABEL_COLUMN, row), line.label, lx::ALIGN_LEFT, color);
    // The row's index can stand for the action because the key rows come first, in the order of
    // Action. The dots show where the next key will go.
    const bool waitingHere = mode == Mode::BINDING && index == static_cast<int>(bindingAction);
    const std::string value = waitingHere ? "..." : line.value(settings);
    const lx::Color valueColor = isChosen ? lx::YELLOW : lx::WHITE;
    drawText(lx::Vector(VALUE_COLUMN, row), value, lx::ALIGN_LEFT, valueColor);
    // The arrows mark a row that Left and Right can change. The right one is placed by the value's
    // length, so it moves as the value grows or shrinks.
    if (isChosen && line.step) {
        drawText(lx::Vector(VALUE_COLUMN - 2, row), "<", lx::ALIGN_LEFT, valueColor);
        drawText(lx::Vector(VALUE_COLUMN + static_cast<float>(value.size()) + 1, row), ">", lx::ALIGN_LEFT,
                 valueColor);
    }
    if (line.drawBeside) {
        line.drawBeside(settings, lx::Vector(BESIDE_COLUMN, row));
    }
}
