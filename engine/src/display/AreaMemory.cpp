/*
 * Folds an area's place and size, then its cells in drawing order, into the 64-bit key that
 * AreaMemory compares first.
 */
#include "display/AreaMemory.h"

#include <bit>
#include <cstring>

namespace lx {
namespace {

// FNV-1a, over the bytes of each value in turn.
class KeyHash {
public:
    template <class Value>
    void add(const Value& value) {
        unsigned char bytes[sizeof(Value)];
        // Takes the value's raw bytes, so a type with padding would bring indeterminate bytes into
        // the key.
        std::memcpy(bytes, &value, sizeof(Value));
        for (const unsigned char byte : bytes) {
            hash = (hash ^ byte) * PRIME;
        }
    }
    std::uint64_t value() const { return hash; }

private:
    static constexpr std::uint64_t PRIME = 0x100000001b3ULL;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};

} // namespace

std::uint64_t areaKeyOf(const PixelArea& area, const std::vector<FrameCell>& cells) {
    KeyHash hash;
    hash.add(area.left);
    hash.add(area.top);
    hash.add(area.width);
    hash.add(area.height);
    for (const FrameCell& cell : cells) {
        // Hashes the float's bits, so 0.0 and -0.0 give different keys though they compare equal.
        hash.add(std::bit_cast<std::uint32_t>(cell.position.x));
        hash.add(std::bit_cast<std::uint32_t>(cell.position.y));
        hash.add(cell.ch);
        hash.add(cell.color);
    }
    return hash.value();
}

} // namespace lx
