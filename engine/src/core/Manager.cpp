/*
 * Guards against double starts: startUp() returns -1 until shutDown() clears the flag.
 */
#include <lumivex/core/Manager.h>

namespace lx {

int Manager::startUp() {
    if (started) {
        return -1;
    }
    started = true;
    return 0;
}

void Manager::shutDown() { started = false; }

} // namespace lx
