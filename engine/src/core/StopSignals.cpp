#include "core/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace lx::detail {
namespace {

volatile std::sig_atomic_t received = 0;

constexpr int WATCHED[] = {SIGTERM, SIGINT};
struct sigaction previous[2];
bool watching = false;

// Async-signal-safe: one store to a sig_atomic_t.
void noteStopSignal(int signalNumber) { received = signalNumber; }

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
