#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/resources/Music.h>
#include <lumivex/resources/Sound.h>

#include <array>
#include <memory>
#include <string>

namespace lx {

class Sprite;

inline constexpr int MAX_SPRITES = 500;
inline constexpr int MAX_SOUNDS = 50;
inline constexpr int MAX_MUSIC = 50;

// The engine's store of sprites, sounds and music, each found by label.
// Sprites live until shutDown; sounds and music until the program exits.
class ResourceManager : public Manager {
public:
    static ResourceManager& getInstance();

    ~ResourceManager() override;

    int startUp() override;
    // Destroys every sprite; sounds and music stay.
    void shutDown() override;

    // The loaders read `name` from the data root (DataPaths::resolve); a
    // name that is not a readable regular file fails as a missing one does.

    // Loads a sprite file in either format and stores it under the label.
    // 0 on success; -1 on any failure, with nothing stored.
    int loadSprite(const std::string& name, const std::string& label);
    // The first sprite loaded under the label, or null.
    Sprite* getSprite(const std::string& label) const;
    int getSpriteCount() const { return spriteCount; }

    // A sound or music file whose declared sizes do not hold is refused.
    int loadSound(const std::string& name, const std::string& label);
    Sound* getSound(const std::string& label);
    int getSoundCount() const { return soundCount; }

    int loadMusic(const std::string& name, const std::string& label);
    Music* getMusic(const std::string& label);
    int getMusicCount() const { return musicCount; }

    // True when the system has a sound device to play to; without one every
    // sound and piece of music is silent, and says so by nothing else.
    bool hasAudioDevice() const;
    // True while a sound or a piece of music is being heard.
    bool isAnythingPlaying() const;

    // Turns all sound and music off, or on again. Music waits where it was
    // while muted (music started then waits at its beginning) and goes on
    // from there when unmuted; a sound playing or started while muted is
    // not heard at all. Nothing is mixed while muted. Off only for the run: a
    // fresh engine starts unmuted.
    void setMuted(bool muted);
    bool isMuted() const { return muted; }

    // The loudness of every sound, and of every piece of music, in percent of
    // the file's own: 0 to 100 (values outside are clamped), 100 at start.
    // A change reaches the music that is playing at once.
    void setSoundVolume(int percent);
    int getSoundVolume() const { return soundVolume; }
    void setMusicVolume(int percent);
    int getMusicVolume() const { return musicVolume; }

    // What the player hears now, in percent: the volume, or 0 while muted.
    int heardSoundVolume() const { return muted ? 0 : soundVolume; }
    int heardMusicVolume() const { return muted ? 0 : musicVolume; }

private:
    ResourceManager();

    // The format readers, and what both do with the sprite they read: store
    // it under the label and answer 0, or -1 when they read none.
    int loadSpriteSimple(const std::string& fileName, const std::string& label);
    int loadSpriteRobust(const std::string& fileName, const std::string& label);
    int storeSprite(std::unique_ptr<Sprite> sprite, const std::string& fileName, const std::string& label);

    std::array<std::unique_ptr<Sprite>, MAX_SPRITES> sprites;
    int spriteCount = 0;

    std::array<Sound, MAX_SOUNDS> sounds;
    int soundCount = 0;
    // After the sounds, so that the music is destroyed first at exit.
    std::array<Music, MAX_MUSIC> music;
    int musicCount = 0;

    // Gives the loaded music (and sounds) the level the player hears now.
    void applyVolumes();

    bool muted = false;
    int soundVolume = 100;
    int musicVolume = 100;
};

} // namespace lx
