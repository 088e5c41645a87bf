/*
 * Ties a sound to a buffer built before it; loading returns -1, play and stop do nothing.
 */
#include "resources/Sound.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace lx {

Sound::Sound() : soundBuffer(std::make_unique<sf::SoundBuffer>()), sound(std::make_unique<sf::Sound>(*soundBuffer)) {}
Sound::~Sound() = default;
int Sound::loadSound(const std::string&) { return -1; }
void Sound::play(bool) {}
void Sound::stop() {}

} // namespace lx
