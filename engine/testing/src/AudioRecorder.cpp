#include <lumivex/testing/AudioRecorder.h>

#include "resources/AudioObserver.h"

namespace lx {
namespace {

// Passes what the sounds and the music hear to the attached recorder.
class RecorderEar final : public detail::AudioObserver {
public:
    void heard(detail::AudioSource source, detail::AudioAction action, const std::string& label,
               bool loop) override {
        const AudioCall::Kind kind =
            source == detail::AudioSource::SOUND ? AudioCall::SOUND : AudioCall::MUSIC;
        const AudioCall::Action what =
            action == detail::AudioAction::PLAY ? AudioCall::PLAY : AudioCall::STOP;
        recorder->record(AudioCall{kind, what, label, loop});
    }

    AudioRecorder* recorder = nullptr;
};

RecorderEar ear;

} // namespace

std::string AudioCall::describe() const {
    std::string text = action == PLAY ? "play " : "stop ";
    text += kind == SOUND ? "sound '" : "music '";
    text += label;
    text += '\'';
    if (action == PLAY) {
        text += loop ? " looping" : " once";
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

} // namespace lx
