/*
 * Converts between a Replay and its text form. parseReplay runs a ReplayReader that takes the text
 * line by line through the stages FIRST_LINE, HEADERS, PASSES and ENDED; readLine picks the method
 * for the line, and a failed check goes through fail(), which notes the line and answers false up
 * the call chain. serialiseReplay writes the same form: first line, headers, pass lines, end line.
 * A change to one direction needs the matching change in the other, since the reader refuses words
 * it does not know.
 */
#include "files/ReplayFormat.h"

#include "files/QuotedText.h"
#include "rules/GameClock.h"

#include <lumivex/input/KeyNames.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>

namespace {

constexpr std::string_view MAGIC = "tumbra-replay";
constexpr std::string_view FOCUS_LOST_WORD = "focus-out";
constexpr std::string_view FOCUS_GAINED_WORD = "focus-in";
constexpr std::string_view END_FORM = "'end score S lines L level V passes P'";
constexpr std::string_view TIME_WORD = "time";
// The end line's words: without a time, and with one.
constexpr std::size_t END_WORDS = 9;
// The 9 words fill indexes 0 to 8; with a time, index 9 is "time" and index 10 its value.
constexpr std::size_t TIMED_END_WORDS = 11;
// More digits than any number in a replay may have: refused before
// conversion, so that no conversion can overflow.
constexpr std::size_t MAX_DIGITS = 18;

// MODE is in version 2 only.
enum Header { ENGINE, GAME, SEED, START_LEVEL, DAS_MS, ARR_MS, GHOST, MODE, HEADER_COUNT };
// In the order of Header, whose values index this table and `seen`; HEADER_COUNT stays last, as it
// is the size of both.
constexpr std::array<std::string_view, HEADER_COUNT> HEADER_NAMES = {
    "engine", "game", "seed", "start_level", "das_ms", "arr_ms", "ghost", "mode",
};

// Finds "mode" whatever the version, so readHeader must itself refuse it in the first one.
int headerIndex(std::string_view name) {
    for (std::size_t index = 0; index < HEADER_NAMES.size(); ++index) {
        if (HEADER_NAMES[index] == name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// The words are views into `line`, valid while the text being read lives. Runs of spaces and tabs
// part the words, and a line of blanks gives none.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t stop = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, stop - start));
        at = stop;
    }
    return words;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one replay's text line by line, keeping the first problem.
class ReplayReader {
public:
    // One call per reader: stage, lineNumber, seen and replay are not reset.
    ReplayReading read(std::string_view text);

private:
    enum class Stage { FIRST_LINE, HEADERS, PASSES, ENDED };

    bool readLine(std::string_view line);
    bool readFirstLine(const std::vector<std::string_view>& words);
    bool readHeader(const std::vector<std::string_view>& words);
    bool readHeaderValue(int header, std::string_view value);
    bool checkHeadersComplete();
    bool readPass(const std::vector<std::string_view>& words);
    bool readEvent(std::string_view word, ReplayEvent& event);
    bool readEnd(const std::vector<std::string_view>& words);
    bool readTime(std::string_view word);
    bool readNumber(std::string_view what, std::string_view word, long long low, long long high,
                    long long& number);
    template <typename T>
    bool readNumberInto(std::string_view what, std::string_view word, long long low, long long high,
                        T& field);
    bool fail(std::string what);

    Stage stage = Stage::FIRST_LINE;
    int version = 0;
    int lineNumber = 0;
    std::array<bool, HEADER_COUNT> seen{};
    Replay replay;
    ReplayProblem problem;
};

ReplayReading ReplayReader::read(std::string_view text) {
    if (text.size() > MAX_REPLAY_BYTES) {
        return {std::nullopt, {0, "larger than " + std::to_string(MAX_REPLAY_BYTES) + " bytes"}};
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline ends at the text's end, and at = newline + 1 then passes
        // the size and stops the loop. A final newline makes no extra empty line: "a\n" has size
        // 2, newline is 1 and at becomes 2.
        const std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        ++lineNumber;
        if (line.size() > MAX_REPLAY_LINE_BYTES) {
            fail("longer than " + std::to_string(MAX_REPLAY_LINE_BYTES) + " bytes");
            return {std::nullopt, problem};
        }
        // A text with CRLF line ends reads the same; the '\r' has already counted toward the
        // line's length.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!readLine(line)) {
            return {std::nullopt, problem};
        }
    }
    if (stage == Stage::FIRST_LINE) {
        return {std::nullopt, {0, "empty: not a replay"}};
    }
    if (stage != Stage::ENDED) {
        return {std::nullopt, {0, "no end line: the replay is cut short"}};
    }
    return {std::move(replay), {}};
}

// A digit starts a pass line and "end" the end line; while headers are open, any other first word
// is taken as a header's name. The first pass or end line closes the headers, so
// checkHeadersComplete runs just then, before the stage moves on, and a header that comes later is
// refused as neither pass nor end.
bool ReplayReader::readLine(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    // Tested before the empty line, so that a blank line after the end gets this message.
    if (stage == Stage::ENDED) {
        return fail("text after the end line");
    }
    if (words.empty()) {
        return fail("empty line");
    }
    if (stage == Stage::FIRST_LINE) {
        return readFirstLine(words);
    }
    const bool isPass = isDigit(words.front().front());
    const bool isEnd = words.front() == "end";
    if (stage == Stage::HEADERS && !isPass && !isEnd) {
        return readHeader(words);
    }
    if (stage == Stage::HEADERS && !checkHeadersComplete()) {
        return false;
    }
    stage = Stage::PASSES;
    if (isEnd) {
        return readEnd(words);
    }
    if (isPass) {
        return readPass(words);
    }
    return fail("expected a pass or the end line, found " + quoted(words.front()));
}

bool ReplayReader::readFirstLine(const std::vector<std::string_view>& words) {
    const std::string first = std::to_string(REPLAY_FORMAT_VERSION);
    const std::string second = std::to_string(REPLAY_FORMAT_MODE_VERSION);
    if (words.front() != MAGIC || words.size() != 2) {
        const std::string magic(MAGIC);
        return fail("not a replay: the first line must be '" + magic + " " + first + "' or '" + magic + " " +
                    second + "'");
    }
    // Compared as text, so a version written with a leading zero is refused.
    if (words[1] != first && words[1] != second) {
        return fail("replay format version " + quoted(words[1]) + " is not one this game reads (" + first +
                    " or " + second + ")");
    }
    version = words[1] == first ? REPLAY_FORMAT_VERSION : REPLAY_FORMAT_MODE_VERSION;
    stage = Stage::HEADERS;
    return true;
}

bool ReplayReader::readHeader(const std::vector<std::string_view>& words) {
    const int header = headerIndex(words.front());
    if (header < 0) {
        return fail("unknown header " + quoted(words.front()));
    }
    if (header == MODE && version == REPLAY_FORMAT_VERSION) {
        return fail("header 'mode' is not in version " + std::to_string(REPLAY_FORMAT_VERSION) +
                    " of the format");
    }
    if (words.size() != 2) {
        return fail("header " + quoted(words.front()) + " takes one value");
    }
    if (seen[static_cast<std::size_t>(header)]) {
        return fail("header " + quoted(words.front()) + " given twice");
    }
    seen[static_cast<std::size_t>(header)] = true;
    return readHeaderValue(header, words[1]);
}

bool ReplayReader::readHeaderValue(int header, std::string_view value) {
    const std::string_view name = HEADER_NAMES[static_cast<std::size_t>(header)];
    switch (header) {
        case ENGINE:
        case GAME: {
            if (value.size() > MAX_REPLAY_VERSION_TEXT) {
                return fail(std::string(name) + " version " + quoted(value) + " is longer than " +
                            std::to_string(MAX_REPLAY_VERSION_TEXT) + " characters");
            }
            // wordsOf splits at spaces and tabs only, so other control bytes can still reach this
            // test.
            for (const char c : value) {
                if (c <= ' ' || c > '~') {
                    return fail(std::string(name) + " version " + quoted(value) + " is not printable text");
                }
            }
            (header == ENGINE ? replay.engineVersion : replay.gameVersion) = value;
            return true;
        }
        case SEED: return readNumberInto(name, value, 0, UINT32_MAX, replay.seed);
        case START_LEVEL:
            return readNumberInto(name, value, MIN_REPLAY_START_LEVEL, MAX_REPLAY_START_LEVEL,
                                  replay.startLevel);
        case DAS_MS: return readNumberInto(name, value, 0, MAX_REPLAY_TIMING_MS, replay.dasMs);
        case ARR_MS: return readNumberInto(name, value, 0, MAX_REPLAY_TIMING_MS, replay.arrMs);
        case MODE: {
            const std::optional<GameMode> mode = modeNamed(value);
            if (!mode) {
                return fail("mode " + quoted(value) + " is not CLASSIC, SPRINT or ULTRA");
            }
            replay.mode = *mode;
            return true;
        }
        // Stands for GHOST, the one header without a case of its own; a new header needs its case
        // above, or it would be read as on or off.
        default:
            if (value != "on" && value != "off") {
                return fail("ghost " + quoted(value) + " is neither 'on' nor 'off'");
            }
            replay.ghost = value == "on";
            return true;
    }
}

bool ReplayReader::checkHeadersComplete() {
    for (std::size_t index = 0; index < HEADER_NAMES.size(); ++index) {
        // A missing mode is accepted in the first format version alone, where readHeader refuses
        // it.
        if (!seen[index] && (index != MODE || version != REPLAY_FORMAT_VERSION)) {
            return fail("header '" + std::string(HEADER_NAMES[index]) + "' is missing before the passes");
        }
    }
    return true;
}

bool ReplayReader::readPass(const std::vector<std::string_view>& words) {
    int pass = 0;
    if (!readNumberInto("pass number", words.front(), 1, INT_MAX, pass)) {
        return false;
    }
    if (words.size() == 1) {
        return fail("pass " + std::to_string(pass) + " has no events");
    }
    // With pass 7 last, 6 is refused, 7 adds to its events and 12 starts a new entry; numbers may
    // skip passes without input.
    if (!replay.passes.empty() && pass < replay.passes.back().pass) {
        return fail("pass " + std::to_string(pass) + " comes after pass " +
                    std::to_string(replay.passes.back().pass) + ": passes must be in order");
    }
    // A pass too busy for one line goes on under the same number.
    if (replay.passes.empty() || pass != replay.passes.back().pass) {
        replay.passes.push_back({pass, {}});
    }
    std::vector<ReplayEvent>& events = replay.passes.back().events;
    for (std::size_t index = 1; index < words.size(); ++index) {
        ReplayEvent event;
        if (!readEvent(words[index], event)) {
            return false;
        }
        events.push_back(event);
    }
    return true;
}

bool ReplayReader::readEvent(std::string_view word, ReplayEvent& event) {
    if (word == FOCUS_LOST_WORD || word == FOCUS_GAINED_WORD) {
        event.kind =
            word == FOCUS_LOST_WORD ? ReplayEvent::Kind::FOCUS_LOST : ReplayEvent::Kind::FOCUS_GAINED;
        return true;
    }
    // wordsOf gives no empty word, so front() is valid.
    if (word.front() != '+' && word.front() != '-') {
        return fail("unknown event " + quoted(word));
    }
    event.kind = word.front() == '+' ? ReplayEvent::Kind::KEY_PRESSED : ReplayEvent::Kind::KEY_RELEASED;
    event.key = lx::keyFromName(word.substr(1));
    if (event.key == lx::NO_KEY) {
        return fail("unknown key " + quoted(word.substr(1)));
    }
    return true;
}

bool ReplayReader::readEnd(const std::vector<std::string_view>& words) {
    // The size is tested first, so words[9] is read only when it exists.
    const bool timed = words.size() == TIMED_END_WORDS && words[END_WORDS] == TIME_WORD;
    if ((words.size() != END_WORDS && !timed) || words[1] != "score" || words[3] != "lines" ||
        words[5] != "level" || words[7] != "passes") {
        std::string form(END_FORM);
        if (replay.mode == GameMode::SPRINT) {
            form += ", then ' time M:SS.hh' when the 40 rows were cleared";
        }
        return fail("the end line must read " + form);
    }
    ReplayEnd& end = replay.end;
    // The chain stops at the first value that fails, whose problem fail() has stored. Level and
    // passes start at 1, score and lines at 0.
    if (!readNumberInto("score", words[2], 0, INT_MAX, end.score) ||
        !readNumberInto("lines", words[4], 0, INT_MAX, end.lines) ||
        !readNumberInto("level", words[6], 1, INT_MAX, end.level) ||
        !readNumberInto("passes", words[8], 1, INT_MAX, end.passes) ||
        (timed && !readTime(words[END_WORDS + 1]))) {
        return false;
    }
    // Passes are in order, so the last one is the highest: with input in pass 12 the end must say
    // at least 12.
    if (!replay.passes.empty() && replay.passes.back().pass > end.passes) {
        return fail("pass " + std::to_string(replay.passes.back().pass) +
                    " has input, but the game ended after " + std::to_string(end.passes) + " passes");
    }
    stage = Stage::ENDED;
    return true;
}

bool ReplayReader::readTime(std::string_view word) {
    // The mode is settled by now, as the headers are closed before the end line is read.
    if (replay.mode != GameMode::SPRINT) {
        return fail("a time on the end line, but only a SPRINT game has one");
    }
    const std::optional<int> passes = clockPassesOf(word);
    if (!passes) {
        return fail("time " + quoted(word) + " is not a clock time such as 1:02.33");
    }
    replay.end.clockPasses = *passes;
    return true;
}

bool ReplayReader::readNumber(std::string_view what, std::string_view word, long long low, long long high,
                              long long& number) {
    // A sign is no digit, so "-5" is reported as not a number rather than as out of range.
    const auto notDigit = [](char c) { return !isDigit(c); };
    if (std::any_of(word.begin(), word.end(), notDigit)) {
        return fail(std::string(what) + " " + quoted(word) + " is not a number");
    }
    // Leading zeros are read by their value, however many there are.
    const std::string_view significant = word.substr(std::min(word.find_first_not_of('0'), word.size()));
    // Eighteen digits reach 10^18 - 1, and a long long holds about 9.2 * 10^18; a nineteenth digit
    // could overflow.
    bool inRange = significant.size() <= MAX_DIGITS;
    if (inRange) {
        // from_chars leaves the number alone when the text is empty, as it is for "000", where
        // find_first_not_of gives npos and min turns that into the size; this zero is then the
        // value.
        number = 0;
        std::from_chars(significant.data(), significant.data() + significant.size(), number);
        inRange = number >= low && number <= high;
    }
    if (!inRange) {
        return fail(std::string(what) + " " + quoted(word) + " is out of range (" + std::to_string(low) +
                    " to " + std::to_string(high) + ")");
    }
    return true;
}

// Lets fields of several types share readNumber. The cast loses nothing as long as low and high
// lie in T's range, which the caller must see to. On failure the field is left as it was.
template <typename T>
bool ReplayReader::readNumberInto(std::string_view what, std::string_view word, long long low, long long high,
                                  T& field) {
    long long number = 0;
    if (!readNumber(what, word, low, high, number)) {
        return false;
    }
    field = static_cast<T>(number);
    return true;
}

bool ReplayReader::fail(std::string what) {
    problem = {lineNumber, std::move(what)};
    return false;
}

// The words written here must be those readEvent knows; key names go out through keyName and come
// back through keyFromName.
void appendEventWord(std::string& text, const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEvent::Kind::FOCUS_LOST: text.append(FOCUS_LOST_WORD); break;
        case ReplayEvent::Kind::FOCUS_GAINED: text.append(FOCUS_GAINED_WORD); break;
        case ReplayEvent::Kind::KEY_PRESSED: text.append("+").append(lx::keyName(event.key)); break;
        case ReplayEvent::Kind::KEY_RELEASED: text.append("-").append(lx::keyName(event.key)); break;
    }
}

void appendHeader(std::string& text, std::string_view name, std::string_view value) {
    text.append(name).append(" ").append(value).append("\n");
}

} // namespace

std::string ReplayProblem::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + what : what;
}

ReplayReading parseReplay(std::string_view text) { return ReplayReader().read(text); }

std::string serialiseReplay(const Replay& replay) {
    // A CLASSIC game's text stays as it was before there were modes.
    const bool classic = replay.mode == GameMode::CLASSIC;
    std::string text(MAGIC);
    text.append(" ")
        .append(std::to_string(classic ? REPLAY_FORMAT_VERSION : REPLAY_FORMAT_MODE_VERSION))
        .append("\n");
    appendHeader(text, "engine", replay.engineVersion);
    appendHeader(text, "game", replay.gameVersion);
    appendHeader(text, "seed", std::to_string(replay.seed));
    appendHeader(text, "start_level", std::to_string(replay.startLevel));
    appendHeader(text, "das_ms", std::to_string(replay.dasMs));
    appendHeader(text, "arr_ms", std::to_string(replay.arrMs));
    appendHeader(text, "ghost", replay.ghost ? "on" : "off");
    // The first format version has no mode header and the reader refuses one there, so this test
    // must match the one that chose the version.
    if (!classic) {
        appendHeader(text, "mode", modeName(replay.mode));
    }
    for (const ReplayPass& pass : replay.passes) {
        for (std::size_t index = 0; index < pass.events.size(); ++index) {
            // With N for MAX_REPLAY_EVENTS_PER_LINE, events 0 to N - 1 follow the pass number on
            // one line, and event N starts a new line with the same number, which readPass joins
            // again.
            if (index % MAX_REPLAY_EVENTS_PER_LINE == 0) {
                text.append(index == 0 ? "" : "\n").append(std::to_string(pass.pass));
            }
            text.append(" ");
            appendEventWord(text, pass.events[index]);
        }
        // An empty pass writes nothing, neither number nor newline, as readPass refuses a pass
        // without events.
        text.append(pass.events.empty() ? "" : "\n");
    }
    // A copy, as the replay is const. A time is dropped for the other modes, since readTime
    // accepts one only for SPRINT; -1 makes describe() leave it out.
    ReplayEnd end = replay.end;
    if (replay.mode != GameMode::SPRINT) {
        end.clockPasses = -1;
    }
    text.append("end ").append(end.describe()).append("\n");
    return text;
}

// Gives what follows "end " on the end line, so its words and their order must stay those readEnd
// checks. A negative clockPasses means no time.
std::string ReplayEnd::describe() const {
    std::string text = "score ";
    text.append(std::to_string(score)).append(" lines ").append(std::to_string(lines));
    text.append(" level ").append(std::to_string(level)).append(" passes ").append(std::to_string(passes));
    if (clockPasses >= 0) {
        text.append(" ").append(TIME_WORD).append(" ").append(clockText(clockPasses));
    }
    return text;
}
