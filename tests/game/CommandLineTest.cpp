/*
 * Exercises parseCommandLine, usageText and answerCommandLine without starting the program. The
 * parser gets a vector of arguments and a flag that says whether replays can be played, and gives
 * back a CommandLine whose fields are compared. Such values, parsed or filled in by hand, then go
 * to answerCommandLine with two streams, and the test checks the exit code and reads back what
 * landed on the streams.
 */
#include "program/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, ReadsOptionsAndRefusesWhatItDoesNotTake) {
    // The word after --replay is taken as the file name even when it starts with a dash, so
    // "-dashed" is a file. A lone "--" ends the options: "--help" after it is an unexpected
    // argument and no request for help.
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string replayFile;
        bool verify;
        std::string problem;
    } cases[] = {
        {{}, Action::PLAY, "", false, ""},
        {{"--"}, Action::PLAY, "", false, ""},
        {{"--help"}, Action::HELP, "", false, ""},
        {{"--version"}, Action::VERSION, "", false, ""},
        {{"--replay", "best.tumbra-replay"}, Action::PLAY, "best.tumbra-replay", false, ""},
        {{"--replay", "best", "--verify"}, Action::PLAY, "best", true, ""},
        {{"--verify", "--replay", "best", "--"}, Action::PLAY, "best", true, ""},
        {{"--replay", "-dashed"}, Action::PLAY, "-dashed", false, ""},
        {{"--replay=-odd name"}, Action::PLAY, "-odd name", false, ""},
        {{"--help", "--version"}, Action::REFUSE, "", false, "unexpected argument '--version' after --help"},
        {{"--replay", "best", "--help"}, Action::REFUSE, "", false, "--help goes alone"},
        {{"--", "--help"}, Action::REFUSE, "", false, "unexpected argument '--help'"},
        {{"--replay", "best", "--", "more"}, Action::REFUSE, "", false, "unexpected argument 'more'"},
        {{"level9"}, Action::REFUSE, "", false, "unexpected argument 'level9'"},
        {{"-"}, Action::REFUSE, "", false, "unexpected argument '-'"},
        {{"--frobnicate"}, Action::REFUSE, "", false, "unknown option '--frobnicate'"},
        {{"--verify"}, Action::REFUSE, "", false, "--verify works only with --replay FILE"},
        {{"--replay"}, Action::REFUSE, "", false, "--replay needs the name of a replay file"},
        {{"--replay="}, Action::REFUSE, "", false, "--replay needs the name of a replay file"},
        {{"--replay", "a", "--replay", "b"}, Action::REFUSE, "", false, "--replay given twice"},
    };
    for (const auto& [arguments, action, replayFile, verify, problem] : cases) {
        std::string shown;
        for (const std::string& argument : arguments) {
            shown.append(argument).append(" ");
        }
        // Names the failing row by its arguments, as the table has no names for its rows.
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(arguments, true);
        EXPECT_EQ(line.action, action);
        EXPECT_EQ(line.problem, problem);
        // The file and the flag count only when a game is to be played; in the other rows their
        // values are fillers and are not compared.
        if (action == Action::PLAY) {
            EXPECT_EQ(line.replayFile, replayFile);
            EXPECT_EQ(line.verify, verify);
        }
    }
}

// With the flag off, both options must look like any unknown word: a lone --verify gets the
// unknown option message, not the one about needing --replay.
TEST(CommandLineTest, ReplayOptionsAreUnknownWhileReplaysCannotBePlayed) {
    EXPECT_EQ(parseCommandLine({"--replay", "best"}, false).problem, "unknown option '--replay'");
    EXPECT_EQ(parseCommandLine({"--verify"}, false).problem, "unknown option '--verify'");
    const std::string without = usageText("tumbra", false);
    const std::string with = usageText("tumbra", true);
    EXPECT_EQ(without.find("--replay"), std::string::npos) << without;
    // The spaces on both sides match the option's own row in the list; a bare mention in running
    // text would not do.
    EXPECT_NE(with.find("  --replay FILE  "), std::string::npos) << with;
    EXPECT_NE(with.find("  --verify  "), std::string::npos) << with;
}

TEST(CommandLineTest, AnArgumentInAProblemIsCutShortAndPrintable) {
    const CommandLine huge = parseCommandLine({std::string(100000, 'x')}, true);
    // 100000 letters come down to the first 40 and three dots.
    EXPECT_EQ(huge.problem, "unexpected argument '" + std::string(40, 'x') + "...'");
    // The hex escape ends at the bracket, which is no hex digit. The escape and the bell each
    // become one question mark, and the printable text between them stays.
    const CommandLine control = parseCommandLine({"--\x1b]0;title\a"}, true);
    EXPECT_EQ(control.problem, "unknown option '--?]0;title?'");
}

// What a stream received, read back from the start.
std::string contentsOf(std::FILE* stream) {
    // C wants a repositioning call between writing a stream and reading it, so this is needed for
    // more than going back to the start.
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

TEST(CommandLineTest, AnswersOnTheRightStreamAndFailsWhenTheAnswerCannotBeWritten) {
    std::FILE* err = std::tmpfile();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(err && out);
    CommandLine version;
    version.action = Action::VERSION;
    EXPECT_EQ(answerCommandLine(version, "tumbra", out, err), EXIT_OK);
    EXPECT_EQ(contentsOf(out), versionText() + "\n");
    // A line that asks for nothing to be answered gives -1, distinct from the exit codes. The
    // exact match on err further down also shows that this call wrote nothing there.
    EXPECT_EQ(answerCommandLine(CommandLine{}, "tumbra", out, err), -1);
    const CommandLine wrong = parseCommandLine({"--frobnicate"}, false);
    EXPECT_EQ(answerCommandLine(wrong, "tumbra", out, err), EXIT_USAGE);
    EXPECT_EQ(contentsOf(err), "tumbra: unknown option '--frobnicate'\n" + usageText("tumbra"));
    std::fclose(out);
    std::fclose(err);

    // A full disk, and a stream that takes no writes.
    std::FILE* full = std::fopen("/dev/full", "w");
    // Writing here fails for want of write access, while /dev/full opens normally and fails when
    // data reaches it. Stdio can hold a short text in its buffer, so that failure may show up only
    // at a flush.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_TRUE(full && readOnly);
    CommandLine help;
    help.action = Action::HELP;
    const struct {
        const CommandLine& line;
        std::FILE* stream;
        std::string says;
    } failures[] = {
        {version, full, "tumbra: cannot write the version: No space left on device\n"},
        {help, full, "tumbra: cannot write the help: No space left on device\n"},
        {help, readOnly, "tumbra: cannot write the help: Bad file descriptor\n"},
    };
    for (const auto& [line, stream, says] : failures) {
        // Two rows share the full stream, and the error mark left by the first would still be set
        // for the second.
        std::clearerr(stream);
        // A new file for each row, so that what is read back is that row's message alone.
        err = std::tmpfile();
        EXPECT_EQ(answerCommandLine(line, "tumbra", stream, err), EXIT_FAILED) << says;
        EXPECT_EQ(contentsOf(err), says);
        std::fclose(err);
    }
    std::fclose(full);
    std::fclose(readOnly);
}

} // namespace
