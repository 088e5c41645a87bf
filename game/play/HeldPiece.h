#pragma once

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Object.h>

// The "HELD" panel: the piece put aside with Space, as a small picture in
// its colour. It only shows what the falling piece writes into it.
class HeldPiece : public lx::Object {
public:
    HeldPiece();

    int eventHandler(const lx::Event* event) override;
    int draw() override;

    // 0 shows an empty box.
    void setHeldType(int pieceType) { heldType = pieceType; }
    int getHeldType() const { return heldType; }

protected:
    ~HeldPiece() override = default;

private:
    int heldType = 0;
    lx::Color color = lx::CYAN;
    lx::Alignment alignment = lx::ALIGN_CENTER;
};
