#include <lumivex/resources/SpriteFileParser.h>

#include "core/FileChecks.h"
#include "resources/SpriteFileLines.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/Sprite.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <utility>

namespace lx {
namespace {

// The words of the robust format.
const std::string HEADER_TOKEN = "HEADER";
const std::string BODY_TOKEN = "BODY";
const std::string FOOTER_TOKEN = "FOOTER";
const std::string FRAMES_TOKEN = "frames";
const std::string HEIGHT_TOKEN = "height";
const std::string WIDTH_TOKEN = "width";
const std::string COLOR_TOKEN = "color";
const std::string SLOWDOWN_TOKEN = "slowdown";
const std::string END_FRAME_TOKEN = "end";
const std::string VERSION_TOKEN = "version";
const std::string TRANSPARENCY_TOKEN = "transparency";

// The simple format's header: frames, width, height, slowdown, colour.
constexpr std::size_t SIMPLE_HEADER_LINES = 5;

struct ColorName {
    std::string_view name;
    Color color;
};

constexpr std::array<ColorName, 11> COLOR_NAMES{{
    {"black", BLACK},
    {"red", RED},
    {"green", GREEN},
    {"yellow", YELLOW},
    {"blue", BLUE},
    {"magenta", MAGENTA},
    {"cyan", CYAN},
    {"white", WHITE},
    {"orange", ORANGE},
    {"purple", PURPLE},
    {"gray", GRAY},
}};

// The colour with exactly this name, or false.
bool findColor(std::string_view name, Color& color) {
    for (const ColorName& entry : COLOR_NAMES) {
        if (entry.name == name) {
            color = entry.color;
            return true;
        }
    }
    return false;
}

bool isWhiteSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

enum class Reading { NUMBER, NO_DIGITS, TOO_LARGE };

struct IntReading {
    Reading status = Reading::NO_DIGITS;
    int value = 0;
};

// Skips leading white space, takes an optional sign and the decimal digits
// after it and ignores whatever follows. A number outside the range of int is
// reported rather than wrapped, whatever the length of its digits.
IntReading readInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isWhiteSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size() || !isDigit(text[at])) {
        return {};
    }
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit) {
            return {Reading::TOO_LARGE, 0};
        }
    }
    return {Reading::NUMBER, static_cast<int>(negative ? -magnitude : magnitude)};
}

// One line up to the next line feed, which is consumed; a carriage return
// right before the line feed is dropped. Stream states as std::getline: eof
// after a last line without a line feed, fail when nothing was left to read.
void readTextLine(std::istream& in, std::string& line) {
    std::getline(in, line);
    if (!in.eof() && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

bool beginsWith(const std::string& line, const std::string& keyword) {
    return line.compare(0, keyword.size(), keyword) == 0;
}

// The value of a keyword line: what follows the keyword and its one
// separator character; empty when the line stops sooner.
std::string_view valueAfter(const std::string& line, const std::string& keyword) {
    if (line.size() <= keyword.size()) {
        return {};
    }
    return std::string_view(line).substr(keyword.size() + 1);
}

// A keyword's value as an int. Text without leading digits reads as 0; a
// number that does not fit in an int reads as -1, which every check of the
// robust format rejects.
int keywordInt(const std::string& line, const std::string& keyword) {
    const IntReading reading = readInt(valueAfter(line, keyword));
    return reading.status == Reading::TOO_LARGE ? -1 : reading.value;
}

// Hands every line that begins with the keyword to `onMatch`, in order, and
// removes it from the list. One pass that keeps the other lines in order, so
// a long header costs linear time however many of its lines match.
template <typename OnMatch>
void removeKeywordLines(std::vector<std::string>& lines, const std::string& keyword, OnMatch onMatch) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (beginsWith(lines[i], keyword)) {
            onMatch(lines[i]);
        } else {
            if (kept != i) {
                lines[kept] = std::move(lines[i]);
            }
            ++kept;
        }
    }
    lines.resize(kept);
}

// The lines of a simple sprite file. Every line is counted, but only as many
// are kept as the header says the file should have, so a file of millions of
// stray lines costs no more memory than a well-formed one.
struct SimpleLines {
    std::vector<std::string> kept;
    std::int64_t count = 0;
};

struct SimpleHeader {
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
};

// Reads lines 1 to 4 into the header; 0 when all are numbers that fit in an
// int (and frames is above 0), otherwise the number of the first bad line.
int readSimpleHeader(const std::vector<std::string>& lines, SimpleHeader& header) {
    std::array<int*, 4> fields{&header.frames, &header.width, &header.height, &header.slowdown};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const IntReading reading = readInt(lines[i]);
        if (reading.status != Reading::NUMBER) {
            return static_cast<int>(i) + 1;
        }
        *fields[i] = reading.value;
    }
    return header.frames > 0 ? 0 : 1;
}

// Frames x height + the header lines, in 64 bits so that no product overflows.
std::int64_t expectedSimpleLineCount(const SimpleHeader& header) {
    return static_cast<std::int64_t>(header.frames) * header.height +
           static_cast<std::int64_t>(SIMPLE_HEADER_LINES);
}

// How many lines a simple file needs by its own header; any further lines
// are only counted.
std::size_t linesWorthKeeping(const std::vector<std::string>& headerLines) {
    SimpleHeader header;
    if (readSimpleHeader(headerLines, header) != 0) {
        return SIMPLE_HEADER_LINES;
    }
    return static_cast<std::size_t>(
        std::max(expectedSimpleLineCount(header), static_cast<std::int64_t>(SIMPLE_HEADER_LINES)));
}

// Reads while the stream is good, so a file that ends with a line feed gives
// a last, empty, line.
SimpleLines readSimpleLines(std::istream& in) {
    SimpleLines lines;
    std::size_t keep = SIMPLE_HEADER_LINES;
    std::string line;
    while (in.good()) {
        readTextLine(in, line);
        ++lines.count;
        if (lines.kept.size() < keep) {
            lines.kept.push_back(line);
        }
        if (lines.count == static_cast<std::int64_t>(SIMPLE_HEADER_LINES)) {
            keep = linesWorthKeeping(lines.kept);
        }
    }
    return lines;
}

// One frame of a robust body, read from lines[next] on; `next` moves past the
// lines used. A body that runs out counts as a missing row or a missing "end".
Frame takeFrame(const std::vector<std::string>& lines, std::size_t& next, int width, int height,
                const std::string& endToken) {
    const LogManager& log = LogManager::getInstance();
    std::string characters;
    for (int row = 1; row <= height; ++row) {
        if (next >= lines.size() || lines[next] == endToken) {
            log.writeLog(2,
                         "ResourceManager::matchFrame(): Missing frame line. Frame height %d != "
                         "expected height %d.",
                         row - 1, height);
            return {};
        }
        const std::string& line = lines[next];
        if (line.size() != static_cast<std::size_t>(width)) {
            log.writeLog(2,
                         "ResourceManager::matchFrame(): Error on frame line. Line width %zu != "
                         "expected width %d.",
                         line.size(), width);
            log.writeLog(2, "Line is '%s'.", line.c_str());
            return {};
        }
        characters += line;
        ++next;
    }
    if (next >= lines.size() || lines[next] != endToken) {
        log.writeLog(2, "ResourceManager::matchFrame(): Missing 'end' after frame.");
        log.writeLog(2, "Found '%s' instead.", next < lines.size() ? lines[next].c_str() : "");
        return {};
    }
    ++next;
    return {width, height, std::move(characters)};
}

bool isEmptyFrame(const Frame& frame) { return frame.getWidth() == 0 && frame.getHeight() == 0; }

// The last line of every failure after the file was found to be a sprite
// file.
std::unique_ptr<Sprite> unableToCreate(const char* fileName) {
    LogManager::getInstance().writeLog(
        2, "ResourceManager::loadSprite(): Unable to create sprite from file '%s'.", fileName);
    return nullptr;
}

} // namespace

SpriteFileParser::Format SpriteFileParser::detectFormat(const std::string& fileName) {
    const LogManager& log = LogManager::getInstance();
    // A folder or a pipe in the file's place is a missing file: reading one
    // would fail late or block.
    if (!detail::isReadableRegularFile(fileName)) {
        log.writeLog(2, "ResourceManager::loadSprite(): Unable to open file '%s'.", fileName.c_str());
        return Format::NONE;
    }
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) {
        log.writeLog(2, "ResourceManager::loadSprite(): Unable to open file '%s'.", fileName.c_str());
        return Format::NONE;
    }
    if (!file.good()) {
        log.writeLog(2, "ResourceManager::loadSprite(): Unable to read file '%s'.", fileName.c_str());
        return Format::NONE;
    }
    std::string firstLine;
    readTextLine(file, firstLine);
    if (firstLine == "<" + HEADER_TOKEN + ">") {
        return Format::ROBUST;
    }
    const IntReading frames = readInt(firstLine);
    if (frames.status == Reading::NUMBER && frames.value > 0) {
        return Format::SIMPLE;
    }
    log.writeLog(2, "ResourceManager::loadSprite(): Invalid first line in file '%s'.", fileName.c_str());
    return Format::NONE;
}

std::unique_ptr<Sprite> SpriteFileParser::parseSimple(const std::string& fileName) {
    const LogManager& log = LogManager::getInstance();
    const char* name = fileName.c_str();
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) {
        log.writeLog(2, "ResourceManager::loadSprite(): Unable to open file '%s'.", name);
        return nullptr;
    }
    const SimpleLines lines = readSimpleLines(file);
    file.close();

    if (lines.count < static_cast<std::int64_t>(SIMPLE_HEADER_LINES)) {
        log.writeLog(2, "ResourceManager::loadSprite(): File '%s' has too few lines.", name);
        log.writeLog(2, "File must have at least 5 lines (frames, width, height, slowdown, color).");
        return nullptr;
    }
    SimpleHeader header;
    const int badLine = readSimpleHeader(lines.kept, header);
    if (badLine != 0) {
        log.writeLog(2, "ResourceManager::loadSprite(): Invalid number on line %d in file '%s'.", badLine,
                     name);
        return unableToCreate(name);
    }
    const std::string& colorName = lines.kept[SIMPLE_HEADER_LINES - 1];
    Color color = WHITE;
    if (!findColor(colorName, color)) {
        log.writeLog(2,
                     "ResourceManager::loadSprite(): Invalid color '%s' in file '%s'. Using default "
                     "color.",
                     colorName.c_str(), name);
    }
    log.writeLog(
        "ResourceManager::loadSprite(): Sprite file '%s' has %d frames of width %d height "
        "%d, slowdown %d, color %d.",
        name, header.frames, header.width, header.height, header.slowdown, static_cast<int>(color));

    const std::int64_t expected = expectedSimpleLineCount(header);
    if (lines.count != expected) {
        log.writeLog(2, "ResourceManager::loadSprite(): Error on in file '%s'.", name);
        log.writeLog(2, "There are %lld lines, and there should be %lld", static_cast<long long>(lines.count),
                     static_cast<long long>(expected));
        log.writeLog(2, "Make sure file does not have an extra newline at end.");
        return unableToCreate(name);
    }
    // With the line count right, frames of no rows are all that could still
    // declare billions of frames in a five-line file.
    if (header.height < 1) {
        log.writeLog(2, "ResourceManager::loadSprite(): Invalid frame height %d in file '%s'.", header.height,
                     name);
        return unableToCreate(name);
    }

    log.writeLog(3, "ResourceManager::loadSprite(): Creating sprite with %d frames.", header.frames);
    auto sprite = std::make_unique<Sprite>(header.frames);
    sprite->setWidth(header.width);
    sprite->setHeight(header.height);
    sprite->setSlowdown(header.slowdown);
    sprite->setColor(color);

    std::size_t lineIndex = SIMPLE_HEADER_LINES;
    for (int i = 1; i <= header.frames; ++i) {
        std::string characters;
        for (int row = 0; row < header.height; ++row, ++lineIndex) {
            const std::string& line = lines.kept[lineIndex];
            if (line.size() != static_cast<std::size_t>(header.width)) {
                log.writeLog(2, "ResourceManager::loadSprite(): Error on line %zu in file '%s'.",
                             lineIndex + 1, name);
                log.writeLog(2, "Line width %zu != expected width %d.", line.size(), header.width);
                log.writeLog(2, "Line is '%s'.", line.c_str());
                return unableToCreate(name);
            }
            characters += line;
        }
        if (sprite->pushFrame(Frame(header.width, header.height, std::move(characters))) != 0) {
            log.writeLog(2, "ResourceManager::loadSprite(): Unable to add frame %d to sprite from file '%s'.",
                         i, name);
            return unableToCreate(name);
        }
    }
    return sprite;
}

std::unique_ptr<Sprite> SpriteFileParser::parseRobust(const std::string& fileName) {
    const LogManager& log = LogManager::getInstance();
    const char* name = fileName.c_str();
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) {
        log.writeLog(2, "ResourceManager::loadSpriteRobust(): Unable to open file '%s'.", name);
        return nullptr;
    }

    std::vector<std::string> header = SpriteFileLines::readData(file, HEADER_TOKEN);
    if (header.empty()) {
        log.writeLog(2, "ResourceManager::loadSpriteRobust(): Unable to read header from file '%s'.", name);
        return nullptr;
    }
    // Each number read from the header, or the load fails with a line that
    // names its keyword.
    const auto headerNumber = [&](const std::string& keyword, int minimum, int& value) {
        value = SpriteFileLines::matchLineInt(header, keyword);
        if (value < minimum) {
            log.writeLog(2, "ResourceManager::loadSpriteRobust(): Invalid or missing %s in file '%s'.",
                         keyword.c_str(), name);
            return false;
        }
        return true;
    };
    int frames = 0;
    int width = 0;
    int height = 0;
    int slowdown = 0;
    if (!headerNumber(FRAMES_TOKEN, 1, frames) || !headerNumber(WIDTH_TOKEN, 1, width) ||
        !headerNumber(HEIGHT_TOKEN, 1, height) || !headerNumber(SLOWDOWN_TOKEN, 0, slowdown)) {
        return nullptr;
    }
    Color color = WHITE;
    if (!findColor(SpriteFileLines::matchLineStr(header, COLOR_TOKEN), color)) {
        log.writeLog(2,
                     "ResourceManager::loadSpriteRobust(): Invalid or missing color in file '%s'. Using "
                     "default color.",
                     name);
    }
    const std::string transparencyValue = SpriteFileLines::matchLineStr(header, TRANSPARENCY_TOKEN);
    const char transparency = transparencyValue.empty() ? '\0' : transparencyValue.front();
    log.writeLog(
        "ResourceManager::loadSpriteRobust(): Sprite file '%s' has %d frames of width %d "
        "height %d, slowdown %d, color %d, transparency %d.",
        name, frames, width, height, slowdown, static_cast<int>(color),
        static_cast<int>(static_cast<unsigned char>(transparency)));

    // The frames are gathered before the sprite is made: every frame takes
    // height + 1 body lines, so a header that declares more frames than the
    // body holds fails below without a frames array of that size ever being
    // allocated.
    const std::vector<std::string> body = SpriteFileLines::readData(file, BODY_TOKEN);
    std::vector<Frame> gathered;
    std::size_t next = 0;
    for (int i = 1; i <= frames; ++i) {
        Frame frame = takeFrame(body, next, width, height, END_FRAME_TOKEN);
        if (isEmptyFrame(frame)) {
            log.writeLog(2, "ResourceManager::loadSprite(): Unable to add frame %d to sprite from file '%s'.",
                         i, name);
            return unableToCreate(name);
        }
        gathered.push_back(std::move(frame));
    }

    std::vector<std::string> footer = SpriteFileLines::readData(file, FOOTER_TOKEN);
    if (footer.empty()) {
        log.writeLog(2, "ResourceManager::loadSpriteRobust(): Unable to read footer from file '%s'.", name);
        return nullptr;
    }
    const int version = SpriteFileLines::matchLineInt(footer, VERSION_TOKEN);
    if (version != 1) {
        log.writeLog(3, "ResourceManager::loadSpriteRobust(): Invalid or missing version in file '%s'.",
                     name);
        return nullptr;
    }
    log.writeLog(3, "ResourceManager::loadSpriteRobust(): File '%s' has version %d.", name, version);
    file.close();

    auto sprite = std::make_unique<Sprite>(frames);
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->setSlowdown(slowdown);
    sprite->setColor(color);
    sprite->setTransparency(transparency);
    for (const Frame& frame : gathered) {
        sprite->pushFrame(frame);
    }
    return sprite;
}

std::string SpriteFileLines::getLine(std::istream& file) {
    const LogManager& log = LogManager::getInstance();
    std::string line;
    readTextLine(file, line);
    log.writeLog(3, "ResourceManager::getLine(): Read line '%s'.", line.c_str());
    if (file.good()) {
        return line;
    }
    log.writeLog(2, "ResourceManager::getLine(): Error in p_file");
    return {};
}

std::vector<std::string> SpriteFileLines::readData(std::istream& file, const std::string& keyword) {
    const LogManager& log = LogManager::getInstance();
    const std::string openingTag = "<" + keyword + ">";
    const std::string closingTag = "</" + keyword + ">";

    const std::string first = getLine(file);
    if (first != openingTag) {
        log.writeLog(2, "ResourceManager::readData(): Missing '%s'.", openingTag.c_str());
        log.writeLog(2, "Found '%s' instead.", first.c_str());
        return {};
    }
    std::vector<std::string> data;
    for (;;) {
        std::string line = getLine(file);
        if (line == closingTag) {
            return data;
        }
        if (line.empty()) {
            log.writeLog(2, "ResourceManager::readData(): Missing '%s'.", closingTag.c_str());
            log.writeLog(2, "Found '%s' instead.", line.c_str());
            log.writeLog(2, "Make sure file has an extra newline at end.");
            return {};
        }
        log.writeLog(3, "ResourceManager::readData(): Read line '%s', which is not '%s'", line.c_str(),
                     closingTag.c_str());
        log.writeLog(3, "ResourceManager::readData(): Added line '%s' to data vector.", line.c_str());
        data.push_back(std::move(line));
    }
}

int SpriteFileLines::matchLineInt(std::vector<std::string>& lines, const std::string& keyword) {
    const LogManager& log = LogManager::getInstance();
    int result = -1;
    removeKeywordLines(lines, keyword, [&](const std::string& line) {
        result = keywordInt(line, keyword);
        log.writeLog(3, "ResourceManager::matchLineInt(): Found %s %d.", keyword.c_str(), result);
    });
    return result;
}

std::string SpriteFileLines::matchLineStr(std::vector<std::string>& lines, const std::string& keyword) {
    const LogManager& log = LogManager::getInstance();
    std::string result;
    removeKeywordLines(lines, keyword, [&](const std::string& line) {
        result = valueAfter(line, keyword);
        log.writeLog(3, "ResourceManager::matchLineInt(): Found %s %s.", keyword.c_str(), result.c_str());
    });
    return result;
}

Frame SpriteFileLines::matchFrame(std::vector<std::string>& lines, int width, int height) {
    std::size_t next = 0;
    Frame frame = takeFrame(lines, next, width, height, END_FRAME_TOKEN);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(next));
    return frame;
}

} // namespace lx
