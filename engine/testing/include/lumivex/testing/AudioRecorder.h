#pragma once

#include <string>
#include <vector>

namespace lx {

// One call that reached a sound or a piece of music.
struct AudioCall {
    enum Kind { SOUND, MUSIC };
    enum Action { PLAY, STOP };

    Kind kind = SOUND;
    Action action = PLAY;
    std::string label;
    bool loop = false;

    // "play music 'tumbra_music_main' looping", "stop sound 'place_1'".
    std::string describe() const;
    friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

// Hears what the game plays, without a sound device: while one is attached,
// every play and stop of a loaded sound or piece of music is recorded in
// order, whether or not a device is there to play it.
class AudioRecorder {
public:
    // Attaches a recorder (not owned), or detaches with null.
    static void attach(AudioRecorder* recorder);
    static AudioRecorder* attached();

    void record(AudioCall call) { calls.push_back(std::move(call)); }
    const std::vector<AudioCall>& recorded() const { return calls; }
    // Every recorded call as AudioCall::describe() gives it.
    std::vector<std::string> descriptions() const;
    void clear() { calls.clear(); }

private:
    std::vector<AudioCall> calls;
};

} // namespace lx
