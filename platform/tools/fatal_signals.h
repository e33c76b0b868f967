// The signals that end the process: for a fault of its code (a block that reads through a
// bad pointer, divides an integer by zero, aborts), or because another program, a timer or
// a limit sends them to end it so. While a run goes, the engine catches them to write out
// what the blocks hold before the process ends; a holder keeps them back while it writes
// (FatalSignalsHeld), so that the handler never finds a write-out half done and writes
// its rows again.
#ifndef VIREO_TOOLS_FATAL_SIGNALS_H
#define VIREO_TOOLS_FATAL_SIGNALS_H

#include <signal.h>

namespace vireo_tools {

// Faults of the process's own code, and what a trap or a refused system call raises.
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Those a handler can catch of the signals whose default action ends the process without
// a fault of its own (SIGKILL ends it before anything can be said): the stops a user
// sends, the timers, the resource limits, the pipe whose reader has gone, the signals
// without a use of their own, and every real-time signal. Made when asked, since the
// real-time signals are numbered when the program starts: writes at most 64 numbers into
// `out` and returns how many.
inline int endingSignals(int (&out)[64]) {
    static constexpr int kNamed[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                     SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
    int n = 0;
    for (const int s : kNamed) out[n++] = s;
    for (int s = SIGRTMIN; s <= SIGRTMAX && n < 64; ++s) out[n++] = s;
    return n;
}

// For as long as it lives, every signal that could end the process waits (one that a
// fault raises still ends it at once). Async-signal-safe: a handler may hold them too.
class FatalSignalsHeld {
public:
    FatalSignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~FatalSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    FatalSignalsHeld(const FatalSignalsHeld&) = delete;
    FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace vireo_tools

#endif
