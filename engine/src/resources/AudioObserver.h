#pragma once

#include <string>

namespace lx::detail {

enum class AudioSource { SOUND, MUSIC };
enum class AudioAction { PLAY, PAUSE, STOP };

// Hears every play and stop of a loaded sound or piece of music, whether or
// not a device is there to play it, for the engine's testing library: kept
// out of the installed headers, so that a game sees only the audio API.
class AudioObserver {
public:
    // `volume`: the level in percent the player hears it at, 0 when muted.
    virtual void heard(AudioSource source, AudioAction action, const std::string& label, bool loop,
                       int volume) = 0;

protected:
    ~AudioObserver() = default;
};

// Not owned; null detaches.
void setAudioObserver(AudioObserver* observer);
// Called by the sound and the music on every play, pause and stop.
void noteAudio(AudioSource source, AudioAction action, const std::string& label, bool loop, int volume);

} // namespace lx::detail
