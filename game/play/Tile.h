#pragma once

#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <string_view>

// Tile types. 1 to 7 are the pieces, each piece's ghost is its type plus
// GHOST_OFFSET, and the grid's border has two types of its own.
inline constexpr int EMPTY_TILE = 0;
inline constexpr int I_PIECE = 1;
inline constexpr int O_PIECE = 2;
inline constexpr int J_PIECE = 3;
inline constexpr int L_PIECE = 4;
inline constexpr int T_PIECE = 5;
inline constexpr int S_PIECE = 6;
inline constexpr int Z_PIECE = 7;
inline constexpr int PIECE_TYPES = 7;
inline constexpr int GHOST_OFFSET = 7;
inline constexpr int UPPER_WALL_TILE = -3; // beside the well, above its top row
inline constexpr int WALL_TILE = -2;       // the walls and the floor

constexpr bool isGhostType(int tileType) { return tileType > PIECE_TYPES && tileType <= 2 * PIECE_TYPES; }

// The colour every tile of a type is drawn in (also the preview panels'),
// in the palette in force.
lx::Color tileColor(int tileType);
// The two characters a tile of the type shows in the palette in force, or ""
// for the tile sprite's own.
std::string_view tileGlyphs(int tileType);

// One playfield cell made visible: two characters wide, one row tall, its
// position the centre of the cell. Pieces, placed tiles, the ghost and the
// grid's walls and floor are all tiles. A tile looks after itself when rows
// are cleared or dropped, when the game is lost and when it ends.
class Tile : public lx::Object {
public:
    Tile(lx::Vector where, int typeOfTile);

    int eventHandler(const lx::Event* event) override;
    // Follows a change of palette before drawing.
    int draw() override;

    int getTileType() const { return tileType; }
    // Recolours a ghost for another piece; ghosts stay ghosts.
    void setTileType(int newType);

protected:
    ~Tile() override = default;

private:
    // Piece tiles take row events and the game-over colour; ghosts and the
    // border do not.
    bool takesRowEvents() const;
    int clearLine(float lineY);
    int moveDown(float lineY);
    void showGameOver();
    void useColor(lx::Color color);

    int tileType;
    bool gameOverShown = false;
    // The palette changes counted when the tile last chose its look.
    int paletteSeen = 0;
};
