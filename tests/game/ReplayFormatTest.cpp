/*
 * Checks the text form of a replay in both directions: a replay written as text, and text read
 * back into a replay or refused with a line number and a message. Two texts, one of format version
 * 1 and one of version 2, are joined from shared pieces, and a replay built by hand says what the
 * first must mean. Other cases are made by replacing one numbered line of these texts, so the
 * expected line numbers depend on their layout: adding or removing a line in a shared piece shifts
 * them.
 */
#include "files/ReplayFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ReplayEvent::Kind;

const std::string HEADERS =
    "tumbra-replay 1\n"
    "engine A.6\n"
    "game 0.2\n"
    "seed 1765843200\n"
    "start_level 3\n"
    "das_ms 100\n"
    "arr_ms 0\n"
    "ghost off\n";
// A line is a pass number followed by that pass's events in order: `+` for a key pressed, `-` for
// a key released, and plain words for the focus. Pass numbers may not go down from line to line.
const std::string PASSES =
    "12 +left -left\n"
    "40 +e focus-out\n"
    "41 focus-in -e +left_bracket\n";
// The number of passes bounds the input: the last input above is in pass 41, so 5400 is accepted,
// while the refusal case that lowers it to 40 fails.
const std::string END = "end score 1200 lines 10 level 4 passes 5400\n";
// Strings at namespace scope in one file are initialised from top to bottom, so each joined text
// must stay below the pieces it is made of.
const std::string GOOD = HEADERS + PASSES + END;
// The header lines after the first.
const std::string SETTINGS = HEADERS.substr(HEADERS.find('\n') + 1);
// A SPRINT game that cleared its 40 rows: a mode line, and a time at the end.
const std::string TIMED_END = "end score 1200 lines 10 level 4 passes 5400 time 1:02.33\n";
const std::string SPRINT = "tumbra-replay 2\n" + SETTINGS + "mode SPRINT\n" + PASSES + TIMED_END;

// Spelled out by hand rather than parsed, so that reader and writer are each held against
// something neither of them made. The mode and the clock passes keep their defaults, which must
// mean a CLASSIC game without a time, because GOOD is the text expected for this replay.
Replay goodReplay() {
    Replay replay;
    replay.engineVersion = "A.6";
    replay.gameVersion = "0.2";
    replay.seed = 1765843200;
    replay.startLevel = 3;
    replay.dasMs = 100;
    replay.arrMs = 0;
    replay.ghost = false;
    replay.passes = {
        {12, {{Kind::KEY_PRESSED, lx::LEFT_ARROW}, {Kind::KEY_RELEASED, lx::LEFT_ARROW}}},
        {40, {{Kind::KEY_PRESSED, lx::E}, {Kind::FOCUS_LOST, lx::NO_KEY}}},
        {41,
         {{Kind::FOCUS_GAINED, lx::NO_KEY},
          {Kind::KEY_RELEASED, lx::E},
          {Kind::KEY_PRESSED, lx::LEFT_BRACKET}}},
    };
    replay.end = {1200, 10, 4, 5400};
    return replay;
}

// `original` with its line `number` (from 1) replaced by `line`, or removed
// when `line` is empty.
std::string withLine(const std::string& original, int number, const std::string& line) {
    std::string text;
    int at = 0;
    std::size_t start = 0;
    while (start < original.size()) {
        // `original` must end with a newline. Without one, `find` gives npos, adding 1 wraps to 0,
        // and the loop would start again from the first line for ever.
        const std::size_t stop = original.find('\n', start) + 1;
        ++at;
        if (at != number) {
            text.append(original, start, stop - start);
        } else if (!line.empty()) {
            text.append(line).append("\n");
        }
        start = stop;
    }
    return text;
}

std::string goodWithLine(int number, const std::string& line) { return withLine(GOOD, number, line); }
std::string sprintWithLine(int number, const std::string& line) { return withLine(SPRINT, number, line); }

TEST(ReplayFormatTest, ReadsEveryFieldAndWritesTheSameTextBack) {
    // The two directions are checked apart, each against a fixed value. A round trip alone would
    // still pass if reader and writer shared the same mistake.
    const ReplayReading reading = parseReplay(GOOD);
    ASSERT_TRUE(reading.replay) << reading.problem.describe();
    EXPECT_EQ(*reading.replay, goodReplay());
    EXPECT_EQ(serialiseReplay(goodReplay()), GOOD);
}

TEST(ReplayFormatTest, AClassicGameIsWrittenAsBeforeAndATimedOneInVersion2WithItsMode) {
    const struct {
        const char* name;
        GameMode mode;
        int clockPasses;
        std::string text;
        const char* endSays;
    } cases[] = {
        {"classic", GameMode::CLASSIC, -1, GOOD, "score 1200 lines 10 level 4 passes 5400"},
        {"a sprint that cleared its rows", GameMode::SPRINT, 1870, SPRINT,
         "score 1200 lines 10 level 4 passes 5400 time 1:02.33"},
        {"a sprint that topped out", GameMode::SPRINT, -1,
         "tumbra-replay 2\n" + SETTINGS + "mode SPRINT\n" + PASSES + END,
         "score 1200 lines 10 level 4 passes 5400"},
        {"a sprint that cleared its rows at once", GameMode::SPRINT, 0,
         "tumbra-replay 2\n" + SETTINGS + "mode SPRINT\n" + PASSES +
             "end score 1200 lines 10 level 4 passes 5400 time 0:00.00\n",
         "score 1200 lines 10 level 4 passes 5400 time 0:00.00"},
        {"ultra", GameMode::ULTRA, -1, "tumbra-replay 2\n" + SETTINGS + "mode ULTRA\n" + PASSES + END,
         "score 1200 lines 10 level 4 passes 5400"},
    };
    // Each case changes only the mode and the clock on the same game. A clock of -1 writes no time
    // at all, while 0 is a real time, 0:00.00. 1870 passes give 1:02.33, or 62.33 seconds, which
    // is 30 passes to a second.
    for (const auto& [name, mode, clockPasses, text, endSays] : cases) {
        Replay replay = goodReplay();
        replay.mode = mode;
        replay.end.clockPasses = clockPasses;
        EXPECT_EQ(serialiseReplay(replay), text) << name;
        EXPECT_EQ(replay.end.describe(), endSays) << name;
        // The expected text is parsed, not the writer's output, so a writing failure does not also
        // spoil the reading check.
        const ReplayReading reading = parseReplay(text);
        ASSERT_TRUE(reading.replay) << name << ": " << reading.problem.describe();
        EXPECT_EQ(*reading.replay, replay) << name;
    }
}

TEST(ReplayFormatTest, ABusyPassGoesOnOverSeveralLinesAndComesBackWhole) {
    Replay replay = goodReplay();
    ReplayPass busy{5000, {}};
    // With its sign and a space an event takes about 15 bytes, so 450 of them need some 6750, more
    // than the 4096 a line may hold. The writer has to split the pass, repeating its number on
    // every line, and the reader has to join lines of the same number into one pass.
    for (int index = 0; index < 450; ++index) {
        // The longest key name, to show that a full line keeps to the limit.
        busy.events.push_back({index % 2 ? Kind::KEY_RELEASED : Kind::KEY_PRESSED, lx::RIGHT_BRACKET});
    }
    replay.passes.push_back(busy);
    // A pass after the split one shows that joining stops when the number changes. 5400 is also
    // the game's last pass, so input there must still be accepted.
    replay.passes.push_back({5400, {{Kind::KEY_PRESSED, lx::ESCAPE}}});
    const std::string text = serialiseReplay(replay);

    std::size_t start = 0;
    int busyLines = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find('\n', start);
        EXPECT_LE(stop - start, MAX_REPLAY_LINE_BYTES);
        // The space after the number keeps other passes out of the count; the comparison adds 1
        // for a match and 0 otherwise.
        busyLines += text.compare(start, 5, "5000 ") == 0;
        start = stop + 1;
    }
    EXPECT_EQ(busyLines, 3);
    const ReplayReading reading = parseReplay(text);
    ASSERT_TRUE(reading.replay) << reading.problem.describe();
    EXPECT_EQ(*reading.replay, replay);
}

TEST(ReplayFormatTest, AcceptsWhatAWriterOrATransferMayVary) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"carriage returns",
         "tumbra-replay 1\r\nengine A.6\r\ngame 0.2\r\nseed 1765843200\r\nstart_level 3\r\n"
         "das_ms 100\r\narr_ms 0\r\nghost off\r\n12 +left -left\r\n40 +e focus-out\r\n"
         "41 focus-in -e +left_bracket\r\n" +
             END},
        {"no last newline", GOOD.substr(0, GOOD.size() - 1)},
        {"headers in another order",
         "tumbra-replay 1\nghost off\narr_ms 0\ndas_ms 100\nstart_level 3\n"
         "seed 1765843200\ngame 0.2\nengine A.6\n" +
             PASSES + END},
        {"runs of spaces and tabs", goodWithLine(9, "  12\t+left   -left ")},
        {"version 2 naming CLASSIC, its mode first",
         "tumbra-replay 2\nmode CLASSIC\n" + SETTINGS + PASSES + END},
    };
    // All of these must read as the very same replay, though the writer would produce none of
    // them: it gives a CLASSIC game as version 1, with its headers in the fixed order.
    for (const auto& [name, text] : cases) {
        const ReplayReading reading = parseReplay(text);
        ASSERT_TRUE(reading.replay) << name << ": " << reading.problem.describe();
        EXPECT_EQ(*reading.replay, goodReplay()) << name;
    }

    // A game without any input is valid: the end line may follow the headers directly, and the
    // passes are then empty.
    const ReplayReading noInput = parseReplay(HEADERS + "end score 0 lines 0 level 3 passes 900\n");
    ASSERT_TRUE(noInput.replay) << noInput.problem.describe();
    EXPECT_TRUE(noInput.replay->passes.empty());
    // 4294967295 is the largest value of 32 bits. One more is among the refused cases below.
    const ReplayReading extremes = parseReplay(goodWithLine(4, "seed 4294967295"));
    ASSERT_TRUE(extremes.replay) << extremes.problem.describe();
    EXPECT_EQ(extremes.replay->seed, 4294967295u);
    // Leading zeros are read by their value, however many.
    const ReplayReading padded = parseReplay(goodWithLine(4, "seed 0000000000000000001"));
    ASSERT_TRUE(padded.replay) << padded.problem.describe();
    EXPECT_EQ(padded.replay->seed, 1u);
    // The number of digits must not decide the range: 300 zeros are still 0, while zeros before
    // 4294967296 are refused below for their value.
    const ReplayReading zeros = parseReplay(goodWithLine(4, "seed " + std::string(300, '0')));
    ASSERT_TRUE(zeros.replay) << zeros.problem.describe();
    EXPECT_EQ(zeros.replay->seed, 0u);
}

TEST(ReplayFormatTest, RefusesABrokenOrHostileFileWithTheLineAndTheProblem) {
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"empty", "", 0, "empty: not a replay"},
        {"another kind of file", "[sprite]\nframes 1\n", 1,
         "not a replay: the first line must be 'tumbra-replay 1' or 'tumbra-replay 2'"},
        {"a later version", goodWithLine(1, "tumbra-replay 3"), 1,
         "replay format version '3' is not one this game reads (1 or 2)"},
        {"a version written otherwise", goodWithLine(1, "tumbra-replay 02"), 1,
         "replay format version '02' is not one this game reads (1 or 2)"},
        {"a mode in version 1", goodWithLine(9, "mode SPRINT\n12 +left -left"), 9,
         "header 'mode' is not in version 1 of the format"},
        {"version 2 without its mode", sprintWithLine(9, ""), 9,
         "header 'mode' is missing before the passes"},
        {"an unknown mode", sprintWithLine(9, "mode MARATHON"), 9,
         "mode 'MARATHON' is not CLASSIC, SPRINT or ULTRA"},
        {"a mode in small letters", sprintWithLine(9, "mode sprint"), 9,
         "mode 'sprint' is not CLASSIC, SPRINT or ULTRA"},
        {"mode twice", sprintWithLine(2, "mode ULTRA"), 9, "header 'mode' given twice"},
        {"mode without its name", sprintWithLine(9, "mode"), 9, "header 'mode' takes one value"},
        {"a time in version 1", goodWithLine(12, "end score 1200 lines 10 level 4 passes 5400 time 1:02.33"),
         12, "a time on the end line, but only a SPRINT game has one"},
        {"a time in ultra", sprintWithLine(9, "mode ULTRA"), 13,
         "a time on the end line, but only a SPRINT game has one"},
        {"a time in classic of version 2", sprintWithLine(9, "mode CLASSIC"), 13,
         "a time on the end line, but only a SPRINT game has one"},
        {"a time the clock never shows",
         sprintWithLine(13, "end score 1200 lines 10 level 4 passes 5400 time 1:02.34"), 13,
         "time '1:02.34' is not a clock time such as 1:02.33"},
        {"a time in seconds", sprintWithLine(13, "end score 1200 lines 10 level 4 passes 5400 time 62.33"),
         13, "time '62.33' is not a clock time such as 1:02.33"},
        {"the time word without a time",
         sprintWithLine(13, "end score 1200 lines 10 level 4 passes 5400 time"), 13,
         "the end line must read 'end score S lines L level V passes P', then ' time M:SS.hh' when the 40 "
         "rows were cleared"},
        {"another word for the time",
         sprintWithLine(13, "end score 1200 lines 10 level 4 passes 5400 clock 1:02.33"), 13,
         "the end line must read 'end score S lines L level V passes P', then"},
        {"a time word in version 1", goodWithLine(12, "end score 1200 lines 10 level 4 passes 5400 time"), 12,
         "the end line must read 'end score S lines L level V passes P'"},
        {"unknown header", goodWithLine(3, "player bob"), 3, "unknown header 'player'"},
        {"header twice", goodWithLine(3, "seed 7"), 4, "header 'seed' given twice"},
        {"header without value", goodWithLine(8, "ghost"), 8, "header 'ghost' takes one value"},
        {"missing header", goodWithLine(6, ""), 8, "header 'das_ms' is missing before the passes"},
        {"seed too large", goodWithLine(4, "seed 4294967296"), 4,
         "seed '4294967296' is out of range (0 to 4294967295)"},
        {"negative seed", goodWithLine(4, "seed -1"), 4, "seed '-1' is not a number"},
        {"huge number", goodWithLine(4, "seed " + std::string(400, '9')), 4,
         "is out of range (0 to 4294967295)"},
        {"zeros before a seed too large", goodWithLine(4, "seed 00000000000000004294967296"), 4,
         "is out of range (0 to 4294967295)"},
        {"start level 0", goodWithLine(5, "start_level 0"), 5, "start_level '0' is out of range (1 to 10)"},
        {"start level 11", goodWithLine(5, "start_level 11"), 5,
         "start_level '11' is out of range (1 to 10)"},
        {"timing too long", goodWithLine(6, "das_ms 1001"), 6, "das_ms '1001' is out of range (0 to 1000)"},
        {"timing in seconds", goodWithLine(7, "arr_ms 0.5"), 7, "arr_ms '0.5' is not a number"},
        {"ghost neither", goodWithLine(8, "ghost yes"), 8, "ghost 'yes' is neither 'on' nor 'off'"},
        {"long version", goodWithLine(2, "engine " + std::string(33, 'A')), 2,
         "is longer than 32 characters"},
        {"empty line", goodWithLine(9, "\n12 +left"), 9, "empty line"},
        {"passes out of order", goodWithLine(10, "11 +e"), 10,
         "pass 11 comes after pass 12: passes must be in order"},
        {"pass zero", goodWithLine(9, "0 +left"), 9, "pass number '0' is out of range (1 to 2147483647)"},
        {"pass without events", goodWithLine(9, "12"), 9, "pass 12 has no events"},
        {"unknown key", goodWithLine(9, "12 +lefty"), 9, "unknown key 'lefty'"},
        {"key without name", goodWithLine(9, "12 +"), 9, "unknown key ''"},
        {"unknown event", goodWithLine(9, "12 jump"), 9, "unknown event 'jump'"},
        {"header among passes", goodWithLine(10, "seed 5"), 10,
         "expected a pass or the end line, found 'seed'"},
        {"pass after the end", GOOD + "5400 +a\n", 13, "text after the end line"},
        {"missing end", HEADERS + PASSES, 0, "no end line: the replay is cut short"},
        {"cut end", goodWithLine(12, "end score 1200 lines 10"), 12,
         "the end line must read 'end score S lines L level V passes P'"},
        {"score beyond int", goodWithLine(12, "end score 2147483648 lines 10 level 4 passes 5400"), 12,
         "score '2147483648' is out of range (0 to 2147483647)"},
        {"no passes at the end", goodWithLine(12, "end score 0 lines 0 level 1 passes 0"), 12,
         "passes '0' is out of range (1 to 2147483647)"},
        {"input after the end", goodWithLine(12, "end score 1200 lines 10 level 4 passes 40"), 12,
         "pass 41 has input, but the game ended after 40 passes"},
        {"huge line", goodWithLine(9, "12" + std::string(5000, ' ') + "+a"), 9, "longer than 4096 bytes"},
        {"huge file", GOOD + std::string(MAX_REPLAY_BYTES, '\n'), 0, "larger than 16777216 bytes"},
    };
    for (const auto& [name, text, line, says] : cases) {
        const ReplayReading reading = parseReplay(text);
        EXPECT_FALSE(reading.replay) << name;
        EXPECT_EQ(reading.problem.line, line) << name;
        // `says` need only be part of the message, so cases with very long values can leave out
        // the quoted text. The line number above must match exactly.
        EXPECT_NE(reading.problem.what.find(says), std::string::npos) << name << ": " << reading.problem.what;
    }
}

TEST(ReplayFormatTest, AProblemQuotesTheFileShortAndPrintable) {
    // The key opens with an escape byte, which a terminal would act on if it were printed as it
    // is. At 3004 characters the key keeps its line below 4096 bytes, so the refusal comes from
    // the key and not from the line length.
    const std::string hostileKey = "\x1b[2J" + std::string(3000, 'x');
    const ReplayReading reading = parseReplay(goodWithLine(9, "12 +" + hostileKey));
    ASSERT_FALSE(reading.replay);
    // The escape byte becomes `?`, and the quote stops after 40 characters: the 4 of `?[2J` and 36
    // of the 3000 x's, then the dots.
    EXPECT_EQ(reading.problem.describe(), "line 9: unknown key '?[2J" + std::string(36, 'x') + "...'");
}

} // namespace
