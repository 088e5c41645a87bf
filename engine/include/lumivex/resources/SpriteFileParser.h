#pragma once

#include <memory>
#include <string>

namespace lx {

class Sprite;

// Reads the two sprite file formats: the simple one (five header lines, then
// the rows of every frame) and the robust one (tagged header, body and footer
// sections). Sprite files come from outside, so nothing a header declares is
// taken on trust. Every failure writes its log lines under the names of the
// ResourceManager's loaders, which players and tests know them by.
class SpriteFileParser {
public:
    enum class Format { NONE, SIMPLE, ROBUST };

    // The format the file's first line announces; NONE, with a log line, when
    // the file cannot be opened or read or its first line fits neither.
    static Format detectFormat(const std::string& fileName);

    // The sprite the file describes, with no label; null after the log lines
    // that say why not.
    static std::unique_ptr<Sprite> parseSimple(const std::string& fileName);
    static std::unique_ptr<Sprite> parseRobust(const std::string& fileName);

    SpriteFileParser() = delete;
};

} // namespace lx
