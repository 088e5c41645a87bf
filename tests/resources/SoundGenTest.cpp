/*
 * Checks the sound generator stage by stage: parseNotes() turns text into a Score, render() turns
 * a Score into 16-bit samples, writeWav() stores samples, and runSoundgen() runs the whole as a
 * command. Parser tests compare ticks and pitches exactly, while synthesis tests measure the
 * samples' length, peak, offset and quiet ends. The game's own note files go through the same
 * parser and renderer and are then compared with one another. The file tests work in the engine
 * fixture's folder, and one loads a generated file with the engine's Sound and Music.
 */
#include "soundgen/NoteParser.h"
#include "soundgen/SoundGen.h"
#include "soundgen/Synth.h"
#include "soundgen/WavFile.h"
#include "support/EngineTest.h"

#include <lumivex/resources/Music.h>
#include <lumivex/resources/Sound.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace soundgen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// For text that must parse. A failure is recorded with the parser's message but does not stop the
// caller, which then goes on with whatever the score holds.
Score parsed(const std::string& text) {
    Score score;
    std::string error;
    EXPECT_TRUE(parseNotes(text, "test.notes", score, error)) << error;
    return score;
}

// The counterpart for text that must be refused. It hands back the message so that the caller can
// check the line number and the wording.
std::string parseError(const std::string& text) {
    Score score;
    std::string error;
    EXPECT_FALSE(parseNotes(text, "test.notes", score, error)) << text;
    return error;
}

// Turns a fraction of a whole note into ticks. The multiplication comes first because 3 / 8 alone
// would be 0 in whole numbers. Being constexpr integer arithmetic, it gives positions that can be
// compared without a tolerance.
constexpr std::int64_t wholes(std::int64_t numerator, std::int64_t denominator) {
    return numerator * TICKS_PER_WHOLE / denominator;
}

// The parts of a parsed note that the tests compare, with an equality of its own so that a whole
// list can be matched at once.
struct NoteSeen {
    std::int64_t start;
    std::int64_t length;
    std::vector<int> pitches;
    bool operator==(const NoteSeen&) const = default;
};

// Lets a failed match print ticks and pitches in place of raw bytes. It has to stay in the
// namespace of NoteSeen, where the test library's printer looks for it.
std::ostream& operator<<(std::ostream& out, const NoteSeen& note) {
    out << "{" << note.start << ", " << note.length << ", [";
    for (const int pitch : note.pitches) {
        out << pitch << " ";
    }
    return out << "]}";
}

std::vector<NoteSeen> notesOf(const Voice& voice) {
    std::vector<NoteSeen> seen;
    for (const Note& note : voice.notes) {
        seen.push_back({note.startTick, note.lengthTicks, note.pitches});
    }
    return seen;
}

// One piece that uses the notation widely, including a blank line, a tab, a carriage return and a
// last line without a line end. Both voices add up to one whole note. In the lead, 1/4 and a rest
// of 1/8 put F#5 at 3/8. Its dotted eighth is 3/16 long, so the chord starts at 9/16 and G4 at
// 13/16, and the closing rest fills the bar.
TEST(NoteParserTest, ReadsSettingsVoicesChordsDotsRestsAndNestedRepeats) {
    const Score score = parsed(
        "# the piece\n"
        "rate 22050\n"
        "tempo 90\n"
        "loop on\n"
        "peak 0.5\n"
        "\n"
        "voice lead   # a comment after a statement\n"
        "wave pulse 0.25\n"
        "envelope 3 80 0.6 30\n"
        "volume 0.4\n"
        "vibrato 10 6\n"
        "slide -12 80\n"
        "filter 4000\n"
        "C4 1/4 R 1/8 F#5 1/8.\n"
        "\tBb3+D4+F4 1/4   G4 1/16 R 1/8\r\n"
        "voice drums\n"
        "wave noise\n"
        "repeat 2\n"
        "x 1/8 R 1/8\n"
        "repeat 2\n"
        "x 1/16 R 1/16\n"
        "end\n"
        "end");
    EXPECT_EQ(score.sampleRate, 22050);
    EXPECT_EQ(score.tempo, 90);
    EXPECT_TRUE(score.loop);
    EXPECT_DOUBLE_EQ(score.peak, 0.5);
    // Rests count towards the length: the lead's last note ends at 14/16, and the 1/8 rest after
    // it brings the piece to 1.
    EXPECT_EQ(score.lengthTicks, wholes(1, 1));
    ASSERT_EQ(score.voices.size(), 2u);

    const Voice& lead = score.voices[0];
    EXPECT_EQ(lead.name, "lead");
    EXPECT_EQ(lead.wave, Waveform::Pulse);
    EXPECT_DOUBLE_EQ(lead.duty, 0.25);
    EXPECT_DOUBLE_EQ(lead.envelope.attackMs, 3);
    EXPECT_DOUBLE_EQ(lead.envelope.decayMs, 80);
    EXPECT_DOUBLE_EQ(lead.envelope.sustain, 0.6);
    EXPECT_DOUBLE_EQ(lead.envelope.releaseMs, 30);
    EXPECT_DOUBLE_EQ(lead.volume, 0.4);
    EXPECT_DOUBLE_EQ(lead.vibratoCents, 10);
    EXPECT_DOUBLE_EQ(lead.vibratoHz, 6);
    EXPECT_DOUBLE_EQ(lead.slideSemitones, -12);
    EXPECT_DOUBLE_EQ(lead.slideMs, 80);
    EXPECT_DOUBLE_EQ(lead.filterHz, 4000);
    // "F#5" is a sharp, not a comment; a dot makes a note half as long again.
    EXPECT_THAT(notesOf(lead),
                ElementsAre(NoteSeen{0, wholes(1, 4), {60}}, NoteSeen{wholes(3, 8), wholes(3, 16), {78}},
                            NoteSeen{wholes(9, 16), wholes(1, 4), {58, 62, 65}},
                            NoteSeen{wholes(13, 16), wholes(1, 16), {67}}));

    // The inner repeat is played out anew in each pass of the outer one. A pass is a hit at 0,
    // then hits at 1/4 and 3/8, and lasts 1/2, so the second pass adds the same three hits at 1/2,
    // 3/4 and 7/8.
    const Voice& drums = score.voices[1];
    EXPECT_EQ(drums.wave, Waveform::Noise);
    std::vector<std::int64_t> hits;
    for (const Note& note : drums.notes) {
        hits.push_back(note.startTick);
        // A hit on a noise voice has a time and a length but no pitch.
        EXPECT_TRUE(note.pitches.empty());
    }
    EXPECT_THAT(hits, ElementsAre(0, wholes(1, 4), wholes(3, 8), wholes(1, 2), wholes(3, 4), wholes(7, 8)));
}

TEST(NoteParserTest, MistakesAreReportedWithFileAndLine) {
    // `line` counts from 1 and is where the mistake is reported, which is not always where parsing
    // stopped: an unclosed repeat is reported at its 'repeat', and a voice with no notes at its
    // 'voice' line.
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    // Many rows sit just outside a limit, such as 65 repeats where 64 is the most. The nested
    // repeats show why length is checked apart from the counts: each is allowed, but 64 x 64 x 64
    // notes of 1/64 make 4096 whole notes. The two-voice loop fails because its voices would drift
    // apart at the wrap.
    const std::vector<Case> cases = {
        {"voice a\nH4 1/4\n", 2, "'H4' is neither a setting nor a pitch"},
        {"voice a\nC9 1/4\n", 2, "'C9' is neither a setting nor a pitch"},
        {"voice a\nc4 1/4\n", 2, "'c4' is neither a setting nor a pitch"},
        {"voice a\nC4+ 1/4\n", 2, "'C4+' is neither a setting nor a pitch"},
        {"voice a\ntempp 120\n", 2, "'tempp' is neither a setting nor a pitch"},
        {"voice a\nC4 1/5\n", 2, "'1/5' is not a length"},
        {"voice a\nC4 0/4\n", 2, "'0/4' is not a length"},
        {"voice a\nC4 1/0\n", 2, "'1/0' is not a length"},
        {"voice a\nC4 1/-4\n", 2, "'1/-4' is not a length"},
        {"voice a\nC4 4\n", 2, "'4' is not a length"},
        {"voice a\nC4 99999999999999999999/4\n", 2, "is not a length"},
        {"voice a\nC4\n", 2, "'C4' has no partner"},
        {"C4 1/4\n", 1, "notes need a voice"},
        {"wave sine\n", 1, "'wave' needs a voice"},
        {"tempo fast\nvoice a\nC4 1/4\n", 1, "'tempo' takes a whole number"},
        {"tempo 1000\nvoice a\nC4 1/4\n", 1, "'tempo' takes a whole number"},
        {"rate 48000\nvoice a\nC4 1/4\n", 1, "'rate' takes 44100 or 22050"},
        {"loop maybe\n", 1, "'loop' takes 'on' or 'off'"},
        {"peak 1.5\n", 1, "'1.5' is not a number from 0.01 to 1"},
        {"voice a\nC4 1/4\ntempo 100\n", 3, "'tempo' belongs before the first voice"},
        {"voice a\nC4 1/4\nwave saw\n", 3, "settings of voice 'a' belong before its notes"},
        {"voice a\nwave sawtooth\n", 2, "'wave' takes sine, triangle"},
        {"voice a\nwave pulse\n", 2, "'wave pulse' takes a duty"},
        {"voice a\nwave pulse 1.5\n", 2, "'wave pulse' takes a duty"},
        {"voice a\nenvelope 1 2 3 4\n", 2, "'3' is not a number from 0 to 1"},
        {"voice a\nenvelope 1 2 0.5\n", 2, "'envelope' takes attack ms"},
        {"voice a\nvolume nan\n", 2, "'nan' is not a number"},
        {"voice a\nvolume inf\n", 2, "'inf' is not a number"},
        {"voice a\nslide -12 0\n", 2, "'0' is not a number from 1 to 10000"},
        {"voice a\nfilter 5\n", 2, "'5' is not a number from 20 to 20000"},
        {"voice a\nwave noise\nC4 1/4\n", 3, "voice 'a' is noise"},
        {"voice a\nx 1/4\n", 2, "'x' (a hit) is for noise voices"},
        {"voice a\nrepeat 2\nC4 1/4\n", 2, "'repeat' has no 'end'"},
        {"voice a\nrepeat 2\nC4 1/4\nvoice b\nC4 1/4\n", 2, "'repeat' has no 'end' before the next voice"},
        {"voice a\nC4 1/4\nend\n", 3, "'end' without a 'repeat'"},
        {"voice a\nrepeat 65\nC4 1/4\nend\n", 2, "'repeat' takes a count from 1 to 64"},
        {"voice a\nrepeat 64\nrepeat 64\nrepeat 64\nC4 1/64\nend\nend\nend\n", 2, "more than 600 seconds"},
        {"voice a\nC4 1024/1 C4 1024/1 C4 1024/1\n", 2, "more than 600 seconds"},
        {"loop on\nvoice a\nC4 1/4\nvoice b\nC4 1/8\n", 4,
         "voice 'b' lasts 1/8 whole notes but the loop lasts 1/4"},
        {"voice a\nR 1/4\n", 1, "voice 'a' has no notes"},
        {"# nothing but a comment\n", 1, "the file has no voice"},
        {"", 1, "the file has no voice"},
    };
    for (const Case& c : cases) {
        const std::string error = parseError(c.text);
        EXPECT_THAT(error, StartsWith("test.notes:" + std::to_string(c.line) + ": ")) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
}

// A quarter note then a quarter rest at a tempo whose beats are no whole
// number of samples: 120/77 s is 68727.27 samples at 44.1 kHz.
TEST(SynthTest, PieceHasItsExactLengthAndEachNoteFadesInsideItsOwnSpan) {
    // The envelope has no attack, decay or release and full sustain, so nothing in the score
    // itself softens the ends of the note. Any fade measured below comes from the renderer.
    const Score score = parsed("tempo 77\nvoice a\nwave square\nenvelope 0 0 1 0\nC5 1/4 R 1/4\n");
    const std::vector<std::int16_t> pcm = render(score);
    ASSERT_EQ(pcm.size(), 68727u);
    const auto restStart = static_cast<std::size_t>(sampleAtTick(score, wholes(1, 4)));
    // One beat at tempo 77 is 60/77 s, or 34363.64 samples, which rounds up to 34364. The full
    // length of 68727.27 rounds down. Rounding each position from the start of the piece keeps
    // errors from adding up from note to note.
    EXPECT_EQ(restStart, 34364u);

    EXPECT_EQ(pcm.front(), 0) << "even a 0 ms attack starts from silence";
    EXPECT_LE(std::abs(pcm[restStart - 1]), 1000) << "the note has ended at its last sample";
    EXPECT_TRUE(std::all_of(pcm.begin() + static_cast<std::ptrdiff_t>(restStart), pcm.end(),
                            [](std::int16_t s) { return s == 0; }));
    const auto loudest =
        std::max_element(pcm.begin(), pcm.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    // The score names no peak, so the default of 0.89 applies: 0.89 x 32767 rounds to 29163.
    // Against that, the 1000 allowed at the end of the note is close to silence.
    EXPECT_EQ(std::abs(*loudest), static_cast<int>(std::lround(0.89 * 32767)));
}

TEST(SynthTest, ManyLoudVoicesAreScaledToThePeakWithNoDcLeft) {
    // Eight voices at full volume, each with a four-note chord, would go far beyond the 16-bit
    // range if merely added. The narrow pulses are high for a tenth of their period, which gives
    // them an average well away from zero. Each voice lasts 1/4 + 1/8 + 1/8, so the loop has
    // voices of equal length.
    std::string text = "rate 22050\ntempo 120\nloop on\npeak 0.95\n";
    for (int v = 0; v < 8; ++v) {
        text += "voice v" + std::to_string(v) + "\nwave " + (v % 2 == 0 ? "saw" : "pulse 0.1") +
                "\nvolume 1\nslide -24 30\nenvelope 0 50 0.9 0\nC3+E3+G3+C4 1/4 G2 1/8 C2 1/8\n";
    }
    const std::vector<std::int16_t> pcm = render(parsed(text));
    ASSERT_FALSE(pcm.empty());
    int loudest = 0;
    double sum = 0.0;
    for (const std::int16_t s : pcm) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        sum += s;
    }
    // Equality and not an upper bound: the mix must be scaled to land on the peak, 31129 here, not
    // just held below it.
    EXPECT_EQ(loudest, static_cast<int>(std::lround(0.95 * 32767)));
    // The limit is about 16 steps out of 32767, so the average has to be removed and not merely
    // reduced.
    EXPECT_LT(std::abs(sum / static_cast<double>(pcm.size())), 0.0005 * 32767) << "DC offset";
    EXPECT_EQ(pcm.front(), 0);
    // The last and the first sample are neighbours when the piece loops, and a large step between
    // them is heard as a click.
    EXPECT_LE(std::abs(pcm.back()), 100) << "a loop that ends loud clicks where it starts again";
}

// `energy` is the sum of the squares and is not divided by the length, so it grows when a sound
// gets longer as well as when it gets louder. `mean` shows any constant offset.
struct Loudness {
    int loudest = 0;
    double mean = 0.0;
    double energy = 0.0;
};

Loudness loudnessOf(const std::vector<std::int16_t>& pcm) {
    Loudness result;
    for (const std::int16_t s : pcm) {
        result.loudest = std::max(result.loudest, std::abs(static_cast<int>(s)));
        result.mean += s;
        result.energy += static_cast<double>(s) * s;
    }
    // `pcm` must not be empty, as the mean divides by its size.
    result.mean /= static_cast<double>(pcm.size());
    return result;
}

// The game's own note files, rendered as the build renders them.
TEST(CatalogueSoundsTest, EveryNoteFileRendersCleanAndFitsItsUse) {
    struct Expected {
        std::string name;
        bool loops;
        double minSeconds;
        double maxSeconds;
    };
    // The upper and lower limits in seconds reflect use: steps stay within a tenth of a second,
    // while looping music runs for at least twenty. A sound compared by name further down must be
    // listed here, or it would not have been rendered.
    const std::vector<Expected> catalogue = {
        {"tumbra_place-1", false, 0.05, 0.5},        {"tumbra_place-2", false, 0.05, 0.5},
        {"tumbra_place-3", false, 0.05, 0.5},        {"tumbra_wobble-1", false, 0.2, 2.0},
        {"tumbra_wobble-2", false, 0.2, 2.0},        {"tumbra_wobble-4", false, 0.2, 2.0},
        {"tumbra_music_2", true, 20.0, 120.0},       {"tumbra_music_title", true, 20.0, 120.0},
        {"tumbra_music_gameover", false, 1.0, 10.0}, {"tumbra_nudge-1", false, 0.03, 0.1},
        {"tumbra_nudge-2", false, 0.03, 0.1},        {"tumbra_rotate-1", false, 0.05, 0.25},
        {"tumbra_rotate-2", false, 0.05, 0.25},
    };
    std::map<std::string, std::vector<std::int16_t>> rendered;
    for (const Expected& sound : catalogue) {
        SCOPED_TRACE(sound.name);
        // Read from the source tree by its full path, so the test does not depend on the folder it
        // is started in.
        const std::string path = std::string(LX_SOURCE_DIR) + "/sounds/" + sound.name + ".notes";
        std::ifstream in(path);
        // Fatal on purpose. The comparisons after the loop use operator[], which would quietly
        // make an empty entry for a sound that was skipped.
        ASSERT_TRUE(in) << path;
        // Braces are needed: with round brackets this would be read as the declaration of a
        // function.
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Score score;
        std::string error;
        ASSERT_TRUE(parseNotes(text, path, score, error)) << error;
        EXPECT_EQ(score.loop, sound.loops);

        const std::vector<std::int16_t> pcm = render(score);
        // Worked out from the score's own rate, since files may choose 44100 or 22050 and the same
        // number of samples then lasts half or twice as long.
        const double seconds = static_cast<double>(pcm.size()) / score.sampleRate;
        EXPECT_GE(seconds, sound.minSeconds);
        EXPECT_LE(seconds, sound.maxSeconds);
        const Loudness loudness = loudnessOf(pcm);
        // Compared with the peak the file itself asks for, so a quiet sound is held to its own
        // level and not to a common one.
        EXPECT_EQ(loudness.loudest, static_cast<int>(std::lround(score.peak * 32767)))
            << "scaled to its peak";
        EXPECT_LT(std::abs(loudness.mean), 0.001 * 32767) << "DC offset";
        EXPECT_EQ(pcm.front(), 0);
        EXPECT_LE(std::abs(pcm.back()), 100) << "ends at rest: a loop wraps without a click";
        rendered[sound.name] = pcm;
    }

    // More rows cleared: a longer and louder sound.
    const auto& one = rendered["tumbra_wobble-1"];
    // References into a std::map stay valid when entries are added, so the later uses of
    // operator[] do not disturb them.
    const auto& two = rendered["tumbra_wobble-2"];
    const auto& four = rendered["tumbra_wobble-4"];
    EXPECT_LT(one.size(), two.size());
    EXPECT_LT(two.size(), four.size());
    EXPECT_LT(loudnessOf(one).energy, loudnessOf(two).energy);
    EXPECT_LT(loudnessOf(two).energy, loudnessOf(four).energy);

    // All three pairs are compared, since two differing neighbours would not rule out the first
    // and third being alike.
    EXPECT_NE(rendered["tumbra_place-1"], rendered["tumbra_place-2"]);
    EXPECT_NE(rendered["tumbra_place-2"], rendered["tumbra_place-3"]);
    EXPECT_NE(rendered["tumbra_place-1"], rendered["tumbra_place-3"]);
    // A step sounds on every pass a key is held: shorter and quieter than a turn.
    for (const char* step : {"tumbra_nudge-1", "tumbra_nudge-2"}) {
        for (const char* turn : {"tumbra_rotate-1", "tumbra_rotate-2"}) {
            // Each step is checked against each turn, because the limits in the table overlap: a
            // turn of 0.05 s and a step of 0.1 s would both be within theirs.
            EXPECT_LT(rendered[step].size(), rendered[turn].size()) << step << " " << turn;
            EXPECT_LT(loudnessOf(rendered[step]).energy, loudnessOf(rendered[turn]).energy)
                << step << " " << turn;
        }
    }
    EXPECT_NE(rendered["tumbra_nudge-1"], rendered["tumbra_nudge-2"]);
    EXPECT_NE(rendered["tumbra_rotate-1"], rendered["tumbra_rotate-2"]);
}

} // namespace
} // namespace soundgen

namespace lx::test {
namespace {

// Adds byte-level reading to the engine fixture so that written files can be checked without the
// code that wrote them.
class SoundGenFileTest : public EngineTest {
protected:
    // Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an
    // empty string, which the caller's size check then catches.
    std::string readBytes(const std::string& name) const {
        std::ifstream in(workDir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Reads `size` bytes from `at`, the last and highest first, shifting the value up by 8 each
    // time: 44 AC 00 00 gives 0xAC44, which is 44100. The range must lie inside `bytes`; nothing
    // here checks it.
    static std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            // Without the cast a byte from 0x80 up could be negative where char is signed, and its
            // extended sign would overwrite the higher bits.
            value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return value;
    }
};

TEST_F(SoundGenFileTest, WrittenFileIsPcmWaveThatLoadsAsSoundAndAsMusic) {
    // Holds both extremes and an odd number of samples. Seven samples make 14 data bytes, so the
    // file is 58 bytes long and its RIFF field says 50.
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32767, 0, 5};
    std::string error;
    ASSERT_TRUE(soundgen::writeWav("gen.wav", samples, 22050, error)) << error;
    // No partly written file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(workDir / "gen.wav.part"));

    const std::string bytes = readBytes("gen.wav");
    // Must hold before the header is picked apart, as the reads below index straight into the
    // string.
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(littleEndian(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(littleEndian(bytes, 24, 4), 22050u);
    EXPECT_EQ(littleEndian(bytes, 28, 4), 44100u) << "bytes a second";
    EXPECT_EQ(littleEndian(bytes, 32, 2), 2u);
    EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(littleEndian(bytes, 40, 4), 2 * samples.size());
    // Sample 4 starts at 44 + 2 * 4 = 52. Its two bytes read as 0x8001, or 32769, and the cast to
    // 16 bits with a sign turns that into -32767.
    EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, 44 + 2 * 4, 2)), -32767);

    Sound sound;
    EXPECT_EQ(sound.loadSound("gen.wav"), 0);
    Music music;
    EXPECT_EQ(music.loadMusic("gen.wav"), 0);
}

TEST_F(SoundGenFileTest, CommandFailsOnABadNoteFileWithItsLineAndWritesNothing) {
    // The third line ends in a pitch with no length, so a correct first and second line do not
    // save the file.
    writeFile("bad.notes", "tempo 120\nvoice lead\nC4 1/4 E4\n");
    std::ostringstream err;
    // The exit codes tell the failures apart: 1 when the note file cannot be used, 2 when the
    // arguments are wrong, 0 on success.
    EXPECT_EQ(soundgen::runSoundgen({"bad.notes", "out.wav"}, err), 1);
    EXPECT_THAT(err.str(), ::testing::StartsWith("bad.notes:3: "));
    EXPECT_FALSE(std::filesystem::exists(workDir / "out.wav"));

    std::ostringstream missing;
    EXPECT_EQ(soundgen::runSoundgen({"absent.notes", "out.wav"}, missing), 1);
    EXPECT_THAT(missing.str(), ::testing::HasSubstr("absent.notes: cannot open"));
    std::ostringstream directory;
    // A directory may open as a stream and fail only when it is read, so this takes another path
    // than the absent file does.
    EXPECT_EQ(soundgen::runSoundgen({".", "out.wav"}, directory), 1);
    std::ostringstream usage;
    EXPECT_EQ(soundgen::runSoundgen({"bad.notes"}, usage), 2);
    // Checked again after the further failures, so that none of them can have left an output
    // behind.
    EXPECT_FALSE(std::filesystem::exists(workDir / "out.wav"));

    // A voice and one note are enough; tempo, wave and the other settings have defaults. Success
    // with the same output name shows that the earlier absence of out.wav was due to the input.
    writeFile("good.notes", "voice lead\nC4 1/16\n");
    std::ostringstream quiet;
    EXPECT_EQ(soundgen::runSoundgen({"good.notes", "out.wav"}, quiet), 0) << quiet.str();
    EXPECT_TRUE(std::filesystem::exists(workDir / "out.wav"));
}

} // namespace
} // namespace lx::test
