#include <lumivex/resources/Music.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioObserver.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace lx {

// Both empty until a file is loaded with a device to play it on. Played from
// memory: a streamed piece keeps a thread of the audio library waking every
// 10 ms for as long as it plays. The buffer is declared before the player,
// so the player is destroyed first and never outlives the samples it plays.
struct Music::Impl {
    std::unique_ptr<sf::SoundBuffer> samples;
    std::unique_ptr<sf::Sound> player;
    // Held by the mute, not by the game: unmuting lets it go on.
    bool heldForMute = false;

    // Reads the file into a new buffer and player, keeping the old ones when
    // it cannot. Without a device only the file's header is read.
    bool load(const std::string& fileName) {
        if (!detail::audioOutputAvailable()) {
            sf::InputSoundFile file;
            return file.openFromFile(fileName);
        }
        auto read = std::make_unique<sf::SoundBuffer>();
        if (!read->loadFromFile(fileName)) {
            return false;
        }
        player.reset();
        heldForMute = false;
        samples = std::move(read);
        player = std::make_unique<sf::Sound>(*samples);
        return true;
    }

    bool playing() const { return player->getStatus() == sf::Sound::Playing; }
};

namespace {

const ResourceManager& resources() { return ResourceManager::getInstance(); }

} // namespace

Music::Music() : impl(std::make_unique<Impl>()) {}

Music::~Music() = default;

int Music::loadMusic(const std::string& fileName) {
    if (!detail::acceptable(fileName, "Music::loadMusic()") || !impl->load(fileName)) {
        LogManager::getInstance().writeLog(1, "Music::loadMusic(): Error loading music from file %s",
                                           fileName.c_str());
        return -1;
    }
    return 0;
}

void Music::play(bool loop) {
    const int volume = resources().heardMusicVolume();
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::PLAY, label, loop, volume);
    if (!impl->player) {
        return;
    }
    sf::Sound& player = *impl->player;
    // A paused piece goes on; a playing or stopped one starts again.
    if (player.getStatus() == sf::Sound::Playing) {
        player.stop();
    }
    player.setVolume(static_cast<float>(volume));
    player.setLoop(loop);
    if (resources().isMuted()) {
        impl->heldForMute = true;
        return;
    }
    detail::holdAudioOutput(false);
    player.play();
}

void Music::pause() {
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::PAUSE, label, false,
                      resources().heardMusicVolume());
    if (impl->player) {
        impl->heldForMute = false;
        impl->player->pause();
    }
}

void Music::stop() {
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::STOP, label, false,
                      resources().heardMusicVolume());
    if (impl->player) {
        impl->heldForMute = false;
        impl->player->stop();
    }
}

bool Music::isPlaying() const { return impl->player && impl->playing(); }

long Music::getPositionMs() const {
    return impl->player ? static_cast<long>(impl->player->getPlayingOffset().asMilliseconds()) : 0;
}

void Music::applyVolume() {
    if (impl->player) {
        impl->player->setVolume(static_cast<float>(resources().heardMusicVolume()));
    }
}

void Music::applyMute(bool muted) {
    if (!impl->player) {
        return;
    }
    if (muted && impl->playing()) {
        impl->player->pause();
        impl->heldForMute = true;
    } else if (!muted && impl->heldForMute) {
        impl->heldForMute = false;
        detail::holdAudioOutput(false);
        impl->player->play();
    }
}

} // namespace lx
