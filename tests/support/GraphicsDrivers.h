#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string>

namespace lx::test {

// Mesa unloads its rendering driver when the last X connection to the display
// closes; memory the driver still points to from its own data then looks
// leaked to LeakSanitizer, with a stack it can no longer name. Marking every
// loaded driver as never to be unloaded keeps that memory reachable.
inline void keepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void*) {
            const std::string path = module->dlpi_name != nullptr ? module->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos) {
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace lx::test
