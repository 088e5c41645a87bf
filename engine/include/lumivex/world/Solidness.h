#pragma once

namespace lx {

enum Solidness : int {
    BLOCKING = 0,   // collides and blocks other blocking objects
    PASSABLE = 1,   // collides (gets events) but never blocks nor is blocked
    INTANGIBLE = 2, // never collides
};

} // namespace lx
