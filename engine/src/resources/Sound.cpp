#include <lumivex/resources/Sound.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioObserver.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace lx {

// Both empty until a file is loaded with a device to play it on. The buffer
// is declared before the player, so the player is destroyed first and never
// outlives the samples it plays.
struct Sound::Impl {
    std::unique_ptr<sf::SoundBuffer> buffer;
    std::unique_ptr<sf::Sound> player;

    // Reads the file into a new buffer and player, keeping the old ones when
    // it cannot. Without a device only the file's header is read.
    bool load(const std::string& fileName) {
        if (!detail::audioOutputAvailable()) {
            sf::InputSoundFile file;
            return file.openFromFile(fileName);
        }
        auto samples = std::make_unique<sf::SoundBuffer>();
        if (!samples->loadFromFile(fileName)) {
            return false;
        }
        player.reset();
        buffer = std::move(samples);
        player = std::make_unique<sf::Sound>(*buffer);
        return true;
    }
};

namespace {

int heardVolume() { return ResourceManager::getInstance().heardSoundVolume(); }

} // namespace

Sound::Sound() : impl(std::make_unique<Impl>()) {}

Sound::~Sound() = default;

int Sound::loadSound(const std::string& fileName) {
    if (!detail::acceptable(fileName, "Sound::loadSound()") || !impl->load(fileName)) {
        LogManager::getInstance().writeLog(1, "Sound::loadSound(): Error loading sound from file %s",
                                           fileName.c_str());
        return -1;
    }
    return 0;
}

// A sound started at no volume (muted) is never started, so nothing of it is
// heard when the volume comes back.
void Sound::play(bool loop) {
    const int volume = heardVolume();
    detail::noteAudio(detail::AudioSource::SOUND, detail::AudioAction::PLAY, label, loop, volume);
    if (volume == 0 || !impl->player) {
        return;
    }
    impl->player->setVolume(static_cast<float>(volume));
    impl->player->setLoop(loop);
    detail::holdAudioOutput(false);
    impl->player->play();
}

void Sound::applyVolume() {
    if (impl->player) {
        impl->player->setVolume(static_cast<float>(heardVolume()));
    }
}

bool Sound::isPlaying() const { return impl->player && impl->player->getStatus() == sf::Sound::Playing; }

void Sound::applyMute(bool muted) {
    if (muted && impl->player) {
        impl->player->stop();
    }
}

void Sound::stop() {
    detail::noteAudio(detail::AudioSource::SOUND, detail::AudioAction::STOP, label, false, heardVolume());
    if (impl->player) {
        impl->player->stop();
    }
}

} // namespace lx
