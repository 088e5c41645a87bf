#pragma once

#include <lumivex/world/Vector.h>

#include <string>

namespace lx {

class Sprite;

// The playback state of one object: which frame of a shared sprite shows and
// for how many draws it has shown. A slowdown count of -1 freezes it.
class Animation {
public:
    void setSprite(Sprite* newSprite) { sprite = newSprite; }
    Sprite* getSprite() const { return sprite; }

    // Relabels the sprite itself, for every animation that plays it.
    void setName(const std::string& name);
    std::string getName() const;

    // Leaves the index unchanged (and logs) when out of the sprite's range.
    void setIndex(int newIndex);
    int getIndex() const { return index; }
    void setSlowdownCount(int count) { slowdownCount = count; }
    int getSlowdownCount() const { return slowdownCount; }

    // Draws the current frame centred on the position and advances; -1 when
    // there is no sprite.
    int draw(Vector position);

private:
    Sprite* sprite = nullptr;
    int index = 0;
    int slowdownCount = 0;
};

} // namespace lx
