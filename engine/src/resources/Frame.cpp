#include <lumivex/resources/Frame.h>

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>

#include <utility>

namespace lx {

Frame::Frame(int frameWidth, int frameHeight, std::string characters)
    : width(frameWidth), height(frameHeight), frameString(std::move(characters)) {}

int Frame::draw(Vector position, Color color, char transparency) const {
    const LogManager& log = LogManager::getInstance();
    if (frameString.empty()) {
        log.writeLog(2, "Frame::draw(): No frame string.");
        return -1;
    }
    DisplayManager& display = DisplayManager::getInstance();
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In size_t: a frame may be wider than an int can count cells.
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            // A frame made by hand may hold fewer characters than its size
            // says; the rest of it is simply not there to draw.
            if (at >= frameString.size()) {
                return 0;
            }
            const char ch = frameString[at];
            if (transparency != 0 && ch == transparency) {
                log.writeLog(3, "Frame::draw(): Skipping transparent char at frame (x,y)=(%d,%d)", x, y);
                log.writeLog(3, "Transparent char='%c', frame char='%c'", transparency, ch);
                continue;
            }
            const Vector cell(static_cast<float>(x) + position.x - halfWidth,
                              static_cast<float>(y) + position.y - halfHeight);
            display.drawCh(cell, ch, color);
        }
    }
    return 0;
}

} // namespace lx
