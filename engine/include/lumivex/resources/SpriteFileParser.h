#pragma once

#include <lumivex/resources/Frame.h>

#include <istream>
#include <memory>
#include <string>
#include <vector>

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

    // Building blocks of the robust format.

    // The next line without its line end; empty, with a log line, when the
    // line has no line feed after it or nothing was left to read.
    static std::string getLine(std::istream& file);
    // The lines between "<keyword>" and "</keyword>", leaving the stream
    // after the closing tag; empty when either tag is missing.
    static std::vector<std::string> readData(std::istream& file, const std::string& keyword);
    // Removes every line that begins with the keyword and answers the value
    // of the last one: -1 when there was none or the number does not fit in
    // an int.
    static int matchLineInt(std::vector<std::string>& lines, const std::string& keyword);
    static std::string matchLineStr(std::vector<std::string>& lines, const std::string& keyword);
    // Takes one frame and its "end" line off the front of the lines; an
    // empty frame when they do not hold one.
    static Frame matchFrame(std::vector<std::string>& lines, int width, int height);

    SpriteFileParser() = delete;
};

} // namespace lx
