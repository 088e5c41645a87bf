#pragma once

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

#include <array>

inline constexpr int QUEUE_LENGTH = 5;

// The "NEXT" panel: the next five pieces in the order they will come, each
// as a small picture in its colour. The falling piece keeps it in step with
// its sequence by pushing every type that becomes visible.
class Queue : public lx::Object {
public:
    Queue();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // Everything moves up one place, dropping the first; `type` comes last.
    void push(int pieceType);
    // The type shown in place k (0 is the next piece); 0 for none.
    int nextType(int k) const { return nextTypes[static_cast<std::size_t>(k)]; }

protected:
    ~Queue() override = default;

private:
    std::array<int, QUEUE_LENGTH> nextTypes{};
    lx::Color color = lx::ORANGE;
    lx::Alignment alignment = lx::ALIGN_CENTER;
};
