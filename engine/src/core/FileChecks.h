#pragma once

#include <string>

namespace lx::detail {

// True when `path` names a regular file (after links) that this process may
// read. Every asset is checked so before anything opens it: a folder or a
// pipe in a file's place would hang or spin the libraries that read it.
bool isReadableRegularFile(const std::string& path);

} // namespace lx::detail
