#include <lumivex/resources/Music.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioObserver.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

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

namespace {

int heardVolume() { return ResourceManager::getInstance().heardMusicVolume(); }

} // namespace

// Played even at no volume (muted), so that the piece keeps its place and is
// heard at once when the volume comes back.
void Music::play(bool loop) {
    const int volume = heardVolume();
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::PLAY, label, loop, volume);
    if (!detail::audioOutputAvailable()) {
        return;
    }
    music->setVolume(static_cast<float>(volume));
    music->setLoop(loop);
    music->play();
}

void Music::applyVolume() {
    if (detail::audioOutputAvailable()) {
        music->setVolume(static_cast<float>(heardVolume()));
    }
}

// Always passed on: stopping touches no device, and a piece that is
// streaming must stop whatever happened to the device.
void Music::stop() {
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::STOP, label, false, heardVolume());
    music->stop();
}

} // namespace lx
