#pragma once

#include <lumivex/world/Object.h>

#include <array>
#include <vector>

// The blocks of rows a lock has cleared, bursting out of the well to both
// sides: drawn in the margins beside the well (over its walls, never over
// its cells), in the colours of the pieces they were, thinning and fading
// over BURST_FRAMES frames. More rows burst wider. A picture only: it takes
// the game's events and changes nothing in play.
class ClearBurst : public lx::Object {
public:
    static constexpr int BURST_FRAMES = 9;
    // Columns of margin each side of the well the blocks fly through, the
    // wall's two included.
    static constexpr int MARGIN_COLUMNS = 5;

    ClearBurst();

    int eventHandler(const lx::Event* event) override;
    // Counts the frames shown: the burst lasts as many frames, however the
    // passes run.
    int draw() override;

protected:
    ~ClearBurst() override = default;

private:
    // A cleared row: the screen row it stood in and the tile type of each of
    // its ten cells (0 where none was found).
    struct ClearedRow {
        int screenRow;
        std::array<int, 10> types;
    };

    void noteRow(float lineY);
    void drawBlock(const ClearedRow& row, int fromWall, int side) const;

    std::vector<ClearedRow> rows;
    // The first screen column of the well's cells, and the first after them.
    float leftOfWell = 0.0f;
    float rightOfWell = 0.0f;
    int age = BURST_FRAMES;
    // Rows go on joining the burst until the placement's score is told.
    bool collecting = false;
};
