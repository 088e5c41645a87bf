#pragma once

#include "display/FrameCell.h"
#include "display/SubBufferPresenter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lx {

// A quick first test of an area and the cells that drew it, before the cells
// themselves are compared.
std::uint64_t areaKeyOf(const PixelArea& area, const std::vector<FrameCell>& cells);

// The pixels of window areas drawn before, each kept with the cells that
// drew it, so that an area drawn again from the same cells is shown from
// memory instead of being drawn: a title screen's flashing banners go
// through the same few pictures again and again. What an area shows depends
// on nothing but its place and the cells that reach it, drawn in order (the
// picture's size and font being the same: `forget` when they change).
// `Pixels` holds an area's 32-bit pixels, however it keeps them.
template <class Pixels>
class AreaMemory {
public:
    // Keeps at most `byteBudget` bytes of pixels, forgetting the areas used
    // longest ago first.
    explicit AreaMemory(std::size_t byteBudget = DEFAULT_BUDGET_BYTES) : budget(byteBudget) {}

    // The pixels remembered for `area` drawn from exactly `cells`, or null.
    Pixels* find(const PixelArea& area, const std::vector<FrameCell>& cells) {
        const std::uint64_t key = areaKeyOf(area, cells);
        for (Remembered& entry : remembered) {
            if (entry.key == key && entry.area == area && entry.cells == cells) {
                entry.lastUse = ++uses;
                return &entry.pixels;
            }
        }
        return nullptr;
    }

    // Whether an area of this size can be kept at all.
    bool canKeep(const PixelArea& area) const { return bytesOf(area) <= budget; }

    // Keeps the pixels of `area` drawn from `cells`, unless it cannot.
    void remember(const PixelArea& area, const std::vector<FrameCell>& cells, Pixels pixels) {
        if (!canKeep(area)) {
            return;
        }
        makeRoomFor(bytesOf(area));
        bytesHeld += bytesOf(area);
        remembered.push_back({area, areaKeyOf(area, cells), cells, std::move(pixels), ++uses});
    }

    void forget() {
        remembered.clear();
        bytesHeld = 0;
    }

    std::size_t areas() const { return remembered.size(); }
    std::size_t bytes() const { return bytesHeld; }

    // Some hundred areas of a title screen's banners.
    static constexpr std::size_t DEFAULT_BUDGET_BYTES = std::size_t{8} << 20U;

private:
    struct Remembered {
        PixelArea area;
        std::uint64_t key = 0;
        std::vector<FrameCell> cells;
        Pixels pixels;
        std::uint64_t lastUse = 0;
    };

    static std::size_t bytesOf(const PixelArea& area) {
        return static_cast<std::size_t>(area.pixels()) * sizeof(std::uint32_t);
    }

    void makeRoomFor(std::size_t bytes) {
        while (!remembered.empty() && bytesHeld + bytes > budget) {
            const auto oldest = std::min_element(
                remembered.begin(), remembered.end(),
                [](const Remembered& a, const Remembered& b) { return a.lastUse < b.lastUse; });
            bytesHeld -= bytesOf(oldest->area);
            *oldest = std::move(remembered.back());
            remembered.pop_back();
        }
    }

    std::size_t budget;
    std::size_t bytesHeld = 0;
    std::uint64_t uses = 0;
    std::vector<Remembered> remembered;
};

} // namespace lx
