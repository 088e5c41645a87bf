#include <lumivex/resources/Music.h>

#include "resources/AudioFileCheck.h"
#include "resources/AudioObserver.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>

namespace lx {

// Empty until a file is opened with a device to play it on.
struct Music::Impl {
    std::unique_ptr<sf::Music> player;

    // Opens the file in a new player, keeping the old one when it cannot.
    // Without a device only the file's header is read.
    bool open(const std::string& fileName) {
        if (!detail::audioOutputAvailable()) {
            sf::InputSoundFile file;
            return file.openFromFile(fileName);
        }
        auto stream = std::make_unique<sf::Music>();
        if (!stream->openFromFile(fileName)) {
            return false;
        }
        player = std::move(stream);
        return true;
    }
};

namespace {

int heardVolume() { return ResourceManager::getInstance().heardMusicVolume(); }

} // namespace

Music::Music() : impl(std::make_unique<Impl>()) {}

Music::~Music() = default;

int Music::loadMusic(const std::string& fileName) {
    if (!detail::acceptable(fileName, "Music::loadMusic()") || !impl->open(fileName)) {
        LogManager::getInstance().writeLog(1, "Music::loadMusic(): Error loading music from file %s",
                                           fileName.c_str());
        return -1;
    }
    return 0;
}

// Played even at no volume (muted), so that the piece keeps its place and is
// heard at once when the volume comes back.
void Music::play(bool loop) {
    const int volume = heardVolume();
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::PLAY, label, loop, volume);
    if (!impl->player) {
        return;
    }
    impl->player->setVolume(static_cast<float>(volume));
    impl->player->setLoop(loop);
    impl->player->play();
}

void Music::applyVolume() {
    if (impl->player) {
        impl->player->setVolume(static_cast<float>(heardVolume()));
    }
}

void Music::stop() {
    detail::noteAudio(detail::AudioSource::MUSIC, detail::AudioAction::STOP, label, false, heardVolume());
    if (impl->player) {
        impl->player->stop();
    }
}

} // namespace lx
