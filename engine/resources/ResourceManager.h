#pragma once

#include "core/Manager.h"
#include "resources/Frame.h"
#include "resources/Music.h"
#include "resources/Sound.h"

#include <array>
#include <istream>
#include <memory>
#include <string>
#include <vector>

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

    // Loads a sprite file in either format and stores it under the label.
    // 0 on success; -1 on any failure, with nothing stored.
    int loadSprite(const std::string& fileName, const std::string& label);
    // The first sprite loaded under the label, or null.
    Sprite* getSprite(const std::string& label) const;
    int getSpriteCount() const { return spriteCount; }

    int loadSound(const std::string& fileName, const std::string& label);
    Sound* getSound(const std::string& label);
    int getSoundCount() const { return soundCount; }

    int loadMusic(const std::string& fileName, const std::string& label);
    Music* getMusic(const std::string& label);
    int getMusicCount() const { return musicCount; }

private:
    ResourceManager();

    int loadSpriteSimple(const std::string& fileName, const std::string& label);
    int loadSpriteRobust(const std::string& fileName, const std::string& label);
    void storeSprite(std::unique_ptr<Sprite> sprite, const std::string& label);

    // Building blocks of the robust loader.
    std::string getLine(std::istream& file) const;
    std::vector<std::string> readData(std::istream& file, const std::string& keyword) const;
    int matchLineInt(std::vector<std::string>& lines, const std::string& keyword) const;
    std::string matchLineStr(std::vector<std::string>& lines, const std::string& keyword) const;
    Frame matchFrame(std::vector<std::string>& lines, int width, int height) const;

    std::array<std::unique_ptr<Sprite>, MAX_SPRITES> sprites;
    int spriteCount = 0;

    const std::string HEADER_TOKEN = "HEADER";
    const std::string BODY_TOKEN = "BODY";
    const std::string FOOTER_TOKEN = "FOOTER";
    const std::string FRAMES_TOKEN = "frames";
    const std::string HEIGHT_TOKEN = "height";
    const std::string WIDTH_TOKEN = "width";
    const std::string COLOR_TOKEN = "color";
    const std::string SLOWDOWN_TOKEN = "slowdown";
    const std::string END_FRAME_TOKEN = "end";
    const std::string VERSION_TOKEN = "version";
    const std::string TRANSPARENCY_TOKEN = "transparency";

    std::array<Sound, MAX_SOUNDS> sounds;
    int soundCount = 0;
    // After the sounds, so that the music is destroyed first at exit.
    std::array<Music, MAX_MUSIC> music;
    int musicCount = 0;

    friend class EngineReset;
    friend class ResourceManagerTestAccess;
};

} // namespace lx
