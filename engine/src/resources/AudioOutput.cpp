#include "resources/AudioOutput.h"

#include <dlfcn.h>

namespace lx::detail {
namespace {

// OpenAL is loaded with SFML's audio module; its device functions are looked
// up at run time so that the engine needs no OpenAL headers of its own.
bool openDefaultDevice() {
    using OpenDevice = void* (*)(const char*);
    using CloseDevice = char (*)(void*);
    const auto openDevice = reinterpret_cast<OpenDevice>(dlsym(RTLD_DEFAULT, "alcOpenDevice"));
    const auto closeDevice = reinterpret_cast<CloseDevice>(dlsym(RTLD_DEFAULT, "alcCloseDevice"));
    if (openDevice == nullptr || closeDevice == nullptr) {
        // Nothing to go by, so leave the decision to the library.
        return true;
    }
    void* device = openDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    closeDevice(device);
    return true;
}

} // namespace

bool audioOutputAvailable() {
    static const bool available = openDefaultDevice();
    return available;
}

} // namespace lx::detail
