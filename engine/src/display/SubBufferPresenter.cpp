#include "display/SubBufferPresenter.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace lx {
namespace {

constexpr unsigned int GL_SCISSOR_TEST = 0x0C11;
constexpr unsigned int GL_RENDERER = 0x1F01;
constexpr unsigned int GL_BGRA = 0x80E1;
// Each pixel one 32-bit word 0xAARRGGBB in the machine's own byte order.
constexpr unsigned int GL_UNSIGNED_INT_8_8_8_8_REV = 0x8367;
constexpr const char* EXTENSION = "GLX_MESA_copy_sub_buffer";

using GetProcAddress = void (*(*)(const unsigned char*))();
using QueryExtensions = const char* (*)(::Display*, int);

template <class F>
F lookUp(GetProcAddress getProcAddress, const char* name) {
    return reinterpret_cast<F>(getProcAddress(reinterpret_cast<const unsigned char*>(name)));
}

// The extension's whole name among the space-separated names.
bool names(const char* list, const char* extension) {
    const std::size_t length = std::strlen(extension);
    for (const char* at = list; at != nullptr && *at != '\0';) {
        const char* end = std::strchr(at, ' ');
        const std::size_t size = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (size == length && std::strncmp(at, extension, length) == 0) {
            return true;
        }
        at = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

// Mesa's renderers that draw in the processor name themselves so.
bool namesSoftwareRenderer(const unsigned char* renderer) {
    if (renderer == nullptr) {
        return false;
    }
    const std::string_view name(reinterpret_cast<const char*>(renderer));
    return name.find("llvmpipe") != std::string_view::npos ||
           name.find("softpipe") != std::string_view::npos ||
           name.find("Software Rasterizer") != std::string_view::npos;
}

} // namespace

bool SubBufferPresenter::bind() {
    copySubBuffer = nullptr;
    softwareRenderer = false;
    boundConnection = nullptr;
    boundDrawable = 0;
    auto getProcAddress = reinterpret_cast<GetProcAddress>(dlsym(RTLD_DEFAULT, "glXGetProcAddressARB"));
    if (getProcAddress == nullptr) {
        return false;
    }
    const auto currentDisplay = lookUp<CurrentDisplay>(getProcAddress, "glXGetCurrentDisplay");
    const auto currentDrawable = lookUp<CurrentDrawable>(getProcAddress, "glXGetCurrentDrawable");
    const auto queryExtensions = lookUp<QueryExtensions>(getProcAddress, "glXQueryExtensionsString");
    scissor = lookUp<Scissor>(getProcAddress, "glScissor");
    enable = lookUp<Capability>(getProcAddress, "glEnable");
    disable = lookUp<Capability>(getProcAddress, "glDisable");
    readPixels = lookUp<ReadPixels>(getProcAddress, "glReadPixels");
    const auto getString = lookUp<GetString>(getProcAddress, "glGetString");
    if (currentDisplay == nullptr || currentDrawable == nullptr || queryExtensions == nullptr ||
        scissor == nullptr || enable == nullptr || disable == nullptr || readPixels == nullptr ||
        getString == nullptr) {
        return false;
    }
    softwareRenderer = namesSoftwareRenderer(getString(GL_RENDERER));
    // Kept rather than asked for at every copy: each question to the GLX
    // library asks the system for the process id, to notice a fork.
    auto* display = static_cast<::Display*>(currentDisplay());
    boundConnection = display;
    boundDrawable = currentDrawable();
    if (display == nullptr || boundDrawable == 0 ||
        !names(queryExtensions(display, DefaultScreen(display)), EXTENSION)) {
        return false;
    }
    // A name the library does not know may still give a pointer: the
    // extension's list above is what says the function works.
    copySubBuffer = lookUp<CopySubBuffer>(getProcAddress, "glXCopySubBufferMESA");
    return copySubBuffer != nullptr;
}

void SubBufferPresenter::limitTo(const PixelArea& area, int windowHeight) const {
    // The graphics library counts rows from the bottom.
    scissor(area.left, windowHeight - area.top - area.height, area.width, area.height);
    enable(GL_SCISSOR_TEST);
}

void SubBufferPresenter::unlimit() const { disable(GL_SCISSOR_TEST); }

void SubBufferPresenter::readBack(const PixelArea& area, int windowHeight,
                                  std::vector<std::uint32_t>& pixels) const {
    const auto width = static_cast<std::size_t>(area.width);
    const auto height = static_cast<std::size_t>(area.height);
    pixels.resize(width * height);
    readPixels(area.left, windowHeight - area.top - area.height, area.width, area.height, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // The graphics library counts rows from the bottom.
    for (std::size_t row = 0; row < height / 2; ++row) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * width));
    }
}

void SubBufferPresenter::present(const PixelArea& area, int windowHeight) const {
    copySubBuffer(boundConnection, boundDrawable, area.left, windowHeight - area.top - area.height,
                  area.width, area.height);
}

} // namespace lx
