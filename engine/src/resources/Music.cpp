#include <lumivex/resources/Music.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/AudioRecorder.h>

#include <SFML/Audio/Music.hpp>

namespace lx {

Music::Music() : music(std::make_unique<sf::Music>()) {}

Music::~Music() = default;

int Music::loadMusic(const std::string& fileName) {
    if (!detail::acceptable(fileName, "Music::loadMusic()") || !music->openFromFile(fileName)) {
        LogManager::getInstance().writeLog(1, "Music::loadMusic(): Error loading music from file %s",
                                           fileName.c_str());
        return -1;
    }
    return 0;
}

void Music::play(bool loop) {
    recordAudio(AudioCall::MUSIC, AudioCall::PLAY, label, loop);
    if (!detail::audioOutputAvailable()) {
        return;
    }
    music->setLoop(loop);
    music->play();
}

// Always passed on: stopping touches no device, and a piece that is
// streaming must stop whatever happened to the device.
void Music::stop() {
    recordAudio(AudioCall::MUSIC, AudioCall::STOP, label, false);
    music->stop();
}

} // namespace lx
