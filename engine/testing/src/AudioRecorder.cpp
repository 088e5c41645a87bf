/*
 * Turns the engine's audio notifications into recorded calls and reads those calls back as text.
 * One observer object shared by the whole program points at the attached recorder; attaching sets
 * that pointer and registers the observer, and each notification is translated from the engine's
 * enums before it is stored. The queries walk the stored calls in order, so they know nothing of
 * what played before the recorder was attached.
 */
#include <lumivex/testing/AudioRecorder.h>

#include "resources/AudioObserver.h"

#include <lumivex/resources/ResourceManager.h>

#include <algorithm>

namespace lx {
namespace {

// Passes what the sounds and the music hear to the attached recorder.
class RecorderEar final : public detail::AudioObserver {
public:
    void heard(detail::AudioSource source, detail::AudioAction action, const std::string& label, bool loop,
               int volume) override {
        const AudioCall::Kind kind =
            source == detail::AudioSource::SOUND ? AudioCall::SOUND : AudioCall::MUSIC;
        const AudioCall::Action what = action == detail::AudioAction::PLAY    ? AudioCall::PLAY
                                       : action == detail::AudioAction::PAUSE ? AudioCall::HOLD
                                                                              : AudioCall::STOP;
        // The pointer needs no null test: attach registers this observer only together with a
        // recorder, and unregisters it on null.
        recorder->record(AudioCall{kind, what, label, loop, volume});
    }

    AudioRecorder* recorder = nullptr;
};

RecorderEar ear;

} // namespace

// Only a play mentions looping and volume. A looping song at 40 reads "play music 'song' looping
// at 40%"; full volume adds nothing.
std::string AudioCall::describe() const {
    std::string text = action == PLAY ? "play " : action == HOLD ? "pause " : "stop ";
    text += kind == SOUND ? "sound '" : "music '";
    text += label;
    text += '\'';
    if (action == PLAY) {
        text += loop ? " looping" : " once";
        if (volume == 0) {
            text += " silent";
        } else if (volume < 100) {
            text += " at " + std::to_string(volume) + '%';
        }
    }
    return text;
}

void AudioRecorder::attach(AudioRecorder* recorder) {
    ear.recorder = recorder;
    detail::setAudioObserver(recorder != nullptr ? &ear : nullptr);
}

AudioRecorder* AudioRecorder::attached() { return ear.recorder; }

std::vector<std::string> AudioRecorder::descriptions() const {
    std::vector<std::string> texts;
    texts.reserve(calls.size());
    for (const AudioCall& call : calls) {
        texts.push_back(call.describe());
    }
    return texts;
}

std::vector<std::string> AudioRecorder::audibleMusic() const {
    std::vector<std::string> playing;
    for (const AudioCall& call : calls) {
        if (call.kind != AudioCall::MUSIC) {
            continue;
        }
        // A label is listed at most once, so play, play, stop leaves nothing. A pause removes it
        // just as a stop does.
        const auto found = std::find(playing.begin(), playing.end(), call.label);
        if (call.action != AudioCall::PLAY && found != playing.end()) {
            playing.erase(found);
        } else if (call.action == AudioCall::PLAY && found == playing.end()) {
            playing.push_back(call.label);
        }
    }
    // This is the volume at the time of the query, not at the time of the calls.
    if (ResourceManager::getInstance().heardMusicVolume() == 0) {
        playing.clear();
    }
    return playing;
}

} // namespace lx
