#pragma once

#include <memory>
#include <string>

namespace lx {

class ResourceManager;

// A short sound held whole in memory. Without an audio device it is read
// and checked but holds no player: playing it then does nothing.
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

    // Heard at the ResourceManager's sound volume; not at all while muted.
    void play(bool loop = false);
    void stop();
    // True while it is heard.
    bool isPlaying() const;

private:
    friend class ResourceManager;
    // Takes the level the player hears now (ResourceManager): a change of
    // volume or of mute reaches what is already playing.
    void applyVolume();
    // A sound playing when the engine is muted is not heard again.
    void applyMute(bool muted);

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string label;
};

} // namespace lx
