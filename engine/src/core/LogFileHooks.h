#pragma once

#include <string>

namespace lx::detail {

// Called with the log's path after whatever had its name was removed and
// before the new file is made: the moment another program could plant a
// link there. For tests that plant one; null for none.
using BeforeLogCreated = void (*)(const std::string& path);
void setBeforeLogCreated(BeforeLogCreated hook);

} // namespace lx::detail
