/*
 * Answers each audio request with its failure value: both loaders return -1 and both getters
 * return null, whatever the arguments.
 */
#include "resources/ResourceManager.h"

// TODO(audio): sound and music tables.
namespace lx {

int ResourceManager::loadSound(const std::string&, const std::string&) { return -1; }
Sound* ResourceManager::getSound(const std::string&) { return nullptr; }
int ResourceManager::loadMusic(const std::string&, const std::string&) { return -1; }
Music* ResourceManager::getMusic(const std::string&) { return nullptr; }

} // namespace lx
