// tumbra-icongen: draws the game's icon, as SVG or as a PNG of a given size.
//   tumbra-icongen svg OUT.svg
//   tumbra-icongen png SIZE OUT.png
#include "IconArt.h"
#include "PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The whole file or none: written beside and renamed, so an interrupted
// build never leaves a truncated icon that looks up to date.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::string temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "tumbra-icongen: cannot write " << temporary << '\n';
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "tumbra-icongen: cannot rename " << temporary << " to " << path << '\n';
        return false;
    }
    return true;
}

int usage() {
    std::cerr << "usage: tumbra-icongen svg OUT.svg\n       tumbra-icongen png SIZE OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string format = argc > 1 ? argv[1] : "";
    const auto shapes = icongen::iconShapes();
    if (format == "svg" && argc == 3) {
        return writeFile(argv[2], icongen::svgText(shapes)) ? 0 : 1;
    }
    if (format == "png" && argc == 4) {
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::cerr << "tumbra-icongen: size must be 16 to 1024 pixels\n";
            return 2;
        }
        const auto pixels = icongen::rasterise(shapes, size);
        return writeFile(argv[3], icongen::pngBytes(pixels, size, size)) ? 0 : 1;
    }
    return usage();
}
