#pragma once

#include <lumivex/world/Object.h>

// One straight stretch of the garden's wall, `length` cells long from the
// cell (column, row), to the right or downwards. Blocks the vine.
class Wall : public lx::Object {
public:
    Wall(int column, int row, int length, bool vertical);
    int draw() override;

private:
    int length;
    bool vertical;
};
