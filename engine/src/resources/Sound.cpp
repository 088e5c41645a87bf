#include <lumivex/resources/Sound.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/AudioRecorder.h>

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

void Sound::play(bool loop) {
    recordAudio(AudioCall::SOUND, AudioCall::PLAY, label, loop);
    if (!detail::audioOutputAvailable()) {
        return;
    }
    sound->setLoop(loop);
    sound->play();
}

void Sound::stop() {
    recordAudio(AudioCall::SOUND, AudioCall::STOP, label, false);
    if (!detail::audioOutputAvailable()) {
        return;
    }
    sound->stop();
}

} // namespace lx
