#pragma once

namespace lx {

// Off unless set. On, the display draws every character at once as one
// rectangle and one text instead of batching the frame into one draw call:
// the pixel reference that the batched drawing and the skipping of unchanged
// frames are checked against. What is already batched is drawn first, so the
// order of the frame holds. A fresh engine turns it off.
void setPerCellReference(bool on);

} // namespace lx
