#pragma once

#include <string>
#include <vector>

namespace lx {

// One call that reached a sound or a piece of music.
struct AudioCall {
    enum Kind { SOUND, MUSIC };
    // HOLD: paused where it is, to go on from there.
    enum Action { PLAY, HOLD, STOP };

    Kind kind = SOUND;
    Action action = PLAY;
    std::string label;
    bool loop = false;
    // The level in percent the player heard it at when it came: 0 while
    // muted (a sound played then is never heard; a piece of music plays on
    // in silence).
    int volume = 100;

    // "play music 'tumbra_music_main' looping", "pause music 'tumbra_music_main'",
    // "stop sound 'place_1'"; a
    // play below full volume adds its level: "play sound 'place_1' once at
    // 40%", or "... silent" at 0.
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

    // The pieces of music the player hears now: those recorded playing and
    // not paused or stopped since (a piece played once counts until it is stopped),
    // oldest first, when the engine's music is audible; none while muted or
    // at no music volume.
    std::vector<std::string> audibleMusic() const;

private:
    std::vector<AudioCall> calls;
};

} // namespace lx
