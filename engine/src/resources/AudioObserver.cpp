/*
 * Passes sound and music actions on to the one attached observer; while none is attached,
 * noteAudio() does nothing.
 */
#include "resources/AudioObserver.h"

namespace lx::detail {
namespace {

AudioObserver* attachedObserver = nullptr;

} // namespace

void setAudioObserver(AudioObserver* observer) { attachedObserver = observer; }

void noteAudio(AudioSource source, AudioAction action, const std::string& label, bool loop, int volume) {
    if (attachedObserver != nullptr) {
        attachedObserver->heard(source, action, label, loop, volume);
    }
}

} // namespace lx::detail
