#pragma once

#include <memory>
#include <string>

namespace sf {
class Music;
} // namespace sf

namespace lx {

class ResourceManager;

// A longer piece streamed from its file while it plays.
class Music {
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // 0 when the file was opened for streaming; -1 (and a log line) otherwise.
    int loadMusic(const std::string& fileName);
    void setLabel(const std::string& newLabel) { label = newLabel; }
    const std::string& getLabel() const { return label; }

    void play(bool loop = true);
    void stop();

private:
    friend class ResourceManager;
    // Takes the level the player hears now (ResourceManager): a change of
    // volume or of mute reaches what is already playing.
    void applyVolume();

    std::unique_ptr<sf::Music> music;
    std::string label;
};

} // namespace lx
