#include "core/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace lx::detail {
namespace {

volatile std::sig_atomic_t received = 0;

constexpr int WATCHED[] = {SIGTERM, SIGINT};
struct sigaction previous[2];
bool watching = false;

// Async-signal-safe: a store to a sig_atomic_t, or sigaction and raise. The
// first signal asks the loop to end in order; a second one means the game is
// stuck (in a frozen display, say), so it ends the process as the signal
// would have without us, with the status that signal gives.
void noteStopSignal(int signalNumber) {
    if (received == 0) {
        received = signalNumber;
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // Blocked while this handler runs, so it is delivered, with the
    // default action, as soon as the handler returns.
    raise(signalNumber);
}

} // namespace

void watchStopSignals() {
    if (watching) {
        return;
    }
    received = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a signal must not turn a read or a sleep in a
    // library into a failure.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) {
        sigaction(WATCHED[i], &action, &previous[i]);
    }
    watching = true;
}

void unwatchStopSignals() {
    if (watching) {
        for (int i = 0; i < 2; ++i) {
            sigaction(WATCHED[i], &previous[i], nullptr);
        }
        watching = false;
    }
    received = 0;
}

int stopSignalReceived() { return received; }

} // namespace lx::detail
