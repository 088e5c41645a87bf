/*
 * Turns sound and music calls into records and short texts. recordAudio passes a call to the
 * attached recorder and drops it when there is none; descriptions gives the recorded calls in
 * order, such as "play sound 'x' looping" or "stop music 'y'".
 */
#include <lumivex/resources/AudioRecorder.h>

namespace lx {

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

std::vector<std::string> AudioRecorder::descriptions() const {
    std::vector<std::string> texts;
    texts.reserve(calls.size());
    for (const AudioCall& call : calls) {
        texts.push_back(call.describe());
    }
    return texts;
}

void recordAudio(AudioCall::Kind kind, AudioCall::Action action, const std::string& label, bool loop) {
    if (AudioRecorder* recorder = AudioRecorder::attached()) {
        recorder->record(AudioCall{kind, action, label, loop});
    }
}

} // namespace lx
