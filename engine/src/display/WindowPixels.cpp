#include "display/WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <utility>

namespace lx {
namespace {

constexpr int DEPTH = 24;
constexpr int BITS_PER_PIXEL = 32;
constexpr unsigned long RED_MASK = 0xff0000UL;
constexpr unsigned long GREEN_MASK = 0x00ff00UL;
constexpr unsigned long BLUE_MASK = 0x0000ffUL;

// The shared-memory extension's description of a segment, laid out as its
// library declares it. The library is looked up at run time, in the
// libraries the window library has loaded: the engine gains no build
// dependency, and without it pixels are sent whole.
struct SegmentInfo {
    unsigned long shmseg;
    int shmid;
    char* shmaddr;
    Bool readOnly;
};

struct SharedMemoryFunctions {
    using QueryExtension = Bool (*)(::Display*);
    using AttachOrDetach = Bool (*)(::Display*, SegmentInfo*);
    using PutImage = Bool (*)(::Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                              unsigned int, Bool);

    QueryExtension queryExtension = lookUp<QueryExtension>("XShmQueryExtension");
    AttachOrDetach attach = lookUp<AttachOrDetach>("XShmAttach");
    AttachOrDetach detach = lookUp<AttachOrDetach>("XShmDetach");
    PutImage putImage = lookUp<PutImage>("XShmPutImage");

    bool found() const {
        return queryExtension != nullptr && attach != nullptr && detach != nullptr && putImage != nullptr;
    }

private:
    template <class Function>
    static Function lookUp(const char* name) {
        return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    }
};

const SharedMemoryFunctions& sharedMemory() {
    static const SharedMemoryFunctions functions;
    return functions;
}

// Whether the server keeps a depth-24 pixel in 32 bits, as the pixels read
// back from the graphics library are laid out.
bool storesDepthIn32Bits(::Display* display) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == DEPTH) {
            found = formats[i].bits_per_pixel == BITS_PER_PIXEL;
        }
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return found;
}

bool isPlainTrueColour(const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    return attributes.depth == DEPTH && visual != nullptr && visual->c_class == TrueColor &&
           visual->red_mask == RED_MASK && visual->green_mask == GREEN_MASK && visual->blue_mask == BLUE_MASK;
}

// An image of the area over `pixels`, described in place rather than made by
// the library, which would own (and free) them.
XImage describeImage(const PixelArea& area, const void* pixels) {
    XImage image{};
    image.width = area.width;
    image.height = area.height;
    image.format = ZPixmap;
    // The library reads only; the type is C's.
    image.data = static_cast<char*>(const_cast<void*>(pixels));
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = BITS_PER_PIXEL;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = BITS_PER_PIXEL;
    image.depth = DEPTH;
    image.bytes_per_line = area.width * static_cast<int>(sizeof(std::uint32_t));
    image.bits_per_pixel = BITS_PER_PIXEL;
    image.red_mask = RED_MASK;
    image.green_mask = GREEN_MASK;
    image.blue_mask = BLUE_MASK;
    return image;
}

// Set while an attachment is tried: the server refuses memory it cannot
// reach with an error, which would otherwise end the process.
bool attachRefused = false;

int noteRefusal(::Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

SegmentInfo infoOf(unsigned long segment, int id, void* address) {
    return {segment, id, static_cast<char*>(address), True};
}

} // namespace

void SharedPixels::release() {
    if (address == nullptr) {
        return;
    }
    // The server reads the memory through its own mapping until it has
    // handled the detach, after every put sent before it; the memory itself
    // was marked for removal once the server had attached it.
    SegmentInfo info = infoOf(segment, id, address);
    sharedMemory().detach(static_cast<::Display*>(display), &info);
    shmdt(address);
    address = nullptr;
    display = nullptr;
}

void SharedPixels::take(SharedPixels& other) {
    display = std::exchange(other.display, nullptr);
    segment = std::exchange(other.segment, 0);
    id = std::exchange(other.id, -1);
    address = std::exchange(other.address, nullptr);
}

bool WindowPixels::bind(void* connection, unsigned long window) {
    release();
    auto* x = static_cast<::Display*>(connection);
    if (x == nullptr || window == 0) {
        return false;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes) == 0 || !isPlainTrueColour(attributes) ||
        !storesDepthIn32Bits(x)) {
        return false;
    }
    display = x;
    drawable = window;
    graphicsContext = XCreateGC(x, window, 0, nullptr);
    sharing = sharedMemory().found() && sharedMemory().queryExtension(x) != 0;
    return graphicsContext != nullptr;
}

void WindowPixels::release() {
    if (graphicsContext != nullptr) {
        XFreeGC(static_cast<::Display*>(display), static_cast<GC>(graphicsContext));
    }
    graphicsContext = nullptr;
    display = nullptr;
    drawable = 0;
    sharing = false;
}

void WindowPixels::put(const PixelArea& area, const std::uint32_t* pixels) const {
    XImage image = describeImage(area, pixels);
    if (XInitImage(&image) == 0) {
        return;
    }
    XPutImage(static_cast<::Display*>(display), drawable, static_cast<GC>(graphicsContext), &image, 0, 0,
              area.left, area.top, static_cast<unsigned int>(area.width),
              static_cast<unsigned int>(area.height));
}

void WindowPixels::put(const PixelArea& area, const SharedPixels& pixels) const {
    XImage image = describeImage(area, pixels.address);
    if (XInitImage(&image) == 0) {
        return;
    }
    SegmentInfo info = infoOf(pixels.segment, pixels.id, pixels.address);
    image.obdata = reinterpret_cast<char*>(&info);
    sharedMemory().putImage(static_cast<::Display*>(display), drawable, static_cast<GC>(graphicsContext),
                            &image, 0, 0, area.left, area.top, static_cast<unsigned int>(area.width),
                            static_cast<unsigned int>(area.height), False);
}

SharedPixels WindowPixels::share(const std::vector<std::uint32_t>& pixels) {
    SharedPixels shared;
    if (!sharing || pixels.empty()) {
        return shared;
    }
    const std::size_t bytes = pixels.size() * sizeof(std::uint32_t);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return shared;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return shared;
    }
    std::memcpy(address, pixels.data(), bytes);
    auto* x = static_cast<::Display*>(display);
    SegmentInfo info = infoOf(0, id, address);
    // One round trip, once for each area kept: the answer says whether the
    // server could reach the memory.
    attachRefused = false;
    const auto previousHandler = XSetErrorHandler(&noteRefusal);
    const bool attached = sharedMemory().attach(x, &info) != 0;
    XSync(x, False);
    XSetErrorHandler(previousHandler);
    // Gone from the system once both sides have let it go.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached || attachRefused) {
        shmdt(address);
        sharing = false;
        return shared;
    }
    shared.display = x;
    shared.segment = info.shmseg;
    shared.id = id;
    shared.address = address;
    return shared;
}

void WindowPixels::flush() const {
    if (display != nullptr) {
        XFlush(static_cast<::Display*>(display));
    }
}

} // namespace lx
