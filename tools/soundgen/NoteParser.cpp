/*
 * Turns the text of a note file into a Score, stopping at the first error with a message that
 * names the file and line. The text is cut into lines and words, and the first word of a line
 * picks its handler: piece settings come first, then voices, each with its settings ahead of its
 * notes and repeats. Handlers work on the last voice, whose length in ticks doubles as the
 * position where the next note starts. Closing a repeat copies its notes out in full, so the
 * result holds no repeats. The final checks need every line read, and the caller's Score is
 * written only after they pass.
 */
#include "NoteParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace soundgen {
namespace {

// Limits that keep a mistyped file from asking for gigabytes: a piece
// longer than ten minutes or with more notes than this is surely an error.
constexpr double MAX_SECONDS = 600.0;
constexpr std::size_t MAX_NOTES = 200000;
// Bounds one block only. Nested blocks multiply, 64 inside 64 giving 4096 runs, so closeRepeat
// also checks the total length and note count.
constexpr long long MAX_REPEAT = 64;
constexpr long long MAX_NUMERATOR = 1024;

// Counting the carriage return as blank lets files with Windows line ends read the same. Newlines
// don't get here, as parse splits on them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A '#' that starts a word starts a comment; inside a word it is a sharp.
std::string_view withoutComment(std::string_view line) {
    // In "F#5 1/8 # tail" the first '#' follows a letter and stays, while the second follows a
    // blank and cuts the line there.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The words are views into the text passed in, so it must outlive them; whatever the parser keeps
// is copied. A blank or comment line gives an empty list.
std::vector<std::string_view> tokensOf(std::string_view line) {
    line = withoutComment(line);
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) {
            ++pos;
        }
        if (pos > start) {
            tokens.push_back(line.substr(start, pos - start));
        }
    }
    return tokens;
}

// The whole word must be used up, so "10ms" is refused rather than read as 10. The finite check is
// needed because from_chars also accepts "inf" and "nan".
std::optional<double> numberOf(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || last != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Refuses "120.0", since reading stops at the point, and also a value too large for the type,
// which from_chars reports as an error.
std::optional<long long> integerOf(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

// "C4" is MIDI 60; '#' raises and 'b' lowers by a semitone; octaves 0 to 8.
std::optional<int> pitchOf(std::string_view text) {
    static constexpr std::array<int, 7> SEMITONE_OF_LETTER = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') {
        return std::nullopt;
    }
    // The table starts at A but octaves start at C, so A and B hold the highest values.
    int semitone = SEMITONE_OF_LETTER[static_cast<std::size_t>(text[0] - 'A')];
    std::size_t pos = 1;
    if (text[pos] == '#' || text[pos] == 'b') {
        semitone += text[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // The length test comes first: for "C#" the position is already past the end, and the
    // character must not be read.
    if (pos + 1 != text.size() || text[pos] < '0' || text[pos] > '8') {
        return std::nullopt;
    }
    const int octave = text[pos] - '0';
    // A4 gives (4 + 1) * 12 + 9 = 69. Accidentals may cross the octave: Cb4 is 59 and B#4 is 72,
    // the same as C5.
    return (octave + 1) * 12 + semitone;
}

// "3/8", "1/4." (dotted: half as long again). Denominators must divide 192
// so that the length is a whole number of ticks.
std::optional<std::int64_t> ticksOf(std::string_view text) {
    bool dotted = false;
    if (!text.empty() && text.back() == '.') {
        dotted = true;
        text.remove_suffix(1);
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto numerator = integerOf(text.substr(0, slash));
    const auto denominator = integerOf(text.substr(slash + 1));
    // The lower bound on the denominator has to be tested before the remainder, which would
    // otherwise divide by zero. An empty side, as in "3/", has already failed as an integer.
    if (!numerator || !denominator || *numerator < 1 || *numerator > MAX_NUMERATOR || *denominator < 1 ||
        *denominator > 192 || 192 % *denominator != 0) {
        return std::nullopt;
    }
    // Multiplying before dividing avoids losing a fraction. A dotted quarter, "1/4.", comes to
    // three eighths of a whole note.
    std::int64_t ticks = *numerator * TICKS_PER_WHOLE / *denominator;
    return dotted ? ticks * 3 / 2 : ticks;
}

// A word of the file in quotes, for a message that goes on after it. Built by
// appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the shorter
// "'" + std::string(word).
std::string quoted(std::string_view word) {
    std::string text;
    text.reserve(word.size() + 2);
    text += '\'';
    text += word;
    text += '\'';
    return text;
}

// A stream prints 0.01 and 10000 in short form, where std::to_string would pad them with six
// decimals.
std::string shortText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Reduces the length to lowest terms with Euclid's algorithm: three quarters of a whole note reads
// "3/4", four whole notes "4/1", and no length at all "0/1".
std::string wholeNotesText(std::int64_t ticks) {
    std::int64_t a = ticks;
    std::int64_t b = TICKS_PER_WHOLE;
    while (b != 0) {
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    const std::int64_t divisor = a == 0 ? 1 : a;
    return std::to_string(ticks / divisor) + "/" + std::to_string(TICKS_PER_WHOLE / divisor);
}

// Good for a single parse: the score is built up in the object and moved out at the end, and
// nothing resets the state.
class Parser {
public:
    explicit Parser(const std::string& name) : fileName(name) {}

    bool parse(std::string_view text, Score& result, std::string& error);

private:
    // A block still waiting for its 'end'. Its first note is kept as an index because the note
    // vector may reallocate while the block fills; the line is where errors about the block are
    // reported.
    struct OpenRepeat {
        int line;
        long long count;
        std::size_t firstNote;
        std::int64_t startTick;
    };

    // Returns false so that a handler can record the message and leave in one statement.
    bool fail(int line, const std::string& message) {
        errorText = fileName + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool parseLine(const std::vector<std::string_view>& tokens, int line);
    bool pieceSetting(const std::vector<std::string_view>& tokens, int line);
    bool voiceSetting(const std::vector<std::string_view>& tokens, int line);
    bool wave(const std::vector<std::string_view>& tokens, int line);
    bool startVoice(const std::vector<std::string_view>& tokens, int line);
    bool openRepeat(const std::vector<std::string_view>& tokens, int line);
    bool closeRepeat(int line);
    bool noteLine(const std::vector<std::string_view>& tokens, int line);
    bool addNote(std::string_view pitchText, std::string_view lengthText, int line);
    bool finish(int lastLine);

    // Reads tokens[1..] as numbers, each within [low, high].
    bool numbers(const std::vector<std::string_view>& tokens, int line, const std::string& usage,
                 std::initializer_list<std::pair<double, double>> ranges, std::vector<double>& values);

    // Needs inVoice() to hold, as the last element of an empty vector doesn't exist. The reference
    // is good only until another voice is added.
    Voice& voice() { return score.voices.back(); }
    bool inVoice() const { return !score.voices.empty(); }
    // The tempo counts quarter notes a minute, so tempo / 240 is whole notes a second: at 120 the
    // limit is 600 * 120 / 240 = 300 whole notes. The tempo can't change once a voice exists, so
    // the limit holds still while notes are added.
    std::int64_t maxTicks() const {
        return static_cast<std::int64_t>(MAX_SECONDS * score.tempo / 240.0 * TICKS_PER_WHOLE);
    }

    std::string fileName;
    std::string errorText;
    Score score;
    // Set by an opened repeat as well as by notes, and from then on the voice's settings are
    // closed.
    bool voiceHasNotes = false;
    // Innermost block last. All of them belong to the last voice, since a new voice is refused
    // while one is open.
    std::vector<OpenRepeat> repeats;
    // Counts over all voices, with repeated copies included and rests left out.
    std::size_t totalNotes = 0;
};

bool Parser::parse(std::string_view text, Score& result, std::string& error) {
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before the line is looked at, so blank and comment lines keep the numbers in
        // messages right.
        ++line;
        const auto tokens = tokensOf(text.substr(pos, end - pos));
        if (!tokens.empty() && !parseLine(tokens, line)) {
            error = errorText;
            return false;
        }
        pos = end + 1;
    }
    if (!finish(std::max(line, 1))) {
        error = errorText;
        return false;
    }
    result = std::move(score);
    return true;
}

// Needs at least one word. Anything that isn't a known word is taken as notes, so a misspelt
// setting gets its error message from the note handlers.
bool Parser::parseLine(const std::vector<std::string_view>& tokens, int line) {
    const std::string_view word = tokens[0];
    if (word == "rate" || word == "tempo" || word == "loop" || word == "peak") {
        return pieceSetting(tokens, line);
    }
    if (word == "voice") {
        return startVoice(tokens, line);
    }
    if (word == "wave" || word == "envelope" || word == "volume" || word == "vibrato" || word == "slide" ||
        word == "filter") {
        return voiceSetting(tokens, line);
    }
    if (word == "repeat") {
        return openRepeat(tokens, line);
    }
    if (word == "end") {
        if (tokens.size() != 1) {
            return fail(line, "'end' takes nothing after it");
        }
        return closeRepeat(line);
    }
    return noteLine(tokens, line);
}

bool Parser::numbers(const std::vector<std::string_view>& tokens, int line, const std::string& usage,
                     std::initializer_list<std::pair<double, double>> ranges, std::vector<double>& values) {
    // An exact count means that on success there is one value for each range, and callers can
    // index the list without checking it.
    if (tokens.size() != ranges.size() + 1) {
        return fail(line, usage);
    }
    std::size_t i = 1;
    for (const auto& [low, high] : ranges) {
        const auto value = numberOf(tokens[i]);
        // Both bounds are allowed values.
        if (!value || *value < low || *value > high) {
            return fail(line, quoted(tokens[i]) + " is not a number from " + shortText(low) + " to " +
                                  shortText(high) + " (" + usage + ")");
        }
        values.push_back(*value);
        ++i;
    }
    return true;
}

bool Parser::pieceSetting(const std::vector<std::string_view>& tokens, int line) {
    const std::string_view word = tokens[0];
    // Every voice shares these settings, and the length limit used for each note depends on the
    // tempo, so they must be settled first.
    if (inVoice()) {
        return fail(line, quoted(word) + " belongs before the first voice");
    }
    if (word == "loop") {
        if (tokens.size() != 2 || (tokens[1] != "on" && tokens[1] != "off")) {
            return fail(line, "'loop' takes 'on' or 'off'");
        }
        score.loop = tokens[1] == "on";
        return true;
    }
    if (word == "rate") {
        // The word count is tested before the word is read, so a bare 'rate' gets the usage
        // message.
        const auto rate = tokens.size() == 2 ? integerOf(tokens[1]) : std::nullopt;
        if (!rate || (*rate != 44100 && *rate != 22050)) {
            return fail(line, "'rate' takes 44100 or 22050");
        }
        score.sampleRate = static_cast<int>(*rate);
        return true;
    }
    if (word == "tempo") {
        const auto tempo = tokens.size() == 2 ? integerOf(tokens[1]) : std::nullopt;
        if (!tempo || *tempo < 20 || *tempo > 400) {
            return fail(line, "'tempo' takes a whole number of quarter notes a minute, 20 to 400");
        }
        score.tempo = static_cast<int>(*tempo);
        return true;
    }
    std::vector<double> values;
    if (!numbers(tokens, line, "'peak' takes the loudest sample as a fraction of full scale", {{0.01, 1.0}},
                 values)) {
        return false;
    }
    score.peak = values[0];
    return true;
}

bool Parser::startVoice(const std::vector<std::string_view>& tokens, int line) {
    if (tokens.size() != 2) {
        return fail(line, "'voice' takes one name");
    }
    // An open block holds a note index and a tick of the current voice, which would point into the
    // wrong voice once another is added.
    if (!repeats.empty()) {
        return fail(repeats.back().line, "'repeat' has no 'end' before the next voice");
    }
    Voice next;
    next.name = std::string(tokens[1]);
    // Kept for finish, which reports an empty voice or one that misses the loop point at this
    // line.
    next.line = line;
    score.voices.push_back(std::move(next));
    voiceHasNotes = false;
    return true;
}

bool Parser::wave(const std::vector<std::string_view>& tokens, int line) {
    static const std::string USAGE = "'wave' takes sine, triangle, square, saw, noise or 'pulse DUTY'";
    // Stays empty when the word is missing, which matches no name and ends in the usage message.
    const std::string_view name = tokens.size() >= 2 ? tokens[1] : std::string_view();
    if (name == "pulse") {
        const auto duty = tokens.size() == 3 ? numberOf(tokens[2]) : std::nullopt;
        if (!duty || *duty < 0.05 || *duty > 0.95) {
            return fail(line, "'wave pulse' takes a duty from 0.05 to 0.95");
        }
        voice().wave = Waveform::Pulse;
        voice().duty = *duty;
        return true;
    }
    static const std::array<std::pair<std::string_view, Waveform>, 5> NAMES = {{
        {"sine", Waveform::Sine},
        {"triangle", Waveform::Triangle},
        {"square", Waveform::Square},
        {"saw", Waveform::Saw},
        {"noise", Waveform::Noise},
    }};
    // Only 'pulse' takes a further value, so "sine 0.5" is refused.
    if (tokens.size() == 2) {
        for (const auto& [text, waveform] : NAMES) {
            if (name == text) {
                voice().wave = waveform;
                return true;
            }
        }
    }
    return fail(line, USAGE);
}

bool Parser::voiceSetting(const std::vector<std::string_view>& tokens, int line) {
    const std::string word(tokens[0]);
    if (!inVoice()) {
        return fail(line, "'" + word + "' needs a voice: write 'voice NAME' above it");
    }
    // Settings hold for the whole voice, and addNote has already judged earlier notes by whether
    // the wave is noise, so a later change could contradict them.
    if (voiceHasNotes) {
        return fail(line, "settings of voice '" + voice().name + "' belong before its notes");
    }
    if (word == "wave") {
        return wave(tokens, line);
    }
    std::vector<double> v;
    if (word == "envelope") {
        if (!numbers(tokens, line, "'envelope' takes attack ms, decay ms, sustain level 0-1, release ms",
                     {{0, 10000}, {0, 10000}, {0, 1}, {0, 10000}}, v)) {
            return false;
        }
        voice().envelope = Envelope{v[0], v[1], v[2], v[3]};
    } else if (word == "volume") {
        if (!numbers(tokens, line, "'volume' takes a level from 0 to 1", {{0, 1}}, v)) {
            return false;
        }
        voice().volume = v[0];
    } else if (word == "vibrato") {
        if (!numbers(tokens, line, "'vibrato' takes a depth in cents and a rate in Hz", {{0, 1200}, {0, 50}},
                     v)) {
            return false;
        }
        voice().vibratoCents = v[0];
        voice().vibratoHz = v[1];
    } else if (word == "slide") {
        if (!numbers(tokens, line, "'slide' takes semitones (-48 to 48) and the ms it takes",
                     {{-48, 48}, {1, 10000}}, v)) {
            return false;
        }
        voice().slideSemitones = v[0];
        voice().slideMs = v[1];
    } else {
        if (!numbers(tokens, line, "'filter' takes a low-pass cut-off in Hz", {{20, 20000}}, v)) {
            return false;
        }
        voice().filterHz = v[0];
    }
    return true;
}

bool Parser::openRepeat(const std::vector<std::string_view>& tokens, int line) {
    if (!inVoice()) {
        return fail(line, "'repeat' needs a voice: write 'voice NAME' above it");
    }
    const auto count = tokens.size() == 2 ? integerOf(tokens[1]) : std::nullopt;
    if (!count || *count < 1 || *count > MAX_REPEAT) {
        return fail(line, "'repeat' takes a count from 1 to " + std::to_string(MAX_REPEAT));
    }
    // Closes the settings even if the block turns out to hold no notes.
    voiceHasNotes = true;
    repeats.push_back({line, *count, voice().notes.size(), voice().lengthTicks});
    return true;
}

// Writes out the remaining runs of the innermost block; the first run is already in the voice.
// Inner blocks close first, so their copies are part of what an outer block repeats.
bool Parser::closeRepeat(int line) {
    if (repeats.empty()) {
        return fail(line, "'end' without a 'repeat'");
    }
    const OpenRepeat block = repeats.back();
    repeats.pop_back();
    Voice& current = voice();
    // Rests count towards the span though they leave no notes, so a block of rests alone still
    // lengthens the voice.
    const std::int64_t span = current.lengthTicks - block.startTick;
    const std::size_t blockNotes = current.notes.size() - block.firstNote;
    const auto extra = static_cast<std::size_t>(block.count - 1);
    // Both limits are checked before anything is copied, so an oversized repeat fails without
    // taking the memory.
    if (span > 0 && (current.lengthTicks + span * (block.count - 1) > maxTicks())) {
        return fail(block.line, "the piece would last more than " +
                                    std::to_string(static_cast<int>(MAX_SECONDS)) + " seconds");
    }
    if (totalNotes + blockNotes * extra > MAX_NOTES) {
        return fail(block.line, "the piece would have more than " + std::to_string(MAX_NOTES) + " notes");
    }
    // With a count of 3, a block of two notes gains four: two moved by one span and two by two
    // spans. The block's size was fixed beforehand, so the loop doesn't run on into its own
    // copies, and each note is copied to a local because appending may move the vector.
    for (std::size_t copy = 1; copy <= extra; ++copy) {
        for (std::size_t i = 0; i < blockNotes; ++i) {
            Note note = current.notes[block.firstNote + i];
            note.startTick += span * static_cast<std::int64_t>(copy);
            current.notes.push_back(std::move(note));
        }
    }
    totalNotes += blockNotes * extra;
    current.lengthTicks += span * (block.count - 1);
    return true;
}

bool Parser::noteLine(const std::vector<std::string_view>& tokens, int line) {
    if (!inVoice()) {
        return fail(line, quoted(tokens[0]) +
                              " is not a setting, and notes need a voice: write 'voice NAME' above them");
    }
    // "E5 1/8 G5" fails here, naming G5; a misspelt setting with one value, such as "volum 0.5",
    // passes and fails as a pitch instead.
    if (tokens.size() % 2 != 0) {
        return fail(line, "notes come in pairs of pitch and length, as in 'E5 1/8'; '" +
                              std::string(tokens.back()) + "' has no partner");
    }
    voiceHasNotes = true;
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
        if (!addNote(tokens[i], tokens[i + 1], line)) {
            return false;
        }
    }
    return true;
}

bool Parser::addNote(std::string_view pitchText, std::string_view lengthText, int line) {
    Voice& current = voice();
    const bool noise = current.wave == Waveform::Noise;
    Note note;
    note.line = line;
    // A hit carries no pitches, and neither does a rest, but only the hit is stored as a note.
    if (pitchText == "x") {
        if (!noise) {
            return fail(line, "'x' (a hit) is for noise voices; voice '" + current.name + "' needs pitches");
        }
    } else if (pitchText != "R") {
        if (noise) {
            return fail(line, "voice '" + current.name +
                                  "' is noise: write 'x' for a hit or 'R' for a rest, not '" +
                                  std::string(pitchText) + "'");
        }
        std::size_t pos = 0;
        // Running up to and including the end makes a trailing '+' fail: "C4+" leaves an empty
        // last part, which is no pitch. For "C4+E4" the parts start at 0 and 3, and the position
        // then goes to 6, past the end.
        while (pos <= pitchText.size()) {
            std::size_t plus = pitchText.find('+', pos);
            if (plus == std::string_view::npos) {
                plus = pitchText.size();
            }
            const auto pitch = pitchOf(pitchText.substr(pos, plus - pos));
            if (!pitch) {
                return fail(line,
                            quoted(pitchText) +
                                " is neither a setting nor a pitch such as C4, F#5, Bb3, C4+E4+G4, R or x");
            }
            note.pitches.push_back(*pitch);
            pos = plus + 1;
        }
    }
    const auto ticks = ticksOf(lengthText);
    if (!ticks) {
        return fail(line, quoted(lengthText) +
                              " is not a length such as 1/8, 3/16 or 1/4. (the denominator must divide 192)");
    }
    // Tested for each voice on its own before its position moves; a voice may end exactly on the
    // limit.
    if (current.lengthTicks + *ticks > maxTicks()) {
        return fail(line, "the piece would last more than " + std::to_string(static_cast<int>(MAX_SECONDS)) +
                              " seconds");
    }
    note.startTick = current.lengthTicks;
    note.lengthTicks = *ticks;
    current.lengthTicks += *ticks;
    // A rest has only moved the position on, which leaves a gap before the next note.
    if (pitchText == "R") {
        return true;
    }
    if (++totalNotes > MAX_NOTES) {
        return fail(line, "the piece would have more than " + std::to_string(MAX_NOTES) + " notes");
    }
    current.notes.push_back(std::move(note));
    return true;
}

bool Parser::finish(int lastLine) {
    if (!repeats.empty()) {
        return fail(repeats.back().line, "'repeat' has no 'end'");
    }
    if (score.voices.empty()) {
        return fail(lastLine, "the file has no voice");
    }
    // A voice made only of rests is refused too, as rests aren't stored. The piece lasts as long
    // as its longest voice.
    for (const Voice& v : score.voices) {
        if (v.notes.empty()) {
            return fail(v.line, "voice '" + v.name + "' has no notes");
        }
        score.lengthTicks = std::max(score.lengthTicks, v.lengthTicks);
    }
    // Needs a second walk because the longest length is known only after the first. A voice of 3/4
    // beside one of 1/1 would fall silent before the loop point, so it is refused.
    if (score.loop) {
        for (const Voice& v : score.voices) {
            if (v.lengthTicks != score.lengthTicks) {
                return fail(v.line, "voice '" + v.name + "' lasts " + wholeNotesText(v.lengthTicks) +
                                        " whole notes but the loop lasts " +
                                        wholeNotesText(score.lengthTicks) +
                                        "; every voice of a loop must end at the loop point");
            }
        }
    }
    return true;
}

} // namespace

// Each call gets a fresh Parser. On failure the score is left as it was and the error is set; on
// success the error is left alone.
bool parseNotes(std::string_view text, const std::string& fileName, Score& score, std::string& error) {
    return Parser(fileName).parse(text, score, error);
}

} // namespace soundgen
