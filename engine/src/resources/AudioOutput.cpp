#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace lx::detail {
namespace {

// OpenAL is loaded with SFML's audio module, and ALSA by OpenAL when it looks
// for a device; their functions are looked up at run time so that the engine
// needs neither's headers nor links either itself.
template <typename Function>
Function lookUp(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// The thread that looks for the device; the log is written from it alone.
std::thread::id probingThread;

// ALSA's messages, written at the tracing level: on a machine without a sound
// card it complains of every card it cannot find. What it says later from the
// audio library's own threads is dropped. The format is ALSA's own, handed
// over as a printf format, never text read from a file.
__attribute__((format(printf, 5, 6))) void logAlsaMessage(const char* file, int line, const char* function,
                                                          int error, const char* format, ...) {
    if (std::this_thread::get_id() != probingThread) {
        return;
    }
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    LogManager::getInstance().writeLog(3, "AudioOutput: ALSA %s:%d %s(): %s (error %d)",
                                       file != nullptr ? file : "?", line,
                                       function != nullptr ? function : "?", message, error);
}

// Loaded for good: OpenAL loads the same library later and must find the
// handler still in place.
void routeAlsaMessagesToLog() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (const auto setHandler = lookUp<SetErrorHandler>(alsa, "snd_lib_error_set_handler")) {
        probingThread = std::this_thread::get_id();
        setHandler(&logAlsaMessage);
    }
}

void quietOpenAlLog() {
    // Read by OpenAL Soft when it first opens a device; a user's own level wins.
    constexpr int KEEP_EXISTING = 0;
    setenv("ALSOFT_LOGLEVEL", "0", KEEP_EXISTING);
}

bool openDefaultDevice() {
    using OpenDevice = void* (*)(const char*);
    using CloseDevice = char (*)(void*);
    const auto openDevice = lookUp<OpenDevice>(RTLD_DEFAULT, "alcOpenDevice");
    const auto closeDevice = lookUp<CloseDevice>(RTLD_DEFAULT, "alcCloseDevice");
    if (openDevice == nullptr || closeDevice == nullptr) {
        // Nothing to go by, so leave the decision to the library.
        return true;
    }
    quietOpenAlLog();
    routeAlsaMessagesToLog();
    void* device = openDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    closeDevice(device);
    return true;
}

// The device of the audio library's current context, which SFML makes when
// the first sound or music is made.
void* currentDevice() {
    using GetCurrentContext = void* (*)();
    using GetContextsDevice = void* (*)(void*);
    const auto currentContext = lookUp<GetCurrentContext>(RTLD_DEFAULT, "alcGetCurrentContext");
    const auto contextsDevice = lookUp<GetContextsDevice>(RTLD_DEFAULT, "alcGetContextsDevice");
    if (currentContext == nullptr || contextsDevice == nullptr) {
        return nullptr;
    }
    void* context = currentContext();
    return context != nullptr ? contextsDevice(context) : nullptr;
}

} // namespace

bool audioOutputAvailable() {
    static const bool available = openDefaultDevice();
    return available;
}

namespace {

bool outputHeld = false;
int quietPasses = 0;
// About a second of the 33 ms loop: short gaps between sounds keep the
// output running, so that no sound waits for it to start.
constexpr int QUIET_PASSES_BEFORE_HOLDING = 30;

} // namespace

void settleAudioOutput() {
    if (outputHeld || !audioOutputAvailable()) {
        return;
    }
    if (ResourceManager::getInstance().isAnythingPlaying()) {
        quietPasses = 0;
    } else if (++quietPasses >= QUIET_PASSES_BEFORE_HOLDING) {
        holdAudioOutput(true);
    }
}

void holdAudioOutput(bool hold) {
    quietPasses = 0;
    if (hold == outputHeld) {
        return;
    }
    void* device = currentDevice();
    if (device == nullptr) {
        return;
    }
    using IsExtensionPresent = char (*)(void*, const char*);
    using GetProcAddress = void* (*)(void*, const char*);
    using PauseOrResume = void (*)(void*);
    const auto hasExtension = lookUp<IsExtensionPresent>(RTLD_DEFAULT, "alcIsExtensionPresent");
    const auto procAddress = lookUp<GetProcAddress>(RTLD_DEFAULT, "alcGetProcAddress");
    if (hasExtension == nullptr || procAddress == nullptr ||
        hasExtension(device, "ALC_SOFT_pause_device") == 0) {
        return;
    }
    const auto pauseOrResume = reinterpret_cast<PauseOrResume>(
        procAddress(device, hold ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (pauseOrResume != nullptr) {
        pauseOrResume(device);
        outputHeld = hold;
    }
}

} // namespace lx::detail
