/*
 * Feeds small sprite files to the resource manager and checks the return value, the stored sprite
 * and the exact log lines. The fixture starts a fresh log and manager for each test; load() writes
 * the text to a file and loads it, and loaderMessages() reads back what was logged. Table tests
 * walk lists of accepted, rejected and extreme files, restarting the engine before each entry so
 * that sprites and log lines don't add up. The last tests call the line helpers of SpriteFileLines
 * directly, on streams and vectors built in memory.
 */
#include "resources/SpriteFileLines.h"
#include "support/EngineTest.h"
#include "support/LogLevelOverride.h"

#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>

#include <gmock/gmock.h>

#include <sstream>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The expected messages below spell this name out as 'sprite.txt', so changing it here means
// changing it in them too.
constexpr const char* SPRITE_FILE = "sprite.txt";

// The nine-line simple example: 2 frames, 3 x 2, slowdown 4, cyan.
const std::string SIMPLE_EXAMPLE = "2\n3\n2\n4\ncyan\nABC\nDEF\nGHI\nJKL";

// The same sprite in the robust format, with # as its transparent character.
const std::string ROBUST_EXAMPLE =
    "<HEADER>\nframes 2\nwidth 3\nheight 2\nslowdown 4\ncolor cyan\ntransparency #\n</HEADER>\n"
    "<BODY>\nABC\nDEF\nend\nGHI\nJKL\nend\n</BODY>\n"
    "<FOOTER>\nversion 1\n</FOOTER>\n";

// A robust file around the given header lines and body lines.
std::string robust(const std::string& headerLines, const std::string& bodyLines,
                   const std::string& footerLines = "version 1\n") {
    // Each argument must be empty or end in a line feed, otherwise its last line would run into
    // the closing tag that follows. The line feed after </FOOTER> matters as well: the loader
    // refuses a file that stops right after that tag.
    return "<HEADER>\n" + headerLines + "</HEADER>\n<BODY>\n" + bodyLines + "</BODY>\n<FOOTER>\n" +
           footerLines + "</FOOTER>\n";
}

// There is no transparency line here, so summaries of files built from this header end in
// "transparency 0", while those of ROBUST_EXAMPLE end in "transparency 35".
const std::string EXAMPLE_HEADER = "frames 2\nwidth 3\nheight 2\nslowdown 4\ncolor cyan\n";
// Two frames of two rows, matching EXAMPLE_HEADER. Each frame is closed by its own "end" line,
// which the simple format doesn't have.
const std::string EXAMPLE_BODY = "ABC\nDEF\nend\nGHI\nJKL\nend\n";

// The caller passes everything between "has " and the full stop. A simple file has no transparency
// line, so its summary stops at the color.
std::string summarySimple(const std::string& numbers) {
    return "ResourceManager::loadSprite(): Sprite file 'sprite.txt' has " + numbers + ".";
}

// The robust summary carries a different function name from the simple one, so a case that went
// through the wrong loader fails on its message.
std::string summaryRobust(const std::string& numbers) {
    return "ResourceManager::loadSpriteRobust(): Sprite file 'sprite.txt' has " + numbers + ".";
}

// Robust files whose frames can't be read end with this message too, under the name loadSprite().
// Failures in the header or footer don't produce it.
const std::string UNABLE_TO_CREATE =
    "ResourceManager::loadSprite(): Unable to create sprite from file 'sprite.txt'.";

// Holds the manager and the helpers that the tests share. Each TEST_F gets its own fixture object,
// but the manager behind it is one instance for the whole process.
class SpriteLoaderTest : public EngineTest {
protected:
    // The log is started before the manager because the manager writes start-up lines, which
    // loaderMessages() later filters out.
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
        resources.startUp();
    }

    // A clean engine, log and working directory for the next case of a table.
    void startAfresh() {
        // GoogleTest runs these two only once around a whole TEST_F, so table tests call them by
        // hand for each entry. Without that, every entry would add to the same log, and a lookup
        // of "s" would return the sprite of the first entry, since the first of two equal labels
        // is the one found.
        TearDown();
        SetUp();
    }

    // Overwrites the same file on each call and passes on the loader's result: 0 when the sprite
    // was stored, -1 when it was refused. Pass a label of your own when one test loads several
    // sprites and looks them up.
    int load(const std::string& contents, const std::string& label = "s") {
        writeFile(SPRITE_FILE, contents);
        return resources.loadSprite(SPRITE_FILE, label);
    }

    // What the loader wrote at the default level: the log less its opening
    // lines.
    std::vector<std::string> loaderMessages() const {
        std::vector<std::string> messages;
        // Keeps the order of the log, so tests can check the sequence of messages as well as their
        // text.
        for (const std::string& line : logLines()) {
            const std::string message = messageOf(line);
            // The start-up's lines (one more on a machine without sound).
            if (message != "LogManager started" && message.rfind("ResourceManager::startUp()", 0) != 0) {
                messages.push_back(message);
            }
        }
        return messages;
    }

    // Gives one string per stored frame. A frame's rows are joined without a separator, so the
    // rows ABC and DEF come back as "ABCDEF", and the width is needed to tell where a row ends.
    static std::vector<std::string> frameStrings(const Sprite& sprite) {
        std::vector<std::string> strings;
        for (int i = 0; i < sprite.getFrameCount(); ++i) {
            strings.push_back(sprite.getFrame(i)->getString());
        }
        return strings;
    }

    // A reference to the singleton, so sprites stored by one table entry are still there for the
    // next unless the fixture restarts it.
    ResourceManager& resources = ResourceManager::getInstance();
};

TEST_F(SpriteLoaderTest, SimpleExampleLoadsWithOnlyItsSummaryLine) {
    ASSERT_EQ(load(SIMPLE_EXAMPLE, "cyan-blocks"), 0);
    const Sprite* sprite = resources.getSprite("cyan-blocks");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getSlowdown(), 4);
    EXPECT_EQ(sprite->getColor(), CYAN);
    // The simple format has no line for a transparent character, and a null character stands for
    // none.
    EXPECT_EQ(sprite->getTransparency(), '\0');
    // The maximum is the frame count declared in the file; getFrameCount() gives the frames really
    // added. A complete file makes the two equal.
    EXPECT_EQ(sprite->getMaxFrameCount(), 2);
    EXPECT_THAT(frameStrings(*sprite), ElementsAre("ABCDEF", "GHIJKL"));
    EXPECT_EQ(sprite->getFrame(1)->getWidth(), 3);
    EXPECT_EQ(sprite->getFrame(1)->getHeight(), 2);
    EXPECT_EQ(resources.getSpriteCount(), 1);
    // The whole list is compared, so one additional warning would fail the test. The color is
    // logged as its number, 6 for CYAN.
    EXPECT_THAT(loaderMessages(),
                ElementsAre(summarySimple("2 frames of width 3 height 2, slowdown 4, color 6")));
}

TEST_F(SpriteLoaderTest, RobustExampleLoadsWithOnlyItsSummaryLine) {
    ASSERT_EQ(load(ROBUST_EXAMPLE, "cyan-blocks"), 0);
    const Sprite* sprite = resources.getSprite("cyan-blocks");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getSlowdown(), 4);
    EXPECT_EQ(sprite->getColor(), CYAN);
    EXPECT_EQ(sprite->getTransparency(), '#');
    EXPECT_EQ(sprite->getMaxFrameCount(), 2);
    EXPECT_THAT(frameStrings(*sprite), ElementsAre("ABCDEF", "GHIJKL"));
    // The transparent character is logged as its character code, so '#' appears as 35.
    EXPECT_THAT(
        loaderMessages(),
        ElementsAre(summaryRobust("2 frames of width 3 height 2, slowdown 4, color 6, transparency 35")));
}

TEST_F(SpriteLoaderTest, FixtureFilesOfBothFormatsAndLineEndingsGiveTheSameSprite) {
    const char* fixtures[] = {"simple-example.txt", "robust-example.txt", "robust-example-crlf.txt",
                              "simple-example-crlf.txt"};
    // All four sprites stay in the manager together, each under its file name. The labels must
    // differ, or getSprite() would keep returning the first one and the later files would go
    // unchecked. Transparency isn't compared, because the simple format can't state one.
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::string path = std::string(LX_FIXTURE_DIR) + "/sprites/" + fixture;
        ASSERT_EQ(resources.loadSprite(path, fixture), 0);
        const Sprite* sprite = resources.getSprite(fixture);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getWidth(), 3);
        EXPECT_EQ(sprite->getHeight(), 2);
        EXPECT_EQ(sprite->getSlowdown(), 4);
        EXPECT_EQ(sprite->getColor(), CYAN);
        EXPECT_THAT(frameStrings(*sprite), ElementsAre("ABCDEF", "GHIJKL"));
    }
}

// One file that must load, with everything expected of the result. The tables fill it by position,
// so reordering the fields would silently mix up the four neighbouring numbers.
struct AcceptedCase {
    const char* name;
    std::string contents;
    // The frames value is checked against both the count of stored frames and the declared
    // maximum.
    int frames, width, height, slowdown;
    Color color;
    // A null character means that the sprite has no transparent character.
    char transparency;
    std::vector<std::string> frameStrings;
    std::vector<std::string> messages; // at the default level, in order
};

TEST_F(SpriteLoaderTest, AcceptedVariations) {
    // Logged ahead of the summary when a robust file has no usable color. It's only a warning: the
    // sprite still loads, as WHITE, which the summary shows as color 7.
    const std::string colorWarning =
        "ResourceManager::loadSpriteRobust(): Invalid or missing color in file 'sprite.txt'. Using "
        "default color.";
    // Some results follow from how header lines are read. With "width 9" and later "width 2", the
    // last one counts, so the row "ab" fits. Only one character after the keyword is taken as the
    // separator, so "color  red" leaves " red", which is no color name. Numbers stop at the first
    // non-digit: "1abc" gives 1, "+2" gives 2 and "3 draws" gives 3. A simple file may have
    // slowdown -5, whereas a robust file with a negative slowdown is refused.
    const AcceptedCase cases[] = {
        {"header lines in another order, the later width counts",
         robust("color red\nwidth 9\nslowdown 1\nheight 1\nframes 1\nwidth 2\n", "ab\nend\n"),
         1,
         2,
         1,
         1,
         RED,
         '\0',
         {"ab"},
         {summaryRobust("1 frames of width 2 height 1, slowdown 1, color 1, transparency 0")}},
        {"slowdown 0 is allowed",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 0\n", "x\nend\n"),
         1,
         1,
         1,
         0,
         WHITE,
         '\0',
         {"x"},
         {colorWarning, summaryRobust("1 frames of width 1 height 1, slowdown 0, color 7, transparency 0")}},
        {"colour with two spaces is no colour",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor  red\n", "x\nend\n"),
         1,
         1,
         1,
         1,
         WHITE,
         '\0',
         {"x"},
         {colorWarning, summaryRobust("1 frames of width 1 height 1, slowdown 1, color 7, transparency 0")}},
        {"colour with a trailing space is no colour",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor red \n", "x\nend\n"),
         1,
         1,
         1,
         1,
         WHITE,
         '\0',
         {"x"},
         {colorWarning, summaryRobust("1 frames of width 1 height 1, slowdown 1, color 7, transparency 0")}},
        {"transparency keyword and one space means none",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor gray\ntransparency \n", "x\nend\n"),
         1,
         1,
         1,
         1,
         GRAY,
         '\0',
         {"x"},
         {summaryRobust("1 frames of width 1 height 1, slowdown 1, color 10, transparency 0")}},
        {"transparency keyword alone means none",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor gray\ntransparency\n", "x\nend\n"),
         1,
         1,
         1,
         1,
         GRAY,
         '\0',
         {"x"},
         {summaryRobust("1 frames of width 1 height 1, slowdown 1, color 10, transparency 0")}},
        {"unknown header, body and footer lines are ignored",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor blue\nauthor me\n", "x\nend\nleftover\n",
                "note\nversion 1\n"),
         1,
         1,
         1,
         1,
         BLUE,
         '\0',
         {"x"},
         {summaryRobust("1 frames of width 1 height 1, slowdown 1, color 4, transparency 0")}},
        {"a frame may hold spaces and the transparency character",
         robust("frames 1\nwidth 3\nheight 1\nslowdown 2\ncolor green\ntransparency .\n", " .x\nend\n"),
         1,
         3,
         1,
         2,
         GREEN,
         '.',
         {" .x"},
         {summaryRobust("1 frames of width 3 height 1, slowdown 2, color 2, transparency 46")}},
        {"numbers read up to the first non-digit",
         robust("frames 1abc\nwidth +2\nheight 1\nslowdown 3 draws\ncolor purple\n", "ab\nend\n"),
         1,
         2,
         1,
         3,
         PURPLE,
         '\0',
         {"ab"},
         {summaryRobust("1 frames of width 2 height 1, slowdown 3, color 9, transparency 0")}},
        {"nothing after the footer is read",
         robust("frames 1\nwidth 1\nheight 1\nslowdown 1\ncolor black\n", "x\nend\n") + "garbage",
         1,
         1,
         1,
         1,
         BLACK,
         '\0',
         {"x"},
         {summaryRobust("1 frames of width 1 height 1, slowdown 1, color 0, transparency 0")}},
        {"simple colour name unknown gives white",
         "1\n2\n1\n-5\nCyan\nab",
         1,
         2,
         1,
         -5,
         WHITE,
         '\0',
         {"ab"},
         {"ResourceManager::loadSprite(): Invalid color 'Cyan' in file 'sprite.txt'. Using default color.",
          summarySimple("1 frames of width 2 height 1, slowdown -5, color 7")}},
        {"simple rows may be spaces",
         "1\n2\n2\n1\norange\n  \n##",
         1,
         2,
         2,
         1,
         ORANGE,
         '\0',
         {"  ##"},
         {summarySimple("1 frames of width 2 height 2, slowdown 1, color 8")}},
        {"simple numbers with white space and trailing text",
         " \t1 frame\n2 wide\n1\n1\nyellow\nab",
         1,
         2,
         1,
         1,
         YELLOW,
         '\0',
         {"ab"},
         {summarySimple("1 frames of width 2 height 1, slowdown 1, color 3")}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before load(), since it clears both the sprite "s" and the log of the previous
        // entry.
        startAfresh();
        ASSERT_EQ(load(c.contents), 0);
        const Sprite* sprite = resources.getSprite("s");
        // An ASSERT, because the checks below use the pointer; it ends the whole test, so later
        // entries don't run after such a failure.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getFrameCount(), c.frames);
        EXPECT_EQ(sprite->getMaxFrameCount(), c.frames);
        EXPECT_EQ(sprite->getWidth(), c.width);
        EXPECT_EQ(sprite->getHeight(), c.height);
        EXPECT_EQ(sprite->getSlowdown(), c.slowdown);
        EXPECT_EQ(sprite->getColor(), c.color);
        EXPECT_EQ(sprite->getTransparency(), c.transparency);
        EXPECT_THAT(frameStrings(*sprite), ElementsAreArray(c.frameStrings));
        EXPECT_THAT(loaderMessages(), ElementsAreArray(c.messages));
    }
}

// One file that must be refused. Only the messages differ between entries; the result of -1 and
// the empty sprite table are the same for all and are checked by the tests.
struct RejectedCase {
    const char* name;
    std::string contents;
    std::vector<std::string> messages; // at the default level, in order
};

// The first line picks the format: exactly <HEADER> means robust, and otherwise it must be a frame
// count above zero that fits in an int. The refused first lines in the tables, such as "0", "-2",
// "frames 2", an empty file and "<HEADER> " with its trailing space, all end here before a summary
// is written.
const std::string INVALID_FIRST_LINE =
    "ResourceManager::loadSprite(): Invalid first line in file 'sprite.txt'.";

// The messages show how far each load got. Without a summary, the header or first lines were
// refused. A summary ending in UNABLE_TO_CREATE means that the frames were wrong, and a summary
// without it means that the footer was. Frames are checked before the footer: when the body is
// missing, a frame error is logged and none about the footer.
std::vector<RejectedCase> rejectedCases() {
    const std::string exampleSummary =
        summaryRobust("2 frames of width 3 height 2, slowdown 4, color 6, transparency 0");
    // Messages count frames from 1, while getFrame() counts from 0.
    const std::string unableToAdd1 =
        "ResourceManager::loadSprite(): Unable to add frame 1 to sprite from file 'sprite.txt'.";
    const std::string unableToAdd2 =
        "ResourceManager::loadSprite(): Unable to add frame 2 to sprite from file 'sprite.txt'.";
    return {
        {"simple file with a line feed after its last row",
         SIMPLE_EXAMPLE + "\n",
         {summarySimple("2 frames of width 3 height 2, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on in file 'sprite.txt'.",
          "There are 10 lines, and there should be 9",
          "Make sure file does not have an extra newline at end.", UNABLE_TO_CREATE}},
        {"simple file with fewer than five lines",
         "1\n2\n1\n1",
         {"ResourceManager::loadSprite(): File 'sprite.txt' has too few lines.",
          "File must have at least 5 lines (frames, width, height, slowdown, color)."}},
        {"simple first row one character short",
         "2\n3\n2\n4\ncyan\nAB\nDEF\nGHI\nJKL",
         {summarySimple("2 frames of width 3 height 2, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on line 6 in file 'sprite.txt'.",
          "Line width 2 != expected width 3.", "Line is 'AB'.", UNABLE_TO_CREATE}},
        {"simple last row one character long",
         "2\n3\n2\n4\ncyan\nABC\nDEF\nGHI\nJKLM",
         {summarySimple("2 frames of width 3 height 2, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on line 9 in file 'sprite.txt'.",
          "Line width 4 != expected width 3.", "Line is 'JKLM'.", UNABLE_TO_CREATE}},
        {"first line <HEADER> with a trailing space",
         "<HEADER> \n" + ROBUST_EXAMPLE.substr(9),
         {INVALID_FIRST_LINE}},
        {"first line 0", "0\n3\n2\n4\ncyan\nABC\nDEF", {INVALID_FIRST_LINE}},
        {"first line negative", "-2\n3\n2\n4\ncyan\nABC\nDEF", {INVALID_FIRST_LINE}},
        {"first line not a number", "frames 2\n", {INVALID_FIRST_LINE}},
        {"empty file", "", {INVALID_FIRST_LINE}},
        {"robust file without a line feed after </FOOTER>",
         ROBUST_EXAMPLE.substr(0, ROBUST_EXAMPLE.size() - 1),
         {summaryRobust("2 frames of width 3 height 2, slowdown 4, color 6, transparency 35"),
          "ResourceManager::getLine(): Error in p_file", "ResourceManager::readData(): Missing '</FOOTER>'.",
          "Found '' instead.", "Make sure file has an extra newline at end.",
          "ResourceManager::loadSpriteRobust(): Unable to read footer from file 'sprite.txt'."}},
        {"empty header section",
         "<HEADER>\n</HEADER>\n<BODY>\n" + EXAMPLE_BODY + "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n",
         {"ResourceManager::loadSpriteRobust(): Unable to read header from file 'sprite.txt'."}},
        {"empty footer section",
         robust(EXAMPLE_HEADER, EXAMPLE_BODY, ""),
         {exampleSummary,
          "ResourceManager::loadSpriteRobust(): Unable to read footer from file 'sprite.txt'."}},
        {"empty line inside the header",
         "<HEADER>\nframes 1\n\nwidth 1\n</HEADER>\n",
         {"ResourceManager::readData(): Missing '</HEADER>'.", "Found '' instead.",
          "Make sure file has an extra newline at end.",
          "ResourceManager::loadSpriteRobust(): Unable to read header from file 'sprite.txt'."}},
        {"body section missing",
         "<HEADER>\n" + EXAMPLE_HEADER + "</HEADER>\n<FOOTER>\nversion 1\n</FOOTER>\n",
         {exampleSummary, "ResourceManager::readData(): Missing '<BODY>'.", "Found '<FOOTER>' instead.",
          "ResourceManager::matchFrame(): Missing frame line. Frame height 0 != expected height 2.",
          unableToAdd1, UNABLE_TO_CREATE}},
        {"empty body section",
         robust(EXAMPLE_HEADER, ""),
         {exampleSummary,
          "ResourceManager::matchFrame(): Missing frame line. Frame height 0 != expected height 2.",
          unableToAdd1, UNABLE_TO_CREATE}},
        {"body holds fewer frames than declared",
         robust(EXAMPLE_HEADER, "ABC\nDEF\nend\n"),
         {exampleSummary,
          "ResourceManager::matchFrame(): Missing frame line. Frame height 0 != expected height 2.",
          unableToAdd2, UNABLE_TO_CREATE}},
        {"last frame without its end",
         robust(EXAMPLE_HEADER, "ABC\nDEF\nend\nGHI\nJKL\n"),
         {exampleSummary, "ResourceManager::matchFrame(): Missing 'end' after frame.", "Found '' instead.",
          unableToAdd2, UNABLE_TO_CREATE}},
        {"frame with one row too many",
         robust(EXAMPLE_HEADER, "ABC\nDEF\nXYZ\nend\nGHI\nJKL\nend\n"),
         {exampleSummary, "ResourceManager::matchFrame(): Missing 'end' after frame.", "Found 'XYZ' instead.",
          unableToAdd1, UNABLE_TO_CREATE}},
        {"a row reading end inside a 3-wide frame",
         robust(EXAMPLE_HEADER, "ABC\nend\nend\nGHI\nJKL\nend\n"),
         {exampleSummary,
          "ResourceManager::matchFrame(): Missing frame line. Frame height 1 != expected height 2.",
          unableToAdd1, UNABLE_TO_CREATE}},
        {"robust row of the wrong width",
         robust(EXAMPLE_HEADER, "ABC\nDEF\nend\nGHI\nJK\nend\n"),
         {exampleSummary,
          "ResourceManager::matchFrame(): Error on frame line. Line width 2 != expected width 3.",
          "Line is 'JK'.", unableToAdd2, UNABLE_TO_CREATE}},
        {"frames keyword without separator",
         robust("frames3\nwidth 3\nheight 2\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing frames in file 'sprite.txt'."}},
        {"framesets counts as a frames line",
         robust("framesets 4\nwidth 3\nheight 2\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing frames in file 'sprite.txt'."}},
        {"frames keyword alone",
         robust("frames\nwidth 3\nheight 2\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing frames in file 'sprite.txt'."}},
        {"width missing",
         robust("frames 2\nheight 2\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing width in file 'sprite.txt'."}},
        {"height 0",
         robust("frames 2\nwidth 3\nheight 0\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing height in file 'sprite.txt'."}},
        {"slowdown -1",
         robust("frames 2\nwidth 3\nheight 2\nslowdown -1\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing slowdown in file 'sprite.txt'."}},
        {"slowdown missing",
         robust("frames 2\nwidth 3\nheight 2\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing slowdown in file 'sprite.txt'."}},
        // The version check writes at trace level only: a default run sees
        // the summary line and nothing about the failure.
        {"version 2", robust(EXAMPLE_HEADER, EXAMPLE_BODY, "version 2\n"), {exampleSummary}},
        {"version missing", robust(EXAMPLE_HEADER, EXAMPLE_BODY, "author me\n"), {exampleSummary}},
    };
}

TEST_F(SpriteLoaderTest, RejectedFilesWriteTheirLinesAndStoreNothing) {
    // The vector returned by the call lives until the loop ends, so the reference c stays valid in
    // the body.
    for (const RejectedCase& c : rejectedCases()) {
        SCOPED_TRACE(c.name);
        startAfresh();
        EXPECT_EQ(load(c.contents), -1);
        EXPECT_EQ(resources.getSpriteCount(), 0);
        // Checked besides the count, to show that a refused file can't be found under its label
        // either.
        EXPECT_EQ(resources.getSprite("s"), nullptr);
        EXPECT_THAT(loaderMessages(), ElementsAreArray(c.messages));
    }
}

// The start of an executable: no line feed, NUL bytes, bytes above 127.
std::string binaryBytes() {
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one.
    const char bytes[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\xff\xfe";
    // The length is given because the bytes contain NULs: built from the pointer alone, the string
    // would stop after 7 of its 12 bytes. The 1 taken off is the literal's own terminating NUL.
    return std::string(bytes, sizeof bytes - 1);
}

// Sprite files come from outside: a header may declare anything, and a
// number may not fit in an int. None of it may be taken on trust.
std::vector<RejectedCase> hostileCases() {
    const std::string invalidLine = "ResourceManager::loadSprite(): Invalid number on line ";
    // The line counts need 64 bits: 5 + 2000000000 x 2 is 4000000005, and 5 + 2147483647 x
    // 2147483647 is 4611686014132420614. With height 0 the sum is 5, which a five-line file meets,
    // so only the separate height check refuses it. The robust format has no line count to
    // compare, so two billion declared frames fail at frame 3, the first that the body lacks.
    // Version 4294967297 is 2^32 + 1, which would pass as 1 if it were cut down to 32 bits.
    return {
        {"simple header declaring two billion frames",
         "2000000000\n3\n2\n4\ncyan\nABC\nDEF\nGHI\nJKL",
         {summarySimple("2000000000 frames of width 3 height 2, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on in file 'sprite.txt'.",
          "There are 9 lines, and there should be 4000000005",
          "Make sure file does not have an extra newline at end.", UNABLE_TO_CREATE}},
        {"simple frames x height beyond 32 bits",
         "2147483647\n3\n2147483647\n4\ncyan\nABC",
         {summarySimple("2147483647 frames of width 3 height 2147483647, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on in file 'sprite.txt'.",
          "There are 6 lines, and there should be 4611686014132420614",
          "Make sure file does not have an extra newline at end.", UNABLE_TO_CREATE}},
        {"simple frames x negative height",
         "2000000000\n3\n-2000000000\n4\ncyan\nABC",
         {summarySimple("2000000000 frames of width 3 height -2000000000, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Error on in file 'sprite.txt'.",
          "There are 6 lines, and there should be -3999999999999999995",
          "Make sure file does not have an extra newline at end.", UNABLE_TO_CREATE}},
        {"simple frames of height 0 fit any five-line file",
         "2000000000\n3\n0\n4\ncyan",
         {summarySimple("2000000000 frames of width 3 height 0, slowdown 4, color 6"),
          "ResourceManager::loadSprite(): Invalid frame height 0 in file 'sprite.txt'.", UNABLE_TO_CREATE}},
        {"first line beyond int", "99999999999\n3\n2\n4\ncyan\nABC\nDEF", {INVALID_FIRST_LINE}},
        {"simple width beyond int",
         "1\n99999999999\n1\n1\ncyan\nA",
         {invalidLine + "2 in file 'sprite.txt'.", UNABLE_TO_CREATE}},
        {"simple height below int",
         "1\n1\n-2147483649\n1\ncyan\nA",
         {invalidLine + "3 in file 'sprite.txt'.", UNABLE_TO_CREATE}},
        {"simple slowdown not a number",
         "1\n1\n1\nfast\ncyan\nA",
         {invalidLine + "4 in file 'sprite.txt'.", UNABLE_TO_CREATE}},
        {"simple height with a sign only",
         "1\n1\n-\n1\ncyan\nA",
         {invalidLine + "3 in file 'sprite.txt'.", UNABLE_TO_CREATE}},
        {"robust header declaring two billion frames",
         robust("frames 2000000000\nwidth 3\nheight 2\nslowdown 4\ncolor cyan\n", EXAMPLE_BODY),
         {summaryRobust("2000000000 frames of width 3 height 2, slowdown 4, color 6, transparency 0"),
          "ResourceManager::matchFrame(): Missing frame line. Frame height 0 != expected height 2.",
          "ResourceManager::loadSprite(): Unable to add frame 3 to sprite from file 'sprite.txt'.",
          UNABLE_TO_CREATE}},
        {"robust header declaring huge frames",
         robust("frames 2147483647\nwidth 2147483647\nheight 2147483647\nslowdown 0\ncolor red\n",
                EXAMPLE_BODY),
         {summaryRobust(
              "2147483647 frames of width 2147483647 height 2147483647, slowdown 0, color 1, transparency 0"),
          "ResourceManager::matchFrame(): Error on frame line. Line width 3 != expected width 2147483647.",
          "Line is 'ABC'.",
          "ResourceManager::loadSprite(): Unable to add frame 1 to sprite from file 'sprite.txt'.",
          UNABLE_TO_CREATE}},
        {"robust frames beyond int",
         robust("frames 99999999999\nwidth 3\nheight 2\nslowdown 4\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing frames in file 'sprite.txt'."}},
        {"robust slowdown below int",
         robust("frames 2\nwidth 3\nheight 2\nslowdown -99999999999\n", EXAMPLE_BODY),
         {"ResourceManager::loadSpriteRobust(): Invalid or missing slowdown in file 'sprite.txt'."}},
        {"robust version far beyond int",
         robust(EXAMPLE_HEADER, EXAMPLE_BODY, "version 4294967297\n"),
         {summaryRobust("2 frames of width 3 height 2, slowdown 4, color 6, transparency 0")}},
        {"binary without line feeds", binaryBytes(), {INVALID_FIRST_LINE}},
    };
}

// The messages pin down where each load stops: at a number that doesn't fit, at the line count, at
// the height, or at the first frame that the file doesn't hold.
TEST_F(SpriteLoaderTest, HostileHeadersFailBeforeAnythingLargeIsMade) {
    for (const RejectedCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        startAfresh();
        EXPECT_EQ(load(c.contents), -1);
        EXPECT_EQ(resources.getSpriteCount(), 0);
        EXPECT_THAT(loaderMessages(), ElementsAreArray(c.messages));
    }
}

TEST_F(SpriteLoaderTest, HugeFrameCountFixtureFails) {
    const std::string path = std::string(LX_FIXTURE_DIR) + "/sprites/robust-huge-frame-count.txt";
    EXPECT_EQ(resources.loadSprite(path, "huge"), -1);
    // The error names frame 2, so frame 1 had been read by then; a sprite that is only partly
    // filled isn't stored.
    EXPECT_EQ(resources.getSpriteCount(), 0);
    EXPECT_TRUE(logContains("Unable to add frame 2 to sprite"));
}

TEST_F(SpriteLoaderTest, LongLinesAndManyStrayLinesAreHandled) {
    // 1 << 20 is 1048576, the width that appears in the message and in the header below. These
    // loads share one engine and one log, so each logContains() looks for text that only its own
    // load can write.
    const std::string megabyte(1 << 20, 'x');
    // A row of a megabyte where three characters are expected.
    EXPECT_EQ(load("1\n3\n1\n1\nred\n" + megabyte), -1);
    EXPECT_TRUE(logContains("Line width 1048576 != expected width 3."));
    // A one-line file of a megabyte.
    EXPECT_EQ(load(megabyte), -1);
    // A frame really a megabyte wide loads.
    ASSERT_EQ(load(robust("frames 1\nwidth 1048576\nheight 1\nslowdown 1\n", megabyte + "\nend\n"), "wide"),
              0);
    // The size is compared rather than the text, which keeps a failure from printing a megabyte.
    EXPECT_EQ(resources.getSprite("wide")->getFrame(0)->getString().size(), megabyte.size());
    // Half a million empty lines after a small simple header.
    EXPECT_EQ(load("1\n1\n1\n1\nred\nx" + std::string(500000, '\n')), -1);
    // Five header lines, the row "x" and 500000 empty lines after it make 500006, against 5 + 1 x
    // 1 = 6 expected.
    EXPECT_TRUE(logContains("There are 500006 lines, and there should be 6"));
    // The one sprite is "wide"; the refused loads before and after it left nothing behind.
    EXPECT_EQ(resources.getSpriteCount(), 1);
}

TEST_F(SpriteLoaderTest, MissingFileIsReported) {
    EXPECT_EQ(resources.loadSprite("no-such-file.txt", "s"), -1);
    EXPECT_THAT(loaderMessages(),
                ElementsAre("ResourceManager::loadSprite(): Unable to open file 'no-such-file.txt'."));
}

TEST_F(SpriteLoaderTest, ADirectoryIsNoSprite) {
    std::filesystem::create_directory(workDir / "folder");
    // Only the result is checked, not the messages: on some platforms a directory can be opened
    // and fails at the first read, on others the opening itself fails.
    EXPECT_EQ(resources.loadSprite("folder", "s"), -1);
    EXPECT_EQ(resources.getSpriteCount(), 0);
}

TEST_F(SpriteLoaderTest, FiveHundredSpritesFillTheTableAndTheNextIsNotOpened) {
    // The smallest sprite, one frame of one character. The file is written once and loaded again
    // for each label.
    writeFile(SPRITE_FILE, "1\n1\n1\n1\nred\nx");
    for (int i = 0; i < MAX_SPRITES; ++i) {
        // Appended rather than "s" + std::to_string(i), which GCC 12 at -O3
        // warns about falsely (-Wrestrict).
        std::string label = "s";
        label += std::to_string(i);
        ASSERT_EQ(resources.loadSprite(SPRITE_FILE, label), 0) << i;
    }
    EXPECT_EQ(resources.getSpriteCount(), MAX_SPRITES);
    // The file doesn't exist on purpose. If the loader tried to open it before checking for space,
    // the last message would be about opening the file and not about the full array.
    EXPECT_EQ(resources.loadSprite("no-such-file.txt", "one-too-many"), -1);
    EXPECT_EQ(resources.getSpriteCount(), MAX_SPRITES);
    EXPECT_EQ(messageOf(logLines().back()), "ResourceManager::loadSprite(): Sprite array full.");
    // The labels run from s0 to s(MAX_SPRITES - 1), so this name is tied to a limit of 500 and has
    // to follow if the limit changes.
    EXPECT_NE(resources.getSprite("s499"), nullptr);

    // Shutting down empties the table, and the load at the end shows that its places can be used
    // again.
    resources.shutDown();
    EXPECT_EQ(resources.getSpriteCount(), 0);
    EXPECT_EQ(resources.getSprite("s0"), nullptr);
    EXPECT_EQ(messageOf(logLines().back()), "ResourceManager::shutDown()");
    EXPECT_EQ(resources.loadSprite(SPRITE_FILE, "again"), 0);
}

TEST_F(SpriteLoaderTest, DuplicateLabelsAreBothStoredAndTheFirstIsFound) {
    // The two sprites differ in color, cyan and then red, so the color tells which one the lookup
    // returned.
    ASSERT_EQ(load(SIMPLE_EXAMPLE, "twin"), 0);
    ASSERT_EQ(load("1\n1\n1\n1\nred\nx", "twin"), 0);
    EXPECT_EQ(resources.getSpriteCount(), 2);
    const Sprite* found = resources.getSprite("twin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getColor(), CYAN);
}

TEST_F(SpriteLoaderTest, LookupIsExactAndAMissWritesNothingByDefault) {
    ASSERT_EQ(load(SIMPLE_EXAMPLE, "Title"), 0);
    // The three misses cover a difference in case, an additional character and a missing one, so
    // neither a prefix match nor a trimmed label would pass.
    EXPECT_EQ(resources.getSprite("title"), nullptr);
    EXPECT_EQ(resources.getSprite("Title "), nullptr);
    EXPECT_EQ(resources.getSprite("Titl"), nullptr);
    EXPECT_NE(resources.getSprite("Title"), nullptr);
    EXPECT_EQ(loaderMessages().size(), 1u); // the summary line only
}

TEST_F(SpriteLoaderTest, TraceLinesTellWhichLoaderRanAndWhatWasStored) {
    // The lines checked here include some that a default run doesn't show, such as the one for a
    // sprite not found. The level is raised after SetUp() and before the first load.
    const LogLevelOverride tracing(3);
    ASSERT_EQ(load(ROBUST_EXAMPLE, "r"), 0);
    EXPECT_TRUE(logContains("ResourceManager::loadSprite(): Loading robust sprite from file 'sprite.txt'."));
    EXPECT_TRUE(logContains("ResourceManager::loadSpriteRobust(): File 'sprite.txt' has version 1."));
    EXPECT_TRUE(logContains("ResourceManager::loadSprite(): Loaded sprite 'r' from file 'sprite.txt'."));

    // The log still holds the lines of the robust load, so the checks after this look for text
    // that names the simple format or the label 'q'.
    ASSERT_EQ(load(SIMPLE_EXAMPLE, "q"), 0);
    EXPECT_TRUE(logContains("ResourceManager::loadSprite(): Loading simple sprite from file 'sprite.txt'."));
    EXPECT_TRUE(logContains("ResourceManager::loadSprite(): Creating sprite with 2 frames."));
    EXPECT_TRUE(logContains("ResourceManager::loadSprite(): Loaded sprite 'q' from file 'sprite.txt'."));

    // The only place where the version error can be seen: at the default level the same file logs
    // just its summary, as the table of rejected files expects.
    EXPECT_EQ(load(robust(EXAMPLE_HEADER, EXAMPLE_BODY, "version 2\n"), "v2"), -1);
    EXPECT_TRUE(
        logContains("ResourceManager::loadSpriteRobust(): Invalid or missing version in file 'sprite.txt'."));
    EXPECT_FALSE(logContains("Loaded sprite 'v2'"));

    EXPECT_EQ(resources.getSprite("nobody"), nullptr);
    EXPECT_TRUE(logContains("ResourceManager::getSprite(): Sprite 'nobody' not found."));
}

TEST_F(SpriteLoaderTest, GetLineDropsTheCarriageReturnAndRefusesAnUnterminatedLine) {
    // Covers the four kinds of line: ended by carriage return and line feed, ended by a line feed
    // alone, empty, and cut off without a line feed.
    std::istringstream in("first\r\nsecond\n\nlast \r");
    EXPECT_EQ(SpriteFileLines::getLine(in), "first");
    EXPECT_EQ(SpriteFileLines::getLine(in), "second");
    // An empty line and a failed read both give an empty string. Only the log tells them apart,
    // which is why two messages are expected for the five calls.
    EXPECT_EQ(SpriteFileLines::getLine(in), "");
    EXPECT_EQ(SpriteFileLines::getLine(in), ""); // no line feed after it
    EXPECT_EQ(SpriteFileLines::getLine(in), ""); // past the end
    EXPECT_THAT(loaderMessages(), ElementsAre("ResourceManager::getLine(): Error in p_file",
                                              "ResourceManager::getLine(): Error in p_file"));
}

TEST_F(SpriteLoaderTest, ReadDataGathersASectionAndLeavesTheStreamAfterIt) {
    std::istringstream in("<BODY>\nab\ncd\n</BODY>\nnext\n");
    EXPECT_THAT(SpriteFileLines::readData(in, "BODY"), ElementsAre("ab", "cd"));
    // Shows that the closing tag was consumed too, so the next section can be read from the same
    // stream.
    EXPECT_EQ(SpriteFileLines::getLine(in), "next");

    // An empty line inside a section counts as a failure, since getLine() returns the same for the
    // end of the stream. The "ab" already gathered is dropped, and the caller gets an empty list.
    std::istringstream unclosed("<BODY>\nab\n\ncd\n</BODY>\n");
    EXPECT_TRUE(SpriteFileLines::readData(unclosed, "BODY").empty());
}

TEST_F(SpriteLoaderTest, MatchLineTakesTheLastMatchAndRemovesEveryMatchingLine) {
    std::vector<std::string> lines{"width 3", "height 2", "width 7", "widthy", "other"};
    // Lines match by prefix, so "width 3", "width 7" and "widthy" all match and are all removed.
    // The last one decides, and having no number it gives 0 rather than 7.
    EXPECT_EQ(SpriteFileLines::matchLineInt(lines, "width"), 0); // "widthy" came last
    EXPECT_THAT(lines, ElementsAre("height 2", "other"));
    // No match gives -1 and leaves the list alone. This differs from the 0 for a match without a
    // number, and lets the loader accept "slowdown 0" yet refuse a header with no slowdown line.
    EXPECT_EQ(SpriteFileLines::matchLineInt(lines, "frames"), -1);
    EXPECT_THAT(lines, ElementsAre("height 2", "other"));

    std::vector<std::string> colors{"color red", "x", "color  blue", "colo"};
    // Exactly one character after the keyword is dropped, so the second space stays in the result.
    // "colo" is shorter than the keyword and remains in the list.
    EXPECT_EQ(SpriteFileLines::matchLineStr(colors, "color"), " blue");
    EXPECT_THAT(colors, ElementsAre("x", "colo"));
    // A line that is just the keyword gives an empty string and is still removed.
    EXPECT_EQ(SpriteFileLines::matchLineStr(colors, "x"), "");
    EXPECT_THAT(colors, ElementsAre("colo"));
}

TEST_F(SpriteLoaderTest, MatchFrameConsumesRowsAndEnd) {
    std::vector<std::string> body{"ab", "cd", "end", "ef", "gh", "end", "rest"};
    // Each call takes the frame's rows and its "end" from the front of the list, here three lines,
    // so repeated calls walk through the body frame by frame.
    const Frame first = SpriteFileLines::matchFrame(body, 2, 2);
    EXPECT_EQ(first.getString(), "abcd");
    EXPECT_EQ(first.getWidth(), 2);
    EXPECT_EQ(first.getHeight(), 2);
    EXPECT_EQ(SpriteFileLines::matchFrame(body, 2, 2).getString(), "efgh");
    // Two calls used up 2 x 3 lines. What follows the last frame stays in the list, which is how a
    // robust file can carry stray body lines and still load.
    EXPECT_THAT(body, ElementsAre("rest"));

    std::vector<std::string> empty;
    // Failure is reported as a frame of width and height 0 with no text, so a caller has to test
    // for that before adding the frame to a sprite.
    const Frame none = SpriteFileLines::matchFrame(empty, 2, 2);
    EXPECT_EQ(none.getWidth(), 0);
    EXPECT_EQ(none.getHeight(), 0);
    EXPECT_EQ(none.getString(), "");
}

} // namespace
} // namespace lx::test
