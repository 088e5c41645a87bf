#include "files/SettingsWriter.h"

#include "files/PlayerFiles.h"

#include <lumivex/input/KeyNames.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* LOCK_NAME = "settings.lock";

// What kind of value a setting's line holds. "ghost" names both a key and a
// switch: its line belongs to the switch when the value is on or off.
enum class Kind { KEY, NUMBER, SWITCH };

// One setting as the file writes it.
struct Entry {
    std::string name;
    Kind kind;
    // The value's text, "" when the setting has none the file can say.
    std::function<std::string(const Settings&)> format;
};

std::string onOff(bool on) { return on ? "on" : "off"; }

// Every setting the game writes; a new setting is one entry here.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> all;
        for (int index = 0; index < ACTION_COUNT; ++index) {
            const auto action = static_cast<Action>(index);
            all.push_back({std::string(settingNameOf(action)), Kind::KEY, [action](const Settings& s) {
                               return std::string(lx::keyName(s.bindings.keyOf(action)));
                           }});
        }
        all.push_back({"das_ms", Kind::NUMBER, [](const Settings& s) { return std::to_string(s.dasMs); }});
        all.push_back({"arr_ms", Kind::NUMBER, [](const Settings& s) { return std::to_string(s.arrMs); }});
        all.push_back(
            {"sound_volume", Kind::NUMBER, [](const Settings& s) { return std::to_string(s.soundVolume); }});
        all.push_back(
            {"music_volume", Kind::NUMBER, [](const Settings& s) { return std::to_string(s.musicVolume); }});
        all.push_back({"muted", Kind::SWITCH, [](const Settings& s) { return onOff(s.muted); }});
        all.push_back({"ghost", Kind::SWITCH, [](const Settings& s) { return onOff(s.ghost); }});
        return all;
    }();
    return table;
}

bool differs(const Entry& entry, const Settings& one, const Settings& other) {
    return entry.format(one) != entry.format(other);
}

bool anyKeyDiffers(const Settings& one, const Settings& other) {
    return std::any_of(entries().begin(), entries().end(), [&](const Entry& entry) {
        return entry.kind == Kind::KEY && differs(entry, one, other);
    });
}

bool anythingDiffers(const Settings& one, const Settings& other) {
    return std::any_of(entries().begin(), entries().end(),
                       [&](const Entry& entry) { return differs(entry, one, other); });
}

// The settings to write into a file that gives `inFile`.
std::vector<const Entry*> entriesToWrite(const Settings& before, const Settings& after,
                                         const Settings& inFile) {
    const bool keysChanged = anyKeyDiffers(before, after);
    std::vector<const Entry*> chosen;
    for (const Entry& entry : entries()) {
        const bool changed = differs(entry, before, after) || (entry.kind == Kind::KEY && keysChanged);
        if (changed && !entry.format(after).empty() && differs(entry, inFile, after)) {
            chosen.push_back(&entry);
        }
    }
    return chosen;
}

bool owns(const Entry& entry, const SettingsLine& line, std::string_view text) {
    const std::string_view value = text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    return line.name == entry.name && (entry.kind == Kind::SWITCH) == (value == "on" || value == "off");
}

// The line that gives the entry's value, as the reader took it: the last one used.
const SettingsLine* lineInForce(const Entry& entry, const SettingsReading& reading, std::string_view text) {
    const SettingsLine* found = nullptr;
    for (const SettingsLine& line : reading.lines) {
        if (line.used && owns(entry, line, text)) {
            found = &line;
        }
    }
    return found;
}

// The file's own line end, so that appended lines match it.
std::string_view lineEndOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

std::string withAppended(std::string text, const std::vector<const Entry*>& appended, const Settings& after) {
    if (appended.empty()) {
        return text;
    }
    const std::string lineEnd(lineEndOf(text));
    if (!text.empty() && text.back() != '\n') {
        text += lineEnd;
    }
    text.append(ADDED_BY_GAME).append(lineEnd);
    for (const Entry* entry : appended) {
        text.append(entry->name).append(" = ").append(entry->format(after)).append(lineEnd);
    }
    return text;
}

// Each value in its line in force; the rest appended.
std::string writtenInPlace(std::string_view text, const SettingsReading& reading,
                           const std::vector<const Entry*>& chosen, const Settings& after) {
    struct Replacement {
        const SettingsLine* line;
        std::string value;
    };
    std::vector<Replacement> replacements;
    std::vector<const Entry*> appended;
    for (const Entry* entry : chosen) {
        if (const SettingsLine* line = lineInForce(*entry, reading, text)) {
            replacements.push_back({line, entry->format(after)});
        } else {
            appended.push_back(entry);
        }
    }
    // From the end backwards, so that earlier offsets stay true.
    std::sort(replacements.begin(), replacements.end(), [](const Replacement& a, const Replacement& b) {
        return a.line->valueBegin > b.line->valueBegin;
    });
    std::string bytes(text);
    for (const Replacement& r : replacements) {
        bytes.replace(r.line->valueBegin, r.line->valueEnd - r.line->valueBegin, r.value);
    }
    return withAppended(std::move(bytes), appended, after);
}

// True when `bytes` reads as `after` for every setting written and as the
// old file for every other.
bool readsBackAs(std::string_view bytes, const std::vector<const Entry*>& chosen, const Settings& after,
                 const Settings& inFile) {
    const Settings read = readSettings(bytes).settings;
    return std::all_of(entries().begin(), entries().end(), [&](const Entry& entry) {
        const bool written = std::find(chosen.begin(), chosen.end(), &entry) != chosen.end();
        return !differs(entry, read, written ? after : inFile);
    });
}

// Text the reader can take: UTF-8 without NUL bytes.
bool isText(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        if (first < 0x80) {
            if (first == 0) {
                return false;
            }
            ++at;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        if ((first & 0xE0) == 0xC0) {
            length = 2;
            lowest = 0x80;
        } else if ((first & 0xF0) == 0xE0) {
            length = 3;
            lowest = 0x800;
        } else if ((first & 0xF8) == 0xF0) {
            length = 4;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (at + length > bytes.size()) {
            return false;
        }
        std::uint32_t point = first & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3FU);
        }
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

SettingsSave refused(std::string reason) { return {SettingsSave::Outcome::REFUSED, std::move(reason)}; }

// The file that a save replaces: the target of a symbolic link, else `path`.
// "" and the reason in `problem` for a link that leads nowhere.
std::string fileToReplace(const std::string& path, std::string& problem) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr) {
        problem = "cannot follow the link '" + path + "': " + std::strerror(errno);
        return {};
    }
    std::string resolved(target);
    std::free(target);
    return resolved;
}

// Another copy of the game saving holds the lock for a few milliseconds:
// wait for it a moment (at most a second, and only as the player leaves the
// options screen), then give up with the lock's reason.
std::unique_ptr<PlayerFiles::FileLock> takeLock(const std::string& lockPath) {
    constexpr int TRIES = 100;
    for (int attempt = 1;; ++attempt) {
        auto lock = std::make_unique<PlayerFiles::FileLock>(lockPath);
        if (lock->held() || !lock->busy() || attempt == TRIES) {
            return lock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

SettingsRewrite rewriteSettings(const std::optional<std::string_view>& original, const Settings& before,
                                const Settings& after) {
    const std::string_view text = original.value_or(std::string_view());
    const SettingsReading reading = readSettings(text);
    const std::vector<const Entry*> chosen = entriesToWrite(before, after, reading.settings);
    if (chosen.empty()) {
        return {std::string(text), {}};
    }
    // In place keeps the file's order; appending everything is the way out
    // when an overridden line would take a key back from its new owner.
    for (std::string bytes :
         {writtenInPlace(text, reading, chosen, after), withAppended(std::string(text), chosen, after)}) {
        if (readsBackAs(bytes, chosen, after, reading.settings)) {
            return {std::move(bytes), {}};
        }
    }
    return {
        std::string(text),
        "the key lines of the settings file cannot take the new keys without a clash; change them by hand"};
}

SettingsSave saveSettings(const std::string& path, const Settings& before, const Settings& after) {
    if (!anythingDiffers(before, after)) {
        return {};
    }
    if (path.empty()) {
        return refused(
            "no folder for the settings file (neither XDG_CONFIG_HOME nor HOME is an absolute path)");
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (std::string why = PlayerFiles::makeFolder(folder); !why.empty()) {
        return refused(std::move(why));
    }
    // Read, merge and write under one lock: a save by another copy of the
    // game lands wholly before or wholly after this one.
    const std::unique_ptr<PlayerFiles::FileLock> lock = takeLock(folder + "/" + LOCK_NAME);
    if (!lock->held()) {
        return refused(lock->problem());
    }
    std::string problem;
    const std::string file = fileToReplace(path, problem);
    if (file.empty()) {
        return refused(problem);
    }
    PlayerFiles::removeLeftovers(file);
    const PlayerFiles::ReadResult read = PlayerFiles::readBounded(file, SETTINGS_MAX_BYTES);
    using Status = PlayerFiles::ReadResult::Status;
    if (read.status == Status::READ && !isText(read.bytes)) {
        return refused("'" + file + "' is not text");
    }
    if (read.status == Status::TOO_LARGE) {
        return refused("'" + file + "' is " + read.problem);
    }
    if (read.status == Status::FAILED) {
        return refused(read.problem);
    }
    std::optional<std::string_view> original;
    if (read.status == Status::READ) {
        original = read.bytes;
    }
    const SettingsRewrite rewrite = rewriteSettings(original, before, after);
    if (!rewrite.problem.empty()) {
        return refused(rewrite.problem);
    }
    if (rewrite.bytes == read.bytes) {
        return {};
    }
    if (rewrite.bytes.size() > SETTINGS_MAX_BYTES) {
        return refused("'" + file + "' would grow beyond " + std::to_string(SETTINGS_MAX_BYTES) + " bytes");
    }
    if (std::string why = PlayerFiles::writeWhole(file, rewrite.bytes); !why.empty()) {
        return refused(std::move(why));
    }
    return {SettingsSave::Outcome::SAVED, {}};
}
