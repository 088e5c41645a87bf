#pragma once

#include "files/Settings.h"

#include <lumivex/input/Key.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/Vector.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The options screen: every setting of "settings.conf" on one list, changed
// with the arrow keys and Enter. Up and Down choose a line, Left and Right
// change its value, Enter acts on it (waits for a key to bind, flips a
// switch, asks before putting everything back to the defaults) and Escape
// leaves. It reads and writes no file and no global: its owner hands it the
// settings in force and hears of every change at once, to put it in force
// (a volume heard, a key working), and of the leave, to save.
class OptionsScreen : public lx::Object {
public:
    using SettingsListener = std::function<void(const Settings&)>;

    // `onChange` hears the new settings after every change, before the screen
    // plays the sound that lets a new sound volume be heard; `onLeave` hears
    // the settings once, on Escape, after which the screen takes no key and
    // waits for its owner to remove it.
    OptionsScreen(const Settings& inForce, SettingsListener onChange, SettingsListener onLeave);

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // One line under the list until the next key, as the owner's answer
    // (a save that failed) or the screen's own (what a rebinding moved).
    void showMessage(std::string text);

    const Settings& getSettings() const { return settings; }
    const std::string& getMessage() const { return message; }
    int getChosenLine() const { return chosen; }
    int getLineCount() const { return static_cast<int>(lines.size()); }
    bool hasLeft() const { return finished; }

    // The sound played at the new sound volume.
    static constexpr const char* SAMPLE_SOUND = "rotate_1";

protected:
    ~OptionsScreen() override;

private:
    // One line of the list: what it says, and what the keys do on it.
    struct Line {
        std::string label;
        // What the line is for, shown under the list while it is chosen.
        std::string help;
        std::function<std::string(const Settings&)> value;
        // Left (-1) and Right (+1); null when they do nothing here.
        std::function<void(Settings&, int sign)> step;
        // Enter; null when it does nothing here.
        std::function<void()> enter;
        // Drawn after the value (a preview of what the setting looks like).
        std::function<void(const Settings&, lx::Vector at)> drawBeside;
        // After the owner has heard the change (a sound at the new volume).
        std::function<void()> afterChange;
        // A blank row above the line, between groups.
        bool gapAbove = false;
    };
    enum class Mode { CHOOSING, BINDING, CONFIRMING_DEFAULTS, LEFT };

    void buildLines();
    void addKeyLines();
    void addValueLines();
    void addDefaultsLine();
    Line switchLine(const char* label, const char* help, bool Settings::*field);

    void keyPressed(lx::Key key);
    void choosing(lx::Key key);
    void binding(lx::Key key);
    void confirmingDefaults(lx::Key key);
    // Tells the owner of the settings now shown.
    void changed();
    void bind(Action action, lx::Key key);

    int rowOf(int line) const;
    int lastRow() const;
    void drawBox() const;
    void drawLine(int line) const;

    Settings settings;
    SettingsListener onChange;
    SettingsListener onLeave;
    std::vector<Line> lines;
    int chosen = 0;
    Mode mode = Mode::CHOOSING;
    // The action waiting for its key while binding.
    Action bindingAction = Action::MOVE_LEFT;
    std::string message;
    bool finished = false;
};
