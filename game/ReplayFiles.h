#pragma once

// The few file operations the replay store needs, each answering "" on
// success or why not, never throwing.

#include <string>
#include <string_view>

namespace ReplayFiles {

// "$XDG_DATA_HOME/tumbra", else "$HOME/.local/share/tumbra" (a variable that
// is empty or not an absolute path counts as unset); "" when neither is known.
std::string dataFolder();

// Makes the folder and any missing parents (mode 0700).
std::string makeFolder(const std::string& folder);

// Replaces `path` whole: a temporary file beside it is written, flushed and
// renamed over it, and the folder flushed.
std::string writeWhole(const std::string& path, std::string_view contents);

// The UTC wall time now, as "2026-12-15T22:19:42Z".
std::string utcNow();

} // namespace ReplayFiles
