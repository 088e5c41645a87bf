#include "display/GraphicsDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string_view>

namespace lx::detail {

void keepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void*) {
            const std::string_view path = module->dlpi_name != nullptr ? module->dlpi_name : "";
            if (path.find("/dri/") != std::string_view::npos) {
                // Takes a reference that is never given back: the driver
                // stays until exit, when nothing can be left to free.
                dlopen(module->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace lx::detail
