#pragma once

#include "rules/TileTypes.h"

#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <string_view>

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
