#pragma once

#include <lumivex/resources/Frame.h>

#include <istream>
#include <string>
#include <vector>

namespace lx {

// The line-level building blocks of the robust sprite file format. They log
// under the ResourceManager's names, as the loaders that use them do.
class SpriteFileLines {
public:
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

    SpriteFileLines() = delete;
};

} // namespace lx
