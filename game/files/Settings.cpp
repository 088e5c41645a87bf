/*
 * Turns the text of settings.conf into a Settings value, starting from the defaults and changing
 * only what a good line names. readSettingsFile fetches the bytes and hands them to readSettings,
 * which cuts them into lines, strips comments and blanks, and passes each name and value to one
 * LineReader. That reader writes straight into the result and remembers which line bound which
 * action, so the order of lines matters for keys. A bad line costs only itself: it becomes a
 * message and reading goes on.
 */
#include "files/Settings.h"

#include "files/PlayerFiles.h"
#include "files/QuotedText.h"

#include <lumivex/core/XdgFolders.h>
#include <lumivex/input/KeyNames.h>

#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr const char* PREFIX = "tumbra: settings.conf";
constexpr int MAX_MS = 1000;
constexpr int MAX_VOLUME = 100;

// The settings file's name of each action, in the order of Action.
constexpr std::array<const char*, ACTION_COUNT> ACTION_NAMES{
    "left", "right", "soft_drop", "hard_drop", "rotate_cw", "rotate_ccw", "hold", "ghost", "pause", "mute",
};

const char* nameOf(Action action) { return ACTION_NAMES[static_cast<std::size_t>(action)]; }

// Names match exactly, case included. The index found is cast straight to an Action, so a name out
// of order would bind the wrong one.
std::optional<Action> actionNamed(std::string_view name) {
    for (std::size_t i = 0; i < ACTION_NAMES.size(); ++i) {
        if (name == ACTION_NAMES[i]) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

// Taking '\r' as blank lets files with "\r\n" line ends read the same. The result is still a view
// into the caller's text, even when empty, and readSettings relies on that to compute offsets.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be digits: "12ms" stops before the end and is refused, as are "+5", an empty
// text and a value too large for int. A minus sign does parse, hence the check below zero.
std::optional<int> numberIn(std::string_view text, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> switchIn(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// Concatenation by appending: GCC 12 warns falsely about `"a" + string` at -O3.
template <typename... Parts>
std::string joined(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

// Applies one line's setting, or answers what is wrong with it.
class LineReader {
public:
    explicit LineReader(Settings& into) : settings(into) {}

    // "" when the line applied.
    std::string apply(std::string_view name, std::string_view value, int line) {
        if (const std::optional<Action> action = actionNamed(name)) {
            return bind(*action, value, line);
        }
        if (name == "das_ms" || name == "arr_ms") {
            return setNumber(name == "das_ms" ? settings.dasMs : settings.arrMs, name, value, MAX_MS);
        }
        if (name == "sound_volume" || name == "music_volume") {
            return setNumber(name == "sound_volume" ? settings.soundVolume : settings.musicVolume, name,
                             value, MAX_VOLUME);
        }
        if (name == "muted") {
            return setSwitch(settings.muted, name, value);
        }
        if (name == "effects") {
            return setSwitch(settings.effects, name, value);
        }
        if (name == "palette") {
            return setPalette(value);
        }
        return joined("unknown name ", quoted(name));
    }

private:
    std::string bind(Action action, std::string_view value, int line) {
        // "ghost" names both the ghost's key and its state at the start.
        if (action == Action::GHOST) {
            // Tried before the key lookup, so "on" and "off" set the state and leave the ghost's
            // key as it was.
            if (const std::optional<bool> shown = switchIn(value)) {
                settings.ghost = *shown;
                return {};
            }
        }
        const lx::Key key = lx::keyFromName(value);
        if (key == lx::NO_KEY) {
            return joined(quoted(value), " is not a key name (", nameOf(action), ")");
        }
        if (const char* owner = Bindings::reservedFor(key)) {
            return joined(value, " belongs to the ", owner, " and cannot be bound (", nameOf(action), ")");
        }
        const std::optional<Action> owner = settings.bindings.actionOf(key);
        // A clash counts only when the key is the other action's own keyOf() binding; naming an
        // action's present key again is no clash.
        if (owner && *owner != action && settings.bindings.keyOf(*owner) == key) {
            if (boundOnLine[index(*owner)] != 0) {
                return joined(value, " is already bound to ", nameOf(*owner), " on line ",
                              std::to_string(boundOnLine[index(*owner)]), " (", nameOf(action), ")");
            }
            // A default key taken by another action leaves its old action without one.
            settings.bindings.bind(*owner, lx::NO_KEY);
        }
        settings.bindings.bind(action, key);
        // From here on the binding counts as the file's own. A later good line for the same action
        // replaces both key and line number.
        boundOnLine[index(action)] = line;
        return {};
    }

    // The field is written only after the check, so a refused value leaves the default or an
    // earlier line's value.
    static std::string setNumber(int& field, std::string_view name, std::string_view value, int highest) {
        const std::optional<int> number = numberIn(value, highest);
        if (!number) {
            return joined(name, " must be a whole number from 0 to ", std::to_string(highest), ", not ",
                          quoted(value));
        }
        field = *number;
        return {};
    }

    static std::string setSwitch(bool& field, std::string_view name, std::string_view value) {
        const std::optional<bool> on = switchIn(value);
        if (!on) {
            return joined(name, " must be on or off, not ", quoted(value));
        }
        field = *on;
        return {};
    }

    std::string setPalette(std::string_view value) {
        const std::optional<Palette> palette = paletteNamed(value);
        if (!palette) {
            return joined("palette must be classic, bright or shapes, not ", quoted(value));
        }
        settings.palette = *palette;
        return {};
    }

    static std::size_t index(Action action) { return static_cast<std::size_t>(action); }

    Settings& settings;
    // The line that last bound each action, 0 while the file has not bound it; line numbers start
    // at 1, so 0 is free for this.
    std::array<int, ACTION_COUNT> boundOnLine{};
};

} // namespace

SettingsReading readSettings(std::string_view text) {
    SettingsReading reading;
    LineReader reader(reading.settings);
    // Kept because `text` shrinks as lines are taken, while offsets count from the start of the
    // file.
    const std::string_view whole = text;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' needs its own case: npos + 1 wraps to 0, nothing would be
        // removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // The comment is cut before the line is split, so a value cannot contain '#'.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string_view::npos) {
            problem = joined("expected 'name = value', found ", quoted(line));
        } else {
            const std::string_view name = trimmed(line.substr(0, equals));
            const std::string_view value = trimmed(line.substr(equals + 1));
            problem = reader.apply(name, value, lineNumber);
            // Both pointers lie in the same text, so their difference is the value's byte offset:
            // in a file starting "das_ms = 170" the value spans 9 to 12, the end excluded.
            const auto offset = static_cast<std::size_t>(value.data() - whole.data());
            // Refused lines are listed too, marked by the last field; a line without '=' yields
            // only a message.
            reading.lines.push_back(
                SettingsLine{lineNumber, std::string(name), offset, offset + value.size(), problem.empty()});
        }
        if (!problem.empty()) {
            reading.messages.push_back(
                joined(PREFIX, " line ", std::to_string(lineNumber), ": ", problem, "; line ignored"));
        }
    }
    return reading;
}

SettingsReading readSettingsFile(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const PlayerFiles::ReadResult read = PlayerFiles::readBounded(path, SETTINGS_MAX_BYTES);
    using Status = PlayerFiles::ReadResult::Status;
    // No file is a normal start: defaults and no message, unlike a file that exists but cannot be
    // read.
    if (read.status == Status::MISSING) {
        return {};
    }
    if (read.status != Status::READ) {
        SettingsReading defaults;
        defaults.messages.push_back(
            joined(PREFIX, ": cannot read ", path, " (", read.problem, "); the defaults apply"));
        return defaults;
    }
    return readSettings(read.bytes);
}

std::string settingsFilePath(const char* xdgConfigHome, const char* home) {
    const std::string base = lx::xdgFolder(lx::XdgFolder::CONFIG, xdgConfigHome, home);
    // An empty base stays empty, which readSettingsFile takes as defaults, rather than becoming a
    // path at the filesystem root.
    return base.empty() ? std::string() : base + "/tumbra/settings.conf";
}

std::string_view settingNameOf(Action action) { return nameOf(action); }

// The values go by position, so their order must follow the members of PlaySettings; dasMs and
// arrMs are both int, and swapping them would still compile.
PlaySettings Settings::forPlay() const { return {bindings, dasMs, arrMs, ghost, effects}; }
