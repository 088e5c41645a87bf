#pragma once

#include <memory>
#include <string>

namespace sf {
class Sound;
class SoundBuffer;
} // namespace sf

namespace lx {

class ResourceManager;

// A short sound held whole in memory.
class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // 0 when the file was read; -1 (and a log line) otherwise.
    int loadSound(const std::string& fileName);
    void setLabel(const std::string& newLabel) { label = newLabel; }
    const std::string& getLabel() const { return label; }

    void play(bool loop = false);
    void stop();

private:
    friend class ResourceManager;
    // Takes the level the player hears now (ResourceManager): a change of
    // volume or of mute reaches what is already playing.
    void applyVolume();

    // The buffer is declared before the player, so the player is destroyed
    // first and never outlives the samples it plays.
    std::unique_ptr<sf::SoundBuffer> soundBuffer;
    std::unique_ptr<sf::Sound> sound;
    std::string label;
};

} // namespace lx
