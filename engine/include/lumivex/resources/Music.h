#pragma once

#include <memory>
#include <string>

namespace lx {

class ResourceManager;

// A longer piece, held whole in memory once loaded (a few megabytes for a
// minute of music) and played from there, which costs no thread of its own.
// Without an audio device it is checked but holds no player: playing it
// then does nothing.
class Music {
public:
    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // 0 when the file was read; -1 (and a log line) otherwise.
    int loadMusic(const std::string& fileName);
    void setLabel(const std::string& newLabel) { label = newLabel; }
    const std::string& getLabel() const { return label; }

    // Heard at the ResourceManager's music volume. Starts the piece from its
    // beginning, or, after pause(), goes on from where it stopped. While the
    // engine is muted the piece waits where it is and goes on when unmuted.
    void play(bool loop = true);
    // Holds the piece where it is; play() goes on from there.
    void pause();
    // Stops it; the next play() starts from the beginning.
    void stop();
    // True while it is heard (never while paused, stopped or muted).
    bool isPlaying() const;
    // How far into the piece it is, in milliseconds (0 without a device).
    long getPositionMs() const;

private:
    friend class ResourceManager;
    // Takes the level the player hears now (ResourceManager): a change of
    // volume or of mute reaches what is already playing.
    void applyVolume();
    // Holds a playing piece while muted and lets it go on when unmuted.
    void applyMute(bool muted);

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string label;
};

} // namespace lx
