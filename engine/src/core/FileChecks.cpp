/*
 * Combines stat, which follows links, with a read-permission check; a missing path yields false.
 */
#include "core/FileChecks.h"

#include <sys/stat.h>
#include <unistd.h>

namespace lx::detail {

bool isReadableRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), R_OK) == 0;
}

} // namespace lx::detail
