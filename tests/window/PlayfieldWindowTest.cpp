/*
 * Draws tiles of several types into the well and checks the colour of the pixels where each should
 * appear. Tiles are added by column and row, the world is drawn once, and the frame is read back
 * while still being drawn, without a swap. Each case's cell is then turned into a pixel area,
 * whose ink is compared with the tile's colour as blended over black.
 */
#include "play/Grid.h"
#include "play/Tile.h"
#include "play/TileColorManager.h"
#include "program/Assets.h"
#include "window/WindowTest.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/WorldManager.h>

#include <cmath>
#include <filesystem>

namespace lx::test {
namespace {

// What a colour looks like over the black cell: faded ones at half strength.
sf::Color painted(Color color) {
    // Black adds nothing to the blend, so each channel is just scaled by alpha and rounded: 200 at
    // alpha 128 gives 100.39, so 100.
    const Rgba rgba = colorToRgba(color);
    const auto over = [&rgba](unsigned char channel) {
        return static_cast<sf::Uint8>(std::lround(channel * rgba.a / 255.0));
    };
    return {over(rgba.r), over(rgba.g), over(rgba.b)};
}

class PlayfieldWindowTest : public WindowTest {};

TEST_F(PlayfieldWindowTest, TilesShowInTheirColoursInTheCellsOfTheWell) {
    std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / "sprites",
                                              workDir / "sprites");
    openWindow();
    ResourceManager::getInstance().startUp();
    TileColorManager::getInstance().startUp();
    loadAssets();
    auto* grid = new Grid;

    struct Case {
        const char* what;
        int column;
        int row;
        int type;
    };
    const Case cases[] = {
        {"I piece, bottom left", 0, 24, I_PIECE},
        {"T piece, mid-well", 5, 10, T_PIECE},
        {"Z piece, top right", 9, 0, Z_PIECE},
        {"L piece", 2, 17, L_PIECE},
        {"ghost of the O piece", 3, 20, O_PIECE + GHOST_OFFSET},
        {"left wall", -1, 5, WALL_TILE},
        {"floor", 6, 25, WALL_TILE},
    };
    // The wall cases lie outside columns 0 to 9 and rows 0 to 24, and are expected on screen
    // without being added.
    for (const Case& c : cases) {
        if (c.type != WALL_TILE) {
            grid->addTile(c.column, c.row, c.type);
        }
    }
    WorldManager::getInstance().draw();
    const sf::Image frame = frameBeingDrawn();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cell (32 + 2k, 3 + r) and the one to its right: "[]".
        const float x = 32.0f + 2.0f * static_cast<float>(c.column);
        // For the T piece at column 5, row 10, this gives x = 42 and y = 13; the left wall's
        // column -1 gives x = 30.
        const float y = 3.0f + static_cast<float>(c.row);
        const PixelRect left = backgroundCellOf(x, y);
        const PixelRect both{left.left, left.top, backgroundCellOf(x + 1, y).right, left.bottom};
        const sf::Color expected = painted(tileColor(c.type));
        const Ink ink = inkIn(inside(frame, both), expected);
        // A minimum amount of ink, so that a cell left blank cannot pass.
        EXPECT_GT(ink.pixels, 30);
        EXPECT_TRUE(ink.allShadesOf);
        EXPECT_NEAR(ink.brightest.r, expected.r, 3);
        EXPECT_NEAR(ink.brightest.g, expected.g, 3);
        EXPECT_NEAR(ink.brightest.b, expected.b, 3);
    }

    // An empty cell of the well shows the grey background, nothing of a tile.
    const Ink empty = inkIn(inside(frame, backgroundCellOf(40, 15)), painted(GRAY));
    // Cell (40, 15) is column 4, row 12, which no case fills.
    EXPECT_TRUE(empty.allShadesOf);
}

} // namespace
} // namespace lx::test
