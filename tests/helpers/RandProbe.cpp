// Prints the C library's first numbers for seed 1, through rand and random:
// run with and without a preloaded stand-in, the two outputs show whether
// the stand-in took effect.

#include <cstdio>
#include <cstdlib>

int main() {
    std::srand(1);
    const int first = std::rand();
    srandom(1);
    const long second = random();
    std::printf("%d %ld\n", first, second);
    return 0;
}
