/*
 * Passes the switch straight on to the display's internal hook.
 */
#include <lumivex/testing/PerCellReference.h>

#include "display/DisplayHooks.h"

namespace lx {

void setPerCellReference(bool on) { detail::setPerCellDrawing(on); }

} // namespace lx
