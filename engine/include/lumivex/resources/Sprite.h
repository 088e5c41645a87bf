#pragma once

#include <lumivex/display/Color.h>
#include <lumivex/resources/Frame.h>
#include <lumivex/world/Vector.h>

#include <string>

namespace lx {

// A fixed number of equal-size frames drawn in one colour. A sprite owns its
// frames array; a copy made with the copy constructor shares the original's
// frames and never releases them, so the original must outlive it.
class Sprite {
public:
    explicit Sprite(int maxFrames);
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite();

    int getWidth() const { return width; }
    void setWidth(int value) { width = value; }
    int getHeight() const { return height; }
    void setHeight(int value) { height = value; }
    int getFrameCount() const { return frameCount; }
    int getMaxFrameCount() const { return maxFrameCount; }
    Color getColor() const { return color; }
    void setColor(Color value) { color = value; }
    int getSlowdown() const { return slowdown; }
    void setSlowdown(int value) { slowdown = value; }
    const std::string& getLabel() const { return label; }
    void setLabel(const std::string& value) { label = value; }
    char getTransparency() const { return transparency; }
    void setTransparency(char value) { transparency = value; }

    // Frame number `index`, or null when out of range.
    const Frame* getFrame(int index) const;

    // Copies the frame into the next free slot; -1 when every slot is used.
    int pushFrame(const Frame& frame);

    // -1 when the frame number is out of range.
    int draw(int frameNumber, Vector position) const;

private:
    int width = 0;
    int height = 0;
    int frameCount = 0;
    int maxFrameCount;
    Color color = WHITE;
    int slowdown = 1;
    Frame* frames;
    std::string label;
    char transparency = 0;
    bool ownsFrames = true;
};

} // namespace lx
