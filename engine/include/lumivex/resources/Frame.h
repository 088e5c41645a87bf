#pragma once

#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

#include <string>

namespace lx {

// One picture of a sprite: `height` rows of `width` characters, concatenated
// top row first with no separator.
class Frame {
public:
    Frame() = default;
    Frame(int frameWidth, int frameHeight, std::string characters);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::string& getString() const { return frameString; }

    // Draws the frame centred on the position; cells holding the
    // transparency character (when it is not 0) are left alone. -1 when the
    // frame is empty.
    int draw(Vector position, Color color, char transparency) const;

private:
    int width = 0;
    int height = 0;
    std::string frameString;
};

} // namespace lx
