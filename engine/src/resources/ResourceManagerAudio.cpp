// The sound and music tables of the ResourceManager. Slots are filled in load
// order and never emptied; they live until the program exits.
#include <lumivex/resources/ResourceManager.h>

#include "resources/AudioOutput.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>

#include <algorithm>

namespace lx {

// Loads straight into the first unused slot and counts it only on success. With soundCount at 3
// the file goes into sounds[3]; if it cannot be read the count stays 3, and the next load tries
// the same slot.
int ResourceManager::loadSound(const std::string& name, const std::string& label) {
    const LogManager& log = LogManager::getInstance();
    if (soundCount == MAX_SOUNDS) {
        log.writeLog(2, "ResourceManager::loadSound(): Sound array full.");
        return -1;
    }
    const std::string fileName = DataPaths::resolve(name);
    Sound& slot = sounds[static_cast<std::size_t>(soundCount)];
    if (slot.loadSound(fileName) == -1) {
        log.writeLog(2, "ResourceManager::loadSound(): Unable to load sound from file '%s'.",
                     fileName.c_str());
        return -1;
    }
    slot.setLabel(label);
    ++soundCount;
    for (int i = 0; i < soundCount; ++i) {
        log.writeLog(3, "ResourceManager::loadSound(): Sound %d is '%s'.", i,
                     sounds[static_cast<std::size_t>(i)].getLabel().c_str());
    }
    log.writeLog("ResourceManager::loadSound(): Loaded sound '%s' from file '%s'.", label.c_str(),
                 fileName.c_str());
    return 0;
}

// The pointer leads into the table itself, so the caller must not delete it. When two sounds share
// a label, the earlier one is found.
Sound* ResourceManager::getSound(const std::string& label) {
    for (int i = 0; i < soundCount; ++i) {
        Sound& slot = sounds[static_cast<std::size_t>(i)];
        if (slot.getLabel() == label) {
            return &slot;
        }
    }
    LogManager::getInstance().writeLog(2, "ResourceManager::getSound(): Sound '%s' not found.",
                                       label.c_str());
    return nullptr;
}

// Works as loadSound does: the label and the count change only once the file has loaded, so a
// failed load leaves no entry that getMusic could find.
int ResourceManager::loadMusic(const std::string& name, const std::string& label) {
    const LogManager& log = LogManager::getInstance();
    if (musicCount == MAX_MUSIC) {
        log.writeLog(2, "ResourceManager::loadMusic(): Music array full.");
        return -1;
    }
    const std::string fileName = DataPaths::resolve(name);
    Music& slot = music[static_cast<std::size_t>(musicCount)];
    if (slot.loadMusic(fileName) == -1) {
        log.writeLog(2, "ResourceManager::loadMusic(): Unable to load music from file '%s'.",
                     fileName.c_str());
        return -1;
    }
    slot.setLabel(label);
    ++musicCount;
    log.writeLog(3, "ResourceManager::loadMusic(): Loaded music '%s' from file '%s'.", label.c_str(),
                 fileName.c_str());
    for (int i = 0; i < musicCount; ++i) {
        log.writeLog(3, "ResourceManager::loadMusic(): Music %d is '%s'.", i,
                     music[static_cast<std::size_t>(i)].getLabel().c_str());
    }
    return 0;
}

Music* ResourceManager::getMusic(const std::string& label) {
    const LogManager& log = LogManager::getInstance();
    for (int i = 0; i < musicCount; ++i) {
        Music& slot = music[static_cast<std::size_t>(i)];
        log.writeLog(3, "ResourceManager::getMusic(): Checking music '%s' for label '%s'.",
                     slot.getLabel().c_str(), label.c_str());
        if (slot.getLabel() == label) {
            return &slot;
        }
    }
    log.writeLog(2, "ResourceManager::getMusic(): Music '%s' not found.", label.c_str());
    return nullptr;
}

// Looks only at slots below the two counts. Paused music does not count as playing.
bool ResourceManager::isAnythingPlaying() const {
    const auto playing = [](const auto& slot) { return slot.isPlaying(); };
    const auto soundsEnd = sounds.begin() + soundCount;
    const auto musicEnd = music.begin() + musicCount;
    // Music first: asked every pass, and while a piece plays one question
    // to the audio library answers it.
    return std::any_of(music.begin(), musicEnd, playing) || std::any_of(sounds.begin(), soundsEnd, playing);
}

namespace {

// Out-of-range volumes are pulled to the nearest end: -5 becomes 0 and 150 becomes 100.
int clampedPercent(int percent) { return std::clamp(percent, 0, 100); }

} // namespace

// While muted nothing plays and the audio library's output is held, so that
// a muted game costs no mixing; the music waits where it was.
void ResourceManager::setMuted(bool mute) {
    // Compared before the flag is overwritten, or a change could no longer be told from a repeat.
    const bool changed = mute != muted;
    // Set before the slots are called, because they ask this manager for the volume to be heard.
    muted = mute;
    LogManager::getInstance().writeLog(3, "ResourceManager::setMuted(): Sound and music %s.",
                                       mute ? "off" : "on");
    applyVolumes();
    // A repeated call stops here. Otherwise a second setMuted(false) would wake an output that
    // settleAudioOutput had put on hold during silence.
    if (!changed) {
        return;
    }
    // The output is released before the loops below, as applyMute(false) may set music playing
    // again at once.
    if (!mute) {
        detail::holdAudioOutput(false);
    }
    // Sounds and music differ here: muting stops a sound for good, and unmuting does nothing to
    // it. Music is paused and marked as held, so unmuting resumes it; a piece the game itself had
    // paused has no mark and stays paused.
    for (int i = 0; i < soundCount; ++i) {
        sounds[static_cast<std::size_t>(i)].applyMute(mute);
    }
    for (int i = 0; i < musicCount; ++i) {
        music[static_cast<std::size_t>(i)].applyMute(mute);
    }
    // Held last, once the sounds are stopped and the music is paused.
    if (mute) {
        detail::holdAudioOutput(true);
    }
}

// The new volume reaches sounds that are already playing, since applyVolumes passes it to their
// players right away.
void ResourceManager::setSoundVolume(int percent) {
    soundVolume = clampedPercent(percent);
    applyVolumes();
}

void ResourceManager::setMusicVolume(int percent) {
    musicVolume = clampedPercent(percent);
    applyVolumes();
}

// Each slot fetches its own heard volume, so this must run after the volume or mute fields have
// changed. Slots without a player ignore the call, and slots past the counts are not touched.
void ResourceManager::applyVolumes() {
    for (int i = 0; i < soundCount; ++i) {
        sounds[static_cast<std::size_t>(i)].applyVolume();
    }
    for (int i = 0; i < musicCount; ++i) {
        music[static_cast<std::size_t>(i)].applyVolume();
    }
}

} // namespace lx
