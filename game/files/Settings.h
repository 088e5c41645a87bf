#pragma once

#include "rules/Bindings.h"
#include "rules/PlaySettings.h"

#include <string>
#include <string_view>
#include <vector>

// What a player may set in "settings.conf": the keys, the auto-shift
// timings, the volumes, and whether the run starts muted and games start
// with the ghost shown.
struct Settings {
    Bindings bindings;
    int dasMs = PlaySettings{}.dasMs;
    int arrMs = PlaySettings{}.arrMs;
    int soundVolume = 100;
    int musicVolume = 100;
    bool muted = false;
    bool ghost = PlaySettings{}.ghost;

    // What of these a game is played with.
    PlaySettings forPlay() const;
};

// Settings read from a file, and one message for every line that could not
// be used ("tumbra: settings.conf line N: ...").
struct SettingsReading {
    Settings settings;
    std::vector<std::string> messages;
};

// Reads `name = value` lines; `#` starts a comment and blank lines are
// skipped. A line that cannot be used is reported and ignored; the rest apply.
SettingsReading readSettings(std::string_view text);

// Reads the file at `path`. No file gives the defaults quietly; a file that
// cannot be read gives the defaults and one message.
SettingsReading readSettingsFile(const std::string& path);

// $XDG_CONFIG_HOME/tumbra/settings.conf, else ~/.config/tumbra/settings.conf;
// "" when neither variable names an absolute folder.
std::string settingsFilePath(const char* xdgConfigHome, const char* home);
