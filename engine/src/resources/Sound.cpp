#include <lumivex/resources/Sound.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioObserver.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace lx {

Sound::Sound()
    : soundBuffer(std::make_unique<sf::SoundBuffer>()), sound(std::make_unique<sf::Sound>(*soundBuffer)) {}

Sound::~Sound() = default;

int Sound::loadSound(const std::string& fileName) {
    if (!detail::acceptable(fileName, "Sound::loadSound()") || !soundBuffer->loadFromFile(fileName)) {
        LogManager::getInstance().writeLog(1, "Sound::loadSound(): Error loading sound from file %s",
                                           fileName.c_str());
        return -1;
    }
    sound->setBuffer(*soundBuffer);
    return 0;
}

namespace {

int heardVolume() { return ResourceManager::getInstance().heardSoundVolume(); }

} // namespace

// A sound started at no volume (muted) is never started, so nothing of it is
// heard when the volume comes back.
void Sound::play(bool loop) {
    const int volume = heardVolume();
    detail::noteAudio(detail::AudioSource::SOUND, detail::AudioAction::PLAY, label, loop, volume);
    if (volume == 0 || !detail::audioOutputAvailable()) {
        return;
    }
    sound->setVolume(static_cast<float>(volume));
    sound->setLoop(loop);
    sound->play();
}

void Sound::applyVolume() {
    if (detail::audioOutputAvailable()) {
        sound->setVolume(static_cast<float>(heardVolume()));
    }
}

void Sound::stop() {
    detail::noteAudio(detail::AudioSource::SOUND, detail::AudioAction::STOP, label, false, heardVolume());
    if (!detail::audioOutputAvailable()) {
        return;
    }
    sound->stop();
}

} // namespace lx
