#pragma once

// Writing "settings.conf" from the game without losing a line the player
// wrote. The game only writes what changed on screen: every comment, blank
// line, unknown name and line the reader refused stays byte for byte where
// it was; a changed value replaces the value of the line in force (the last
// line for that name that the reader used), keeping the line's spacing and
// comment; a value the file does not have is appended after a line
// "# Added by Tumbra's options screen". A hand edit is therefore kept unless
// the same setting is changed on screen afterwards.

#include "files/Settings.h"

#include <optional>
#include <string>
#include <string_view>

// The comment line above the values the game appends to the file.
inline constexpr std::string_view ADDED_BY_GAME = "# Added by Tumbra's options screen";

// The file's bytes after a rewrite, or why the file cannot take the changes.
struct SettingsRewrite {
    std::string bytes;
    // "" when `bytes` holds the changes.
    std::string problem;
};

// Pure: the file `original` (nullopt when there is none) with every setting
// that differs between `before` (as last read or saved) and `after` written
// as `after` has it. Keys are written as one set: when any key changed, every
// action whose key in the file differs from `after` is written, so that no
// key ends on two actions. A setting the file already gives as `after` does
// (by a line, or by the default when it has none) is left alone, and an
// action without a key is never written. The answer always reads back as
// `after` for what was written; when the file's lines leave no way to do so
// (a key taken again by an earlier, overridden line), `problem` says so and
// `bytes` is the original.
SettingsRewrite rewriteSettings(const std::optional<std::string_view>& original, const Settings& before,
                                const Settings& after);

// What saveSettings did.
struct SettingsSave {
    enum class Outcome { SAVED, NOTHING_TO_SAVE, REFUSED };
    Outcome outcome = Outcome::NOTHING_TO_SAVE;
    // For REFUSED, one line a screen can show ("cannot read ... (is not a
    // regular file)"); the caller keeps the changes for the run.
    std::string reason;
};

// Writes the changes between `before` and `after` into the settings file at
// `path` (see settingsFilePath): under the folder's lock "settings.lock",
// reads the file as it is now, rewrites it as rewriteSettings does and
// replaces it whole (temporary file, flush, rename, flush of the folder), so
// that a crash leaves the old file or the new one and, of two programs saving
// at once, the later save is merged into the earlier one's file. Makes the
// folder when missing. Writes nothing when nothing changed, and never writes
// a file it cannot read (not a regular file, larger than SETTINGS_MAX_BYTES,
// not UTF-8 text) or a folder it cannot write in: those answer REFUSED with
// the reason. A symbolic link is followed and its target replaced. After
// SAVED, the caller's `before` for the next save is `after`.
SettingsSave saveSettings(const std::string& path, const Settings& before, const Settings& after);
