/*
 * Picks a user's state, data or config folder from the environment: an absolute XDG variable wins,
 * then a default under HOME, else the result is an empty string.
 */
#include <lumivex/core/XdgFolders.h>

#include <cstdlib>

namespace lx {
namespace {

bool isAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

// "/data/" as "/data", so that a name joined with '/' has no doubled slash.
std::string withoutTrailingSlash(std::string folder) {
    // Stops at one character, so "/" stays the root instead of becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

const char* folderUnderHome(XdgFolder kind) {
    switch (kind) {
        case XdgFolder::STATE: return "/.local/state";
        case XdgFolder::DATA: return "/.local/share";
        case XdgFolder::CONFIG: return "/.config";
    }
    return "";
}

} // namespace

const char* xdgVariable(XdgFolder kind) {
    switch (kind) {
        case XdgFolder::STATE: return "XDG_STATE_HOME";
        case XdgFolder::DATA: return "XDG_DATA_HOME";
        case XdgFolder::CONFIG: return "XDG_CONFIG_HOME";
    }
    return "";
}

std::string xdgFolder(XdgFolder kind) {
    return xdgFolder(kind, std::getenv(xdgVariable(kind)), std::getenv("HOME"));
}

std::string xdgFolder(XdgFolder kind, const char* xdgValue, const char* home) {
    // An unset, empty or relative value counts as absent and falls through to HOME.
    if (isAbsolute(xdgValue)) {
        return withoutTrailingSlash(xdgValue);
    }
    if (isAbsolute(home)) {
        const std::string base = withoutTrailingSlash(home);
        // A root home adds nothing, so STATE gives "/.local/state", not "//.local/state".
        return (base == "/" ? std::string() : base) + folderUnderHome(kind);
    }
    return {};
}

} // namespace lx
