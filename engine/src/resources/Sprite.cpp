/*
 * Keeps a sprite's frames in an array whose capacity is fixed at construction. pushFrame fills it
 * in order, and getFrame and draw accept only indexes below frameCount.
 */
#include <lumivex/resources/Sprite.h>

#include <lumivex/core/LogManager.h>

namespace lx {

// A negative capacity becomes 0, so pushFrame then refuses every frame. The array is sized from
// maxFrameCount, which must therefore be declared before frames in the class.
Sprite::Sprite(int maxFrames)
    : maxFrameCount(maxFrames > 0 ? maxFrames : 0),
      frames(new Frame[static_cast<std::size_t>(maxFrameCount)]) {}

// The copy shares the original's frames and does not free them, so it must not outlive the
// original.
Sprite::Sprite(const Sprite& other)
    : width(other.width),
      height(other.height),
      frameCount(other.frameCount),
      maxFrameCount(other.maxFrameCount),
      color(other.color),
      slowdown(other.slowdown),
      frames(other.frames),
      label(other.label),
      transparency(other.transparency),
      ownsFrames(false) {}

Sprite::~Sprite() {
    if (ownsFrames) {
        delete[] frames;
    }
}

const Frame* Sprite::getFrame(int index) const {
    if (index < 0 || index >= frameCount) {
        return nullptr;
    }
    return &frames[index];
}

int Sprite::pushFrame(const Frame& frame) {
    if (frameCount >= maxFrameCount) {
        return -1;
    }
    frames[frameCount] = frame;
    ++frameCount;
    return 0;
}

int Sprite::draw(int frameNumber, Vector position) const {
    const LogManager& log = LogManager::getInstance();
    if (frameNumber < 0 || frameNumber >= frameCount) {
        log.writeLog(2, "Sprite::draw(): Frame number %d out of range.", frameNumber);
        return -1;
    }
    log.writeLog(3, "Sprite::draw(): Drawing frame %d at position (%.1f,%.1f)", frameNumber,
                 static_cast<double>(position.x), static_cast<double>(position.y));
    return frames[frameNumber].draw(position, color, transparency);
}

} // namespace lx
