#include "screens/MutedNote.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventStep.h>

MutedNote::MutedNote() {
    setType("MutedNote");
    setSolidness(lx::INTANGIBLE);
    setAltitude(4);
    muted = lx::ResourceManager::getInstance().isMuted();
}

int MutedNote::eventHandler(const lx::Event* event) {
    // Whoever mutes (a key in a game or on the menu, the settings), the note
    // follows within a pass.
    if (event->as<lx::EventStep>() != nullptr) {
        muted = lx::ResourceManager::getInstance().isMuted();
    }
    return 0;
}

int MutedNote::draw() {
    if (!muted) {
        return 0;
    }
    lx::DisplayManager& display = lx::DisplayManager::getInstance();
    // Right-aligned text ends just left of its x: this ends in the last column.
    const lx::Vector corner(static_cast<float>(display.getHorizontalChars()),
                            static_cast<float>(display.getVerticalChars() - 1));
    display.drawString(corner, "MUTED", lx::ALIGN_RIGHT, lx::GRAY);
    return 0;
}
