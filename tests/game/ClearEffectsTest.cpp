#include "files/Settings.h"
#include "game/PlayTest.h"
#include "game/PlayfieldSupport.h"
#include "play/ClearBanner.h"
#include "play/ClearBurst.h"
#include "play/GameStart.h"

#include <algorithm>
#include <set>

namespace lx::test {
namespace {

// The well's cells on screen, and the margins the burst may use beside it.
constexpr int WELL_LEFT = 32;
constexpr int WELL_RIGHT = 51;
constexpr int WELL_TOP = 3;
constexpr int WELL_BOTTOM = 27;
constexpr int LEFT_MARGIN = 27;
constexpr int RIGHT_MARGIN = 56;
// Where the words and the level beside the well may be written.
constexpr int BANNER_LEFT = 54;
constexpr int BANNER_RIGHT = 68;
constexpr int PASSES_WATCHED = 35;

bool inWell(int x, int y) { return x >= WELL_LEFT && x <= WELL_RIGHT && y >= WELL_TOP && y <= WELL_BOTTOM; }
bool inBurstMargin(int x) {
    return (x >= LEFT_MARGIN && x < WELL_LEFT) || (x > WELL_RIGHT && x <= RIGHT_MARGIN);
}

// A cell drawn differently with the effects than without them.
struct Changed {
    int x;
    int y;
    Color color;
};

class ClearEffectsTest : public PlayTest {
protected:
    // The frames of the pass before and of the passes after a lock that
    // clears the bottom `rows` rows (Z tiles, the last column an I piece's),
    // from a game begun with the effects on or off. Every run begins the same
    // game afresh.
    std::vector<std::vector<DrawnCell>> framesAroundClear(int rows, bool effects) {
        if (countOfType("Score") == 0) {
            // The program, with the menu put away by a first game.
            startGame();
        }
        send(EventLose());
        send(EventEnd());
        passes(1);
        PlaySettings settings;
        settings.effects = effects;
        beginGame(1, 7, GameKind::PLAYED, settings);
        EXPECT_EQ(countOfType("ClearBurst"), effects ? 1 : 0);
        placeTiles(grid(), GRID_ROWS - rows,
                   std::vector<std::string>(static_cast<std::size_t>(rows), "ZZZZZZZZZ."));
        passes(1);
        std::vector<std::vector<DrawnCell>> frames{recorder.lastFrame()};
        lockPiece(grid(), I_PIECE, {{9, 21}, {9, 22}, {9, 23}, {9, 24}});
        for (int pass = 0; pass < PASSES_WATCHED; ++pass) {
            passes(1);
            frames.push_back(recorder.lastFrame());
        }
        return frames;
    }

    // The cells right of the score panel that differ between two frames.
    static std::vector<Changed> changes(const std::vector<DrawnCell>& with,
                                        const std::vector<DrawnCell>& without) {
        const auto on = byCell(with);
        const auto off = byCell(without);
        std::vector<Changed> found;
        for (std::size_t i = 0; i < on.size(); ++i) {
            const int x = static_cast<int>(i % SCREEN_WIDTH);
            if (x >= 26 && (on[i].ch != off[i].ch || on[i].color != off[i].color)) {
                found.push_back({x, static_cast<int>(i / SCREEN_WIDTH), on[i].color});
            }
        }
        return found;
    }

    // The last character drawn into each cell, row by row; blank cells are
    // spaces without a colour.
    static std::vector<DrawnCell> byCell(const std::vector<DrawnCell>& frame) {
        std::vector<DrawnCell> cells(SCREEN_WIDTH * SCREEN_HEIGHT);
        for (const DrawnCell& cell : frame) {
            const auto x = static_cast<std::size_t>(cell.position.x);
            const auto y = static_cast<std::size_t>(cell.position.y);
            if (cell.position.x >= 0 && cell.position.y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT) {
                cells[y * SCREEN_WIDTH + x] = cell.ch == ' ' ? DrawnCell{} : cell;
            }
        }
        return cells;
    }

    static constexpr std::size_t SCREEN_WIDTH = 84;
    static constexpr std::size_t SCREEN_HEIGHT = 32;
};

TEST_F(ClearEffectsTest, BurstFliesOutBesideTheWellForNineFramesAndGrowsWithTheRows) {
    int lastCells = 0;
    int lastHeight = 0;
    for (int rows = 1; rows <= 4; ++rows) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        const auto without = framesAroundClear(rows, false);
        const auto with = framesAroundClear(rows, true);
        // Until a clear, the effects draw nothing.
        EXPECT_TRUE(changes(with.front(), without.front()).empty());
        int cells = 0;
        std::set<int> burstRows;
        for (int pass = 0; pass < PASSES_WATCHED; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            int burstCells = 0;
            const auto after = static_cast<std::size_t>(pass + 1);
            for (const Changed& change : changes(with[after], without[after])) {
                ASSERT_FALSE(inWell(change.x, change.y)) << change.x << "," << change.y;
                if (inBurstMargin(change.x)) {
                    ++burstCells;
                    burstRows.insert(change.y);
                    // The cleared blocks' colours, full at first and faded at the end.
                    const std::vector<Color> colours =
                        pass < 5 ? std::vector<Color>{RED, CYAN} : std::vector<Color>{FADED_RED, FADED_CYAN};
                    EXPECT_NE(std::find(colours.begin(), colours.end(), change.color), colours.end());
                } else {
                    EXPECT_TRUE(change.x >= BANNER_LEFT && change.x <= BANNER_RIGHT && pass < 30)
                        << change.x << "," << change.y;
                }
            }
            EXPECT_EQ(burstCells > 0, pass < ClearBurst::BURST_FRAMES);
            cells += burstCells;
        }
        // Once over, the effects leave the frame as it would be without them.
        EXPECT_TRUE(changes(with.back(), without.back()).empty());
        const int height = *burstRows.rbegin() - *burstRows.begin() + 1;
        EXPECT_GT(cells, lastCells);
        EXPECT_GT(height, lastHeight);
        lastCells = cells;
        lastHeight = height;
    }
}

struct BannerCase {
    const char* name;
    Key levelKey;
    int rows;
    const char* word;
    const char* points;
    const char* levelBanner;
};

class ClearBannerTest : public ClearEffectsTest, public ::testing::WithParamInterface<BannerCase> {};

// A quadruple at level 1 scores 1000 and so raises the level: the points are
// those of the level it was made at.
INSTANTIATE_TEST_SUITE_P(Clears, ClearBannerTest,
                         ::testing::Values(BannerCase{"single", NUM1, 1, "SINGLE", "+100", ""},
                                           BannerCase{"double_at_3", NUM3, 2, "DOUBLE", "+360", ""},
                                           BannerCase{"triple", NUM1, 3, "TRIPLE", "+500", ""},
                                           BannerCase{"quadruple", NUM1, 4, "QUADRUPLE", "+1000", "LEVEL 2"}),
                         caseName<BannerCase>);

TEST_P(ClearBannerTest, SaysWhatTheClearWasWorthForAboutASecond) {
    const BannerCase& clear = GetParam();
    startGame(clear.levelKey);
    placeTiles(grid(), GRID_ROWS - clear.rows,
               std::vector<std::string>(static_cast<std::size_t>(clear.rows), "ZZZZZZZZZ."));
    lockPiece(grid(), I_PIECE, {{9, 21}, {9, 22}, {9, 23}, {9, 24}});
    const auto besideTheWell = [this](int row) {
        std::string text = shown(BANNER_LEFT, row, BANNER_RIGHT - BANNER_LEFT + 1, 1);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(" \n") + 1);
        return text;
    };
    passes(1);
    EXPECT_EQ(besideTheWell(12), clear.word);
    EXPECT_EQ(besideTheWell(13), clear.points);
    EXPECT_EQ(besideTheWell(16), clear.levelBanner);
    // The panel's level flashes with the banner: lit, then its own colour.
    const auto panelLevel = [this] { return FrameRecorder::cellAt(recorder.lastFrame(), 7, 12); };
    ASSERT_NE(panelLevel(), nullptr);
    const Color ownColour = YELLOW;
    EXPECT_EQ(panelLevel()->color, *clear.levelBanner != '\0' ? WHITE : ownColour);
    passes(4);
    EXPECT_EQ(panelLevel()->color, ownColour);

    passes(ClearBanner::SHOWN_FRAMES - 5);
    EXPECT_EQ(besideTheWell(12), clear.word);
    passes(1);
    EXPECT_EQ(besideTheWell(12), "");
    EXPECT_EQ(besideTheWell(13), "");
    EXPECT_EQ(besideTheWell(16), "");
}

TEST_F(ClearEffectsTest, GameOverPictureGetsNothingAdded) {
    startGame();
    placeTiles(grid(), 24, {"ZZZZZZZZZ."});
    lockPiece(grid(), I_PIECE, {{9, 21}, {9, 22}, {9, 23}, {9, 24}});
    // The game is lost in the same pass (as Escape loses it).
    send(EventLose());
    passes(1);
    for (int y = 0; y < 32; ++y) {
        for (const int x : {LEFT_MARGIN, 28, 29, 30, 53, 54, 55, 56}) {
            const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), x, y);
            EXPECT_TRUE(cell == nullptr || cell->ch == ' ' || cell->ch == '[' || cell->ch == ']')
                << x << "," << y << " " << cell->ch;
        }
    }
    EXPECT_EQ(shown(0, 0, 84, 32).find("SINGLE"), std::string::npos);
}

} // namespace
} // namespace lx::test
