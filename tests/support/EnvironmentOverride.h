#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace lx {

// Sets an environment variable (a null value takes it out) for as long as it
// lives, for this process and any child it starts; restores what it found.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(variable)) {
            saved = old;
        }
        if (value != nullptr) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }
    ~EnvironmentOverride() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

} // namespace lx
