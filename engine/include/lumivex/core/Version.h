#pragma once

namespace lx {

inline constexpr const char* ENGINE_VERSION = "A.6";

} // namespace lx
