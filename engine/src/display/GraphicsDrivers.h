#pragma once

namespace lx::detail {

// Keeps every loaded rendering driver loaded until the process ends. Mesa
// unloads its driver when the window's connection closes, while memory it
// handed out is still held by its own data; a leak checker run at exit then
// reports that memory from a module it can no longer name, so no
// suppression by library name can match it, and a clean run looks leaky.
void keepGraphicsDriversLoaded();

} // namespace lx::detail
