// The ways the process can end in the middle of a block's call, each brought to one
// handler that may say what it can before the process ends:
//   - the signals that end the process for a fault of its code (a block that reads
//     through a bad pointer, divides an integer by zero, aborts), on a stack of their own
//     (a block that overflows its stack leaves none to run on);
//   - under a run, also every other signal whose default action would end the process
//     (a timer, a limit, a stop sent to a host that does not take it), where the host
//     left that default in place: a host that handles or ignores a signal keeps it;
//   - exit() and quick_exit() called by a block (_exit and _Exit cannot be seen: they end
//     the process at once).
// A signal handler may do no more than write what is ready (async-signal-safe calls only).
#ifndef VIREO_FATAL_SIGNALS_H
#define VIREO_FATAL_SIGNALS_H

#include "fatal_signals.h"

#include <signal.h>

namespace fatal {

inline constexpr const auto& kSignals = vireo_tools::kFatalSignals;

// One watch at a time.
class Watch {
public:
    // The faults.
    explicit Watch(void (*handler)(int));
    // The faults and every other signal that would end the process by its default action;
    // the handler learns who sent it.
    explicit Watch(void (*handler)(int, siginfo_t*, void*));
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    // On the handler's own stack where one can be had, with the flags.
    void take(struct sigaction action, int flags, bool endings);
    stack_t previousStack_{};
    bool ownStack_ = false;
};

// In a handler: the signals get back the actions they had before the watch, so that the
// signal goes where it would have gone without it.
void restorePrevious();
// In a handler: ends the process with the signal by its default action, as if nothing
// had caught it (the exit status tells which signal it was).
void endWith(int signal);

// A clock that ticks about four times a second for as long as it lives, as a real-time
// signal that a Watch of every ending signal has taken, sent to the thread that made it
// (none when no such signal is free or no timer can be made: then nothing ticks).
// SA_RESTART: a read or a write in progress goes on after a tick.
class Ticker {
public:
    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    // Whether a signal the handler was given is a tick of the ticker that lives.
    static bool isTick(int signal, const siginfo_t* info);
    // In a handler: no tick after this one.
    static void silence();
};

// exit() and quick_exit() while it lives: the handler runs first, with the status exit()
// was given (-1 for quick_exit, whose status no handler learns). It may end the process
// itself (with _exit); if it returns, the exit goes on as it would have.
class ExitWatch {
public:
    explicit ExitWatch(void (*handler)(int status));
    ~ExitWatch();
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;

private:
    void (*previous_)(int) = nullptr;
};

}  // namespace fatal

#endif
