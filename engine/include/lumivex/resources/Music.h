#pragma once

#include <memory>
#include <string>

namespace lx {

class ResourceManager;

// A longer piece streamed from its file while it plays. Without an audio
// device it is checked but holds no player: playing it then does nothing.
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

    // Heard at the ResourceManager's music volume; while muted it plays on
    // in silence, so that unmuting is heard at once.
    void play(bool loop = true);
    void stop();

private:
    friend class ResourceManager;
    // Takes the level the player hears now (ResourceManager): a change of
    // volume or of mute reaches what is already playing.
    void applyVolume();

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string label;
};

} // namespace lx
