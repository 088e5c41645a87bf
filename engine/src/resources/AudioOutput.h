#pragma once

#include <dlfcn.h>

namespace lx::detail {

// True when the audio library has a device to play to. Without a sound card
// SFML still builds its players but has no OpenAL context; a streamed piece
// asked to play then spins in its feeding thread, retrying without pause and
// printing an OpenAL error each time (tens of megabytes a second on standard
// error, one core busy). Sound and music ask here first and stay silent.
// OpenAL is loaded with SFML's audio module; its current context is looked up
// at run time so that the engine needs no OpenAL headers of its own. Only the
// audio units include this header.
inline bool audioOutputAvailable() {
    using CurrentContext = void* (*)();
    static const auto currentContext =
        reinterpret_cast<CurrentContext>(dlsym(RTLD_DEFAULT, "alcGetCurrentContext"));
    // Not found: nothing to go by, so leave the decision to the library.
    return currentContext == nullptr || currentContext() != nullptr;
}

} // namespace lx::detail
