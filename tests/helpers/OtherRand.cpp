// Put in front of the C library with LD_PRELOAD, this library answers every
// call for the C library's random numbers with numbers of its own, so that a
// program whose behaviour hangs on them shows it. No header of the C library
// is included: these are the only declarations the library sees.

namespace {

unsigned int state = 0x2545F491u;

int nextNumber() {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 1);
}

} // namespace

extern "C" {

int rand() noexcept;
void srand(unsigned int seed) noexcept;
long random() noexcept;
void srandom(unsigned int seed) noexcept;

int rand() noexcept { return nextNumber(); }

void srand(unsigned int seed) noexcept { state = seed ^ 0x9E3779B9u; }

long random() noexcept { return nextNumber(); }

void srandom(unsigned int seed) noexcept { srand(seed); }

} // extern "C"
