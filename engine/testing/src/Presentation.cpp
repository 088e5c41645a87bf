/*
 * Gives tests the display's presentation switch and counters without its internal header.
 */
#include <lumivex/testing/Presentation.h>

#include "display/DisplayHooks.h"

namespace lx {

void setPartialPresentation(bool on) { detail::setPartialPresentation(on); }

PresentationCounts presentationCounts() {
    const detail::PresentationCounts counts = detail::presentationCounts();
    // Values are matched by position, so they must follow the field order of the public struct.
    return {counts.wholeFrames,        counts.partialFrames,   counts.copiedFrames,
            counts.areasFromMemory,    counts.pixelsPresented, counts.partialAvailable,
            counts.areaMemoryAvailable};
}

} // namespace lx
