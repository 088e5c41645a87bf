#pragma once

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
