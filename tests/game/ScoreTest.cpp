/*
 * Drives the score panel with game events and checks what it counts, announces and draws. Tests
 * open a game through startAt, add points through placement, then compare the getters, the levels
 * caught by a listener or the characters on screen. One Score object lives through all games of a
 * test, so what carries over from game to game can be checked. The expected scores rest on one
 * order: points are scaled by the level held before the placement, and the level rises afterwards.
 */
#include "rules/GameEvents.h"
#include "screens/Score.h"
#include "support/GameTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>

#include <array>
#include <string>
#include <vector>

namespace lx::test {
namespace {

// Builds the picture of an empty area in the form shown() is compared with: each row padded to
// full width and closed by a newline, the last row included.
std::string blank(int width, int height) {
    std::string text;
    for (int row = 0; row < height; ++row) {
        text.append(static_cast<std::size_t>(width), ' ').append("\n");
    }
    return text;
}

// A score panel on its own, with a listener for every level it announces.
class ScoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
        // Constructing the panel and the listener is all it takes for send() to reach them; no
        // call here registers either one.
        score = new Score;
        auto* listener = new Recorder;
        listener->onEvent = [this](const Event& event) {
            // The type check must come first, because the static_cast below is only valid for an
            // event that really is an EventLevel.
            if (event.getType() == LEVEL_EVENT) {
                levelsAnnounced.push_back(static_cast<const EventLevel&>(event).getLevel());
            }
        };
    }

    // A new game at `level`; the level it announces is forgotten.
    void startAt(int level) {
        // The event has been handled by the time send() returns; otherwise the clear below would
        // run too early and the start's own announcement would show up in the results.
        send(EventStart(level));
        levelsAnnounced.clear();
    }

    // Points are given before scaling, so the score may grow by more than `points`. Leaving out
    // `rows` scores without touching the line count.
    static void placement(int points, int rows = 0) { send(EventScore(points, rows)); }

    Score* score = nullptr;
    std::vector<int> levelsAnnounced;
};

TEST_F(ScoreTest, PointsOfOnePlacementByLevelAndRows) {
    // Each entry is the base points times 1 + 0.1 for every level above the first: three rows at
    // level 7 give 500 * 1.6 = 800.
    constexpr std::array<std::array<int, 4>, 10> POINTS{{
        // 1 row, 2, 3, 4 rows; one line per level from 1 to 10
        {100, 300, 500, 1000},
        {110, 330, 550, 1100},
        {120, 360, 600, 1200},
        {130, 390, 650, 1300},
        {140, 420, 700, 1400},
        {150, 450, 750, 1500},
        {160, 480, 800, 1600},
        {170, 510, 850, 1700},
        {180, 540, 900, 1800},
        {190, 570, 950, 1900},
    }};
    for (std::size_t i = 0; i < POINTS.size(); ++i) {
        for (std::size_t j = 0; j < POINTS[i].size(); ++j) {
            const int level = static_cast<int>(i) + 1;
            const int rows = static_cast<int>(j) + 1;
            // A fresh game for each entry keeps sums and raised levels out of the next one. Four
            // rows at level 1 reach 1000, the threshold of level 2, yet count at the factor of
            // level 1.
            startAt(level);
            placement(basePoints(rows), rows);
            EXPECT_EQ(score->getScore(), POINTS[i][j]) << "level " << level << ", " << rows << " rows";
            EXPECT_EQ(score->getLines(), rows);
        }
    }
}

// In single precision the factor of level 4 lies just under 1.3: 90 points
// scale to 116.99999 and add 116, where double precision would add 117.
TEST_F(ScoreTest, ScalingIsInSinglePrecisionAndTruncated) {
    startAt(4);
    placement(90);
    EXPECT_EQ(score->getScore(), 116);
}

TEST_F(ScoreTest, PlacementsWithoutPointsStillCountTheirRows) {
    startAt(3);
    // Zero and negative points both leave the score at 0, while the 7 rows sent with -1 are still
    // added.
    placement(0, 0);
    EXPECT_EQ(score->getScore(), 0);
    placement(-1, 7);
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_EQ(score->getHighScore(), 0);
    EXPECT_EQ(score->getLines(), 7);
    EXPECT_TRUE(levelsAnnounced.empty());
}

TEST_F(ScoreTest, ThresholdsRaiseTheLevelOneAnnouncementAtATimeInAscendingOrder) {
    struct Case {
        const char* what;
        int startLevel;
        std::vector<int> points;
        std::vector<int> announced;
        int finalScore;
    };
    // At level 5 the factor is 1.4: 10714 points scale to 14999.6 and count as 14999, one short of
    // level 6. One more point scales to 1.4, counts as 1 and lands exactly on 15000.
    const std::vector<Case> cases{
        {"just short of the first threshold", 1, {999}, {}, 999},
        {"exactly at it", 1, {1000}, {2}, 1000},
        {"two thresholds in one placement", 1, {3000}, {2, 3}, 3000},
        {"started at 5: nothing before 15000", 5, {10714}, {}, 14999},
        {"started at 5: 6 at 15000", 5, {10714, 1}, {6}, 15000},
        {"up to 9, and 10 not before a million", 1, {999999}, {2, 3, 4, 5, 6, 7, 8, 9}, 999999},
        {"10 at a million", 1, {999999, 1}, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1000000},
        {"a higher start level never falls", 8, {5000}, {}, 8500},
    };
    for (const Case& c : cases) {
        startAt(c.startLevel);
        for (const int points : c.points) {
            placement(points);
        }
        // Comparing whole vectors catches a skipped, repeated or misordered level, which a look at
        // the final level alone would miss.
        EXPECT_EQ(levelsAnnounced, c.announced) << c.what;
        EXPECT_EQ(score->getLevel(), c.announced.empty() ? c.startLevel : c.announced.back()) << c.what;
        EXPECT_EQ(score->getScore(), c.finalScore) << c.what;
    }
}

TEST_F(ScoreTest, HighScoreFollowsTheScoreAndOutlivesTheGame) {
    startAt(1);
    placement(300, 2);
    EXPECT_EQ(score->getHighScore(), 300);
    placement(100, 1);
    EXPECT_EQ(score->getHighScore(), 400);

    // The second game starts from 0 under a high score of 400: its first 300 points leave that
    // alone, the next 300 make 600 and raise it.
    startAt(1);
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_EQ(score->getLines(), 0);
    EXPECT_EQ(score->getHighScore(), 400);
    placement(300, 2);
    EXPECT_EQ(score->getHighScore(), 400);
    placement(300, 2);
    EXPECT_EQ(score->getHighScore(), 600);
}

TEST_F(ScoreTest, StartAtLevelZeroOrLessKeepsTheLevelButStillStartsAfresh) {
    for (const int badLevel : {0, -3}) {
        startAt(6);
        // Leaves points and rows behind, so the zeros checked below prove a reset. The 750 scaled
        // points are too few to raise level 6.
        placement(500, 3);
        startAt(badLevel);
        EXPECT_TRUE(score->isActive());
        EXPECT_EQ(score->getLevel(), 6);
        EXPECT_EQ(score->getScore(), 0);
        EXPECT_EQ(score->getLines(), 0);
    }
    // Unlike a real start, a refused one announces nothing.
    send(EventStart(-1));
    EXPECT_TRUE(levelsAnnounced.empty());
}

TEST_F(ScoreTest, EveryKeyIsHandledButOnlyAPressOfEscapeActs) {
    startAt(2);
    const EventKeyboard escapeReleased(ESCAPE, KEY_RELEASED);
    const EventKeyboard enterPressed(ENTER, KEY_PRESSED);
    // The handler is called directly to see its answer: 1 for a keyboard event, even one that
    // changes nothing, and 0 for the others tried here.
    EXPECT_EQ(score->eventHandler(&escapeReleased), 1);
    EXPECT_EQ(score->eventHandler(&enterPressed), 1);
    EXPECT_TRUE(score->isActive());

    const EventMouse click(MOUSE_CLICKED, LEFT_BUTTON, Vector(3, 3));
    const EventLose lose;
    EXPECT_EQ(score->eventHandler(&click), 0);
    EXPECT_EQ(score->eventHandler(&lose), 0);
    EXPECT_TRUE(score->isActive());
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
}

TEST_F(ScoreTest, PanelIsDrawnOnlyDuringAGame) {
    const std::string titleRow = "|_______SCORE_______|\n";
    passes(1);
    EXPECT_EQ(shown(5, 2, 21, 15), blank(21, 15));
    startAt(1);
    passes(1);
    EXPECT_EQ(shown(5, 3, 21, 1), titleRow);
    tap(ESCAPE);
    passes(1);
    // The menu's banner reaches into the panel's corner: the rows above it stay clear.
    EXPECT_EQ(shown(5, 2, 21, 2), blank(21, 2));
}

TEST_F(ScoreTest, NumbersAboveTheCapAreHeldThereAndTheHighScoreWithThem) {
    startAt(1);
    // Fills score and lines to the cap in one step, so the single point and row that follow would
    // carry both past it.
    placement(SCORE_CAP, SCORE_CAP);
    placement(1, 1);
    passes(1);
    EXPECT_EQ(shown(5, 5, 21, 11),
              "| Score:            |\n"
              "| 1874919423        |\n"
              "|                   |\n"
              "| High Score:       |\n"
              "| 1874919423        |\n"
              "|                   |\n"
              "| Level:            |\n"
              "| 10                |\n"
              "|                   |\n"
              "| Lines:            |\n"
              "| 1874919423        |\n");
    EXPECT_EQ(score->getScore(), SCORE_CAP);
    EXPECT_EQ(score->getHighScore(), SCORE_CAP);
    EXPECT_EQ(score->getLines(), SCORE_CAP);
}

} // namespace
} // namespace lx::test
