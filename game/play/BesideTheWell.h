#pragma once

// Where the banners beside the well stand: centred in the free space right of
// the well, under the held piece's panel and left of the next pieces'.
inline constexpr float BANNER_COLUMN = 61.0f;
inline constexpr float CLEAR_WORD_ROW = 12.0f;
inline constexpr float LEVEL_ROW = 16.0f;
// Where the score panel writes the level's number.
inline constexpr float PANEL_LEVEL_COLUMN = 7.0f;
inline constexpr float PANEL_LEVEL_ROW = 12.0f;
