#include "support/EngineTest.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/Color.h>
#include <lumivex/display/DisplayManager.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAreArray;

class DisplayManagerTest : public EngineTest {
protected:
    static DisplayManager& display() { return DisplayManager::getInstance(); }
};

TEST_F(DisplayManagerTest, DrawStringAlignsOnTheGivenCell) {
    struct Case {
        std::string text;
        Alignment alignment;
        float x;
        std::vector<float> expectedX;
    };
    const std::vector<Case> cases = {
        {"abc", ALIGN_CENTER, 10, {9, 10, 11}},
        {"abcd", ALIGN_CENTER, 10, {8, 9, 10, 11}},
        {"a", ALIGN_CENTER, 10, {10}},
        {"abc", ALIGN_RIGHT, 10, {7, 8, 9}},
        {"abc", ALIGN_LEFT, 10, {10, 11, 12}},
        {"abc", static_cast<Alignment>(7), 10, {10, 11, 12}},
        {"abc", ALIGN_CENTER, 10.5f, {9.5f, 10.5f, 11.5f}},
        {"", ALIGN_RIGHT, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' alignment " + std::to_string(c.alignment) + " at x " +
                     std::to_string(c.x));
        recorder.clear();
        EXPECT_EQ(display().drawString(Vector(c.x, 4), c.text, c.alignment, CYAN), 0);
        std::vector<float> drawnX;
        std::string drawnText;
        for (const DrawnCell& cell : recorder.currentFrame()) {
            drawnX.push_back(cell.position.x);
            drawnText += cell.ch;
            EXPECT_EQ(cell.position.y, 4.0f);
            EXPECT_EQ(cell.color, CYAN);
        }
        EXPECT_THAT(drawnX, ElementsAreArray(c.expectedX));
        EXPECT_EQ(drawnText, c.text);
    }
}

TEST_F(DisplayManagerTest, ColourTableGivesEveryValueItsRgba) {
    struct Row {
        int value;
        Rgba rgba;
    };
    const std::vector<Row> table = {
        {COLOR_NONE, {255, 255, 255, 255}},
        {BLACK, {0, 0, 0, 255}},
        {RED, {255, 0, 0, 255}},
        {GREEN, {0, 255, 0, 255}},
        {YELLOW, {255, 255, 0, 255}},
        {BLUE, {0, 0, 255, 255}},
        {MAGENTA, {255, 0, 255, 255}},
        {CYAN, {0, 255, 255, 255}},
        {WHITE, {255, 255, 255, 255}},
        {ORANGE, {255, 165, 0, 255}},
        {PURPLE, {128, 0, 128, 255}},
        {GRAY, {128, 128, 128, 255}},
        {FADED_RED, {255, 0, 0, 128}},
        {FADED_GREEN, {0, 255, 0, 128}},
        {FADED_YELLOW, {255, 255, 0, 128}},
        {FADED_BLUE, {0, 0, 255, 128}},
        {FADED_MAGENTA, {255, 0, 255, 128}},
        {FADED_CYAN, {0, 255, 255, 128}},
        {FADED_ORANGE, {255, 165, 0, 128}},
        {FADED_PURPLE, {128, 0, 128, 128}},
        {19, {255, 255, 255, 255}},
        {SKY_BLUE, {90, 160, 255, 255}},
        {VIOLET, {210, 110, 255, 255}},
        {FADED_SKY_BLUE, {150, 200, 255, 128}},
        {FADED_VIOLET, {230, 170, 255, 128}},
        {FADED_ROSE, {255, 170, 170, 128}},
    };
    ASSERT_EQ(table.size(), 26u);
    for (const Row& row : table) {
        SCOPED_TRACE("colour " + std::to_string(row.value));
        EXPECT_TRUE(isDrawableColor(row.value));
        EXPECT_EQ(colorToRgba(row.value), row.rgba);
    }
    for (const int outside : {-2, 25, 30, -100}) {
        EXPECT_FALSE(isDrawableColor(outside)) << outside;
    }
}

TEST_F(DisplayManagerTest, ColourOutsideTheTableKeepsThePreviousCharactersColour) {
    display().drawCh({0, 0}, 'a', FADED_GREEN);
    display().drawCh({1, 0}, 'b', static_cast<Color>(25));
    display().drawCh({2, 0}, 'c', static_cast<Color>(-2));
    display().swapBuffers();
    // It carries over into the next frame too.
    display().drawCh({3, 0}, 'd', static_cast<Color>(LAST_COLOR_VALUE + 1));
    display().drawCh({4, 0}, 'e', static_cast<Color>(19));
    display().drawCh({5, 0}, 'f', static_cast<Color>(100));

    std::vector<Color> colours;
    for (const auto* frame : {&recorder.lastFrame(), &recorder.currentFrame()}) {
        for (const DrawnCell& cell : *frame) {
            colours.push_back(cell.color);
        }
    }
    EXPECT_THAT(colours, ElementsAreArray({FADED_GREEN, FADED_GREEN, FADED_GREEN, FADED_GREEN,
                                           static_cast<Color>(19), static_cast<Color>(19)}));
}

TEST_F(DisplayManagerTest, WithoutWindowOrRecorderDrawingLogsAndFails) {
    FrameRecorder::attach(nullptr);
    startLog();
    EXPECT_EQ(display().drawCh({1, 1}, 'x', RED), -1);
    EXPECT_EQ(display().drawString({1, 1}, "ab", ALIGN_LEFT, RED), 0);
    EXPECT_EQ(display().swapBuffers(), -1);
    EXPECT_EQ(display().swapBuffers(), -1);
    EXPECT_EQ(logLinesWith("DisplayManager::drawCh(): No window allocated.").size(), 3u);
    EXPECT_EQ(logLinesWith("DisplayManager::swapBuffers(): No window allocated.").size(), 2u);
}

TEST_F(DisplayManagerTest, GridIs84By32CellsOf1024By768Pixels) {
    EXPECT_EQ(display().getHorizontalChars(), 84);
    EXPECT_EQ(display().getVerticalChars(), 32);
    EXPECT_EQ(display().getHorizontalPixels(), 1024);
    EXPECT_EQ(display().getVerticalPixels(), 768);
    EXPECT_FLOAT_EQ(display().charWidth(), 1024.0f / 84.0f);
    EXPECT_FLOAT_EQ(display().charHeight(), 24.0f);
}

// Points DISPLAY at an X server that does not exist for one test.
class UnreachableDisplay {
public:
    UnreachableDisplay() {
        if (const char* current = std::getenv("DISPLAY")) {
            saved = current;
        }
        setenv("DISPLAY", ":9997", 1);
    }
    ~UnreachableDisplay() {
        if (saved) {
            setenv("DISPLAY", saved->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    UnreachableDisplay(const UnreachableDisplay&) = delete;
    UnreachableDisplay& operator=(const UnreachableDisplay&) = delete;

private:
    std::optional<std::string> saved;
};

TEST_F(DisplayManagerTest, NoReachableDisplayFailsStartUpWithoutEndingTheProcess) {
    struct Case {
        bool fontPresent;
        const char* expectedLine;
    };
    const std::vector<Case> cases = {
        {true, "DisplayManager::startUp(): Unable to allocate RenderWindow."},
        {false, "DisplayManager::startUp(): Error loading font file 'lx-font.ttf'."},
    };
    const UnreachableDisplay noDisplay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        std::filesystem::remove(workDir / FONT_FILE_NAME);
        if (c.fontPresent) {
            std::filesystem::copy_file(std::filesystem::path(LX_RUNTIME_DIR) / FONT_FILE_NAME,
                                       workDir / FONT_FILE_NAME);
        }
        LogManager::getInstance().shutDown();
        startLog();
        EXPECT_EQ(display().startUp(), -1);
        EXPECT_FALSE(display().hasWindow());
        EXPECT_FALSE(display().isStarted());
        EXPECT_EQ(logLinesWith(c.expectedLine).size(), 1u);
    }
}

} // namespace
} // namespace lx::test
