/*
 * Checks the tile palettes by what the display is given as well as by the colour lookup. A fixture
 * draws a lone tile, reads its two cells back from the last recorded frame, and the parameterised
 * test turns their colours into contrast ratios against black and counts the distinct ones. A
 * plain test pins the classic colours without starting an engine. The last test switches palette
 * during a game and reads the next frame.
 */
#include "game/PlayTest.h"
#include "play/PieceLook.h"
#include "play/TileColorManager.h"

#include <lumivex/world/WorldManager.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace lx::test {
namespace {

// WCAG 2 contrast against black of a colour as the display paints it: a
// colour drawn at alpha a over black counts as the colour times a / 255.
double contrastOnBlack(Rgba rgba) {
    const auto linear = [&rgba](unsigned char channel) {
        // Alpha scales the encoded channel before the curve is applied, so 255 at alpha 128 enters
        // as about 0.502 and comes out near 0.216.
        const double c = channel * (rgba.a / 255.0) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(rgba.r) + 0.7152 * linear(rgba.g) + 0.0722 * linear(rgba.b);
    // Black has luminance 0, which leaves 0.05 as the divisor. The ratio runs from 1 for black to
    // 21 for white; 4.5 needs a luminance of 0.175 and 3.0 needs 0.1.
    return (luminance + 0.05) / 0.05;
}

// The two bounds are lowest allowed contrast ratios. No colour can fall below 1.0, so that value
// switches the check off. ownCharacters decides whether seven different character pairs are
// expected or a single shared one.
struct PaletteCase {
    const char* name;
    Palette palette;
    double pieceAtLeast;
    double ghostAtLeast;
    bool ownCharacters;
};

class PaletteTest : public PlayTest, public ::testing::WithParamInterface<PaletteCase> {
protected:
    // What the display was given for a tile of `tileType` standing alone.
    DrawnCell drawnTile(int tileType) {
        // Centred on x 43, the tile covers cells 42 and 43 of row 10, so both halves are read.
        auto* tile = new Tile(Vector(43.0f, 10.5f), tileType);
        passes(1);
        const DrawnCell* left = FrameRecorder::cellAt(recorder.lastFrame(), 42, 10);
        const DrawnCell* right = FrameRecorder::cellAt(recorder.lastFrame(), 43, 10);
        // Scheduled before the null check, so that the early return does not leave a tile standing
        // where the next call reads.
        WorldManager::getInstance().scheduleDeletion(tile);
        if (left == nullptr || right == nullptr) {
            ADD_FAILURE() << "tile " << tileType << " not drawn";
            return {};
        }
        DrawnCell pair = *left;
        // The character is kept only when both halves match, so a tile drawn as [] returns '\0'.
        // The colour is that of the left half; the full pair goes into pairs.
        pair.ch = right->ch == left->ch ? left->ch : '\0';
        pairs[tileType] = {left->ch, right->ch};
        return pair;
    }

    // Filled by drawnTile under the tile type, so a type must be drawn before its entry is
    // compared.
    std::map<int, std::string> pairs;
};

// Classic keeps the original colours, so it is measured but held to nothing.
INSTANTIATE_TEST_SUITE_P(Palettes, PaletteTest,
                         ::testing::Values(PaletteCase{"classic", Palette::CLASSIC, 1.0, 1.0, false},
                                           PaletteCase{"bright", Palette::BRIGHT, 4.5, 3.0, false},
                                           PaletteCase{"shapes", Palette::SHAPES, 4.5, 3.0, true}),
                         caseName<PaletteCase>);

TEST_P(PaletteTest, EveryPieceAndGhostReadsOnBlackAndThePiecesDiffer) {
    const PaletteCase& look = GetParam();
    startEngine();
    TileColorManager::getInstance().setPalette(look.palette);
    std::set<int> pieceColours;
    std::set<std::string> pieceCharacters;
    std::printf("%-7s piece  contrast  ghost contrast\n", look.name);
    for (int piece = I_PIECE; piece <= PIECE_TYPES; ++piece) {
        SCOPED_TRACE(std::string(1, pieceLetter(piece)));
        const DrawnCell solid = drawnTile(piece);
        const DrawnCell ghost = drawnTile(piece + GHOST_OFFSET);
        const double pieceContrast = contrastOnBlack(colorToRgba(solid.color));
        const double ghostContrast = contrastOnBlack(colorToRgba(ghost.color));
        std::printf("        %c      %5.2f     %5.2f\n", pieceLetter(piece), pieceContrast, ghostContrast);
        EXPECT_GE(pieceContrast, look.pieceAtLeast);
        EXPECT_GE(ghostContrast, look.ghostAtLeast);
        // The contrast was measured on the frame; these two checks tie the frame to the colour
        // lookup.
        EXPECT_EQ(solid.color, tileColor(piece));
        EXPECT_EQ(ghost.color, tileColor(piece + GHOST_OFFSET));
        pieceColours.insert(solid.color);
        pieceCharacters.insert(pairs[piece]);
        // A ghost shows its piece's characters, only fainter.
        EXPECT_EQ(pairs[piece + GHOST_OFFSET], pairs[piece]);
    }
    // The sets drop duplicates, so two pieces sharing a colour would leave 6. A single character
    // pair means the pieces differ by colour alone.
    EXPECT_EQ(pieceColours.size(), 7u);
    EXPECT_EQ(pieceCharacters.size(), look.ownCharacters ? 7u : 1u);
}

TEST(PaletteColoursTest, ClassicKeepsTheOriginalColours) {
    // Read at index piece - 1, so both lists must keep the order of the piece numbers.
    const std::vector<Color> pieces{CYAN, YELLOW, BLUE, ORANGE, PURPLE, GREEN, RED};
    const std::vector<Color> ghosts{FADED_CYAN,   FADED_YELLOW, FADED_BLUE, FADED_ORANGE,
                                    FADED_PURPLE, FADED_GREEN,  FADED_RED};
    for (int piece = I_PIECE; piece <= PIECE_TYPES; ++piece) {
        EXPECT_EQ(paletteColor(Palette::CLASSIC, piece), pieces[static_cast<std::size_t>(piece - 1)]);
        EXPECT_EQ(paletteColor(Palette::CLASSIC, piece + GHOST_OFFSET),
                  ghosts[static_cast<std::size_t>(piece - 1)]);
        EXPECT_EQ(paletteGlyphs(Palette::CLASSIC, piece), "");
    }
}

class LivePaletteTest : public PlayTest {};

TEST_F(LivePaletteTest, PaletteChangedInAGameRedrawsTheStackThePieceAndThePreviews) {
    startGame();
    // A grid cell appears at x = 32 + 2 * column, y = 3 + row: the J at column 0, row 24 is read
    // at (32, 27), and the T at column 4, row 10 at (40, 13).
    placeTiles(grid(), 24, {"JJJJ......"});
    putPiece(T_PIECE, 4, 10);
    passes(1);
    // A cell that was not drawn gives COLOR_NONE, so the comparison fails instead of following a
    // null pointer.
    const auto colourAt = [this](int x, int y) {
        const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), x, y);
        return cell != nullptr ? cell->color : COLOR_NONE;
    };
    EXPECT_EQ(colourAt(32, 27), BLUE);
    EXPECT_EQ(shown(32, 27, 2, 1), "[]\n");
    EXPECT_EQ(colourAt(40, 13), PURPLE);

    TileColorManager::getInstance().setPalette(Palette::SHAPES);
    // Nothing is placed again after the switch; one pass has to be enough to show the new look.
    passes(1);
    EXPECT_EQ(colourAt(32, 27), SKY_BLUE);
    EXPECT_EQ(shown(32, 27, 2, 1), "()\n");
    EXPECT_EQ(colourAt(40, 13), VIOLET);
    EXPECT_EQ(shown(40, 13, 2, 1), "<>\n");
    // The ghost under the piece, fainter in the same characters.
    EXPECT_EQ(colourAt(40, 26), FADED_VIOLET);
    EXPECT_EQ(shown(40, 26, 2, 1), "<>\n");
    // The next pieces show their own characters too; at most one of five is
    // an O, whose characters are the classic ones.
    const std::string queue = shown(69, 2, 10, 26);
    int own = 0;
    for (int piece = I_PIECE; piece <= PIECE_TYPES; ++piece) {
        // O is left out because its pair would be found even if the previews had kept the classic
        // look. Each kind counts once, however often it is queued.
        own += piece != O_PIECE && queue.find(paletteGlyphs(Palette::SHAPES, piece)) != std::string::npos ? 1
                                                                                                          : 0;
    }
    EXPECT_GE(own, 1) << queue;
}

} // namespace
} // namespace lx::test
