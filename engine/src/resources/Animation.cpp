/*
 * Plays a sprite's frames: each draw() shows the current frame, then counts towards the next one
 * and wraps after the last. Without a sprite, the calls that need one log a line and change
 * nothing.
 */
#include <lumivex/resources/Animation.h>

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/Sprite.h>

namespace lx {

void Animation::setName(const std::string& name) {
    if (sprite == nullptr) {
        LogManager::getInstance().writeLog(2, "Animation::setName(): No sprite.");
        return;
    }
    sprite->setLabel(name);
}

std::string Animation::getName() const { return sprite != nullptr ? sprite->getLabel() : std::string(); }

void Animation::setIndex(int newIndex) {
    const LogManager& log = LogManager::getInstance();
    if (sprite == nullptr) {
        log.writeLog(2, "Animation::setIndex(): No sprite.");
        return;
    }
    if (newIndex < 0 || newIndex >= sprite->getFrameCount()) {
        log.writeLog(2, "Animation::setIndex(): Invalid index %d.", newIndex);
        return;
    }
    // The slowdown count carries on, so the new frame may show for fewer draws than usual.
    index = newIndex;
}

int Animation::draw(Vector position) {
    const LogManager& log = LogManager::getInstance();
    if (sprite == nullptr) {
        log.writeLog(3, "Animation::draw(): No sprite.");
        return -1;
    }
    const char* label = sprite->getLabel().c_str();
    log.writeLog(3, "Animation::draw(): Drawing sprite '%s' at index %d.", label, index);
    sprite->draw(index, position);
    // A count of -1 freezes the animation: the frame is drawn, but neither count nor index moves.
    if (slowdownCount == -1) {
        return 0;
    }
    int count = slowdownCount + 1;
    // With a slowdown of 3 the count goes 1, 2, then back to 0 with the next frame, so each frame
    // is drawn three times.
    if (count >= sprite->getSlowdown()) {
        count = 0;
        ++index;
        if (index >= sprite->getFrameCount()) {
            log.writeLog(3,
                         "Animation::draw(): Looping animation for sprite '%s'. [Sprite frame "
                         "count is %d, index is at %d]",
                         label, sprite->getFrameCount(), index);
            index = 0;
        }
        setIndex(index);
        log.writeLog(3, "Animation::draw(): Advancing animation for sprite '%s' to index %d.", label, index);
    }
    slowdownCount = count;
    return 0;
}

} // namespace lx
