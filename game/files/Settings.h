#pragma once

#include "rules/Bindings.h"
#include "rules/Palette.h"
#include "rules/PlaySettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Far more than every setting with a comment each; a larger file is not read.
inline constexpr std::size_t SETTINGS_MAX_BYTES = 64 * 1024;

// What a player may set in "settings.conf": the keys, the auto-shift
// timings, the volumes, whether the run starts muted and games start with the
// ghost shown, whether cleared rows and new levels are shown off, and the
// pieces' palette.
struct Settings {
    Bindings bindings;
    int dasMs = PlaySettings{}.dasMs;
    int arrMs = PlaySettings{}.arrMs;
    int soundVolume = 100;
    int musicVolume = 100;
    bool muted = false;
    bool ghost = PlaySettings{}.ghost;
    bool effects = PlaySettings{}.effects;
    Palette palette = Palette::CLASSIC;

    // What of these a game is played with.
    PlaySettings forPlay() const;
};

// One `name = value` line of a settings file, as the reader split it.
struct SettingsLine {
    int number = 0; // from 1
    std::string name;
    // Where the value's bytes lie in the whole text (spaces and comment out).
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    // False when the reader ignored the line.
    bool used = false;
};

// Settings read from a file, and one message for every line that could not
// be used ("tumbra: settings.conf line N: ...").
struct SettingsReading {
    Settings settings;
    std::vector<std::string> messages;
    // Every line that had an '=', in order; comments and blank lines are not here.
    std::vector<SettingsLine> lines;
};

// The name of an action's line in the file ("left", "rotate_cw", ...).
std::string_view settingNameOf(Action action);

// Reads `name = value` lines; `#` starts a comment and blank lines are
// skipped. A line that cannot be used is reported and ignored; the rest apply.
SettingsReading readSettings(std::string_view text);

// Reads the file at `path`. No file gives the defaults quietly; a file that
// cannot be read gives the defaults and one message.
SettingsReading readSettingsFile(const std::string& path);

// $XDG_CONFIG_HOME/tumbra/settings.conf, else ~/.config/tumbra/settings.conf;
// "" when neither variable names an absolute folder.
std::string settingsFilePath(const char* xdgConfigHome, const char* home);
