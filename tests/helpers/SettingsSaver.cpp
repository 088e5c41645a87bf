// Saves the settings file again and again as the options screen does, for
// tests that run two savers at once or kill one halfway:
//   lx_settings_saver <file> <das_ms|arr_ms> <count>
// Each save sets the named timing one higher than the last (from the value
// the file gives at the start, 1000 wrapping to 0); a count of 0 saves until
// the process is killed. Says "ready" on standard output once the file is
// read; ends with 1 when a save is refused.

#include "files/Settings.h"
#include "files/SettingsWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string path = argv[1];
    const std::string name = argv[2];
    const int count = std::atoi(argv[3]);
    Settings saved = readSettingsFile(path).settings;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int save = 0; count == 0 || save < count; ++save) {
        Settings next = saved;
        int& timing = name == "das_ms" ? next.dasMs : next.arrMs;
        timing = (timing + 1) % 1001;
        const SettingsSave result = saveSettings(path, saved, next);
        if (result.outcome != SettingsSave::Outcome::SAVED) {
            std::fprintf(stderr, "%s\n", result.reason.c_str());
            return 1;
        }
        saved = next;
    }
    return 0;
}
