/*
 * Gives each Music its own sf::Music, created with it and freed with it.
 */
#include "resources/Music.h"

#include <SFML/Audio/Music.hpp>

namespace lx {

Music::Music() : music(std::make_unique<sf::Music>()) {}
Music::~Music() = default;
int Music::loadMusic(const std::string&) { return -1; }
void Music::play(bool) {}
void Music::stop() {}

} // namespace lx
