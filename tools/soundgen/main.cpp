// tumbra-soundgen: renders one note file of sounds/ into a WAV file.
#include "SoundGen.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return soundgen::runSoundgen(args, std::cerr);
}
