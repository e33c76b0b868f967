#include "FatalSignals.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace fatal {

namespace {

// The action each signal had before the watch, for the signals the watch took.
struct sigaction previous[NSIG];
bool taken[NSIG];
alignas(16) char handlerStack[256 * 1024];

// The ticker's timer and signal; 0 while none lives.
timer_t tickTimer;
volatile sig_atomic_t tickSignal = 0;
// What the timer sends with each tick, to tell its ticks from the same signal sent by
// another program.
int tickMark;
// Whether the thread that made the ticker held its signal back before.
bool tickWasHeld = false;

// The handler of exit() and quick_exit(). Exit handlers run last-registered first and
// cannot be taken back: each watch registers anew, so that its handler runs before the
// destructors of every library loaded until then, and only the newest registration calls
// the handler.
void (*volatile exitHandler)(int) = nullptr;
std::uintptr_t exitGeneration = 0;
bool quickExitHooked = false;

extern "C" void exitSeen(int status, void* generation) {
    if (reinterpret_cast<std::uintptr_t>(generation) != exitGeneration) return;
    if (void (*h)(int) = exitHandler) h(status);
}

extern "C" void quickExitSeen() {
    if (void (*h)(int) = exitHandler) h(-1);
}

// An exit handler stays registered until the process ends, so the code it calls must stay
// too: a host that unloads the engine after its run would otherwise end in a crash.
void keepLoaded() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&exitSeen), &self) != 0 && self.dli_fname != nullptr)
        dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void Watch::take(struct sigaction action, int flags, bool endings) {
    stack_t own{};
    own.ss_sp = handlerStack;
    own.ss_size = sizeof handlerStack;
    ownStack_ = sigaltstack(&own, &previousStack_) == 0;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags | (ownStack_ ? SA_ONSTACK : 0);
    for (const int s : kSignals) {
        sigaction(s, &action, &previous[s]);
        taken[s] = true;
    }
    if (!endings) return;
    int signals[64];
    const int n = vireo_tools::endingSignals(signals);
    for (int k = 0; k < n; ++k) {
        const int s = signals[k];
        struct sigaction now {};
        // The host's own handler, or its choice to ignore the signal, stands.
        if (sigaction(s, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
        sigaction(s, &action, &previous[s]);
        taken[s] = true;
    }
}

Watch::Watch(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // SA_NODEFER: the signal raised again from the handler is delivered at once.
    take(action, SA_NODEFER, false);
}

Watch::Watch(void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    // SA_RESTART: a tick of the ticker does not cut a block's read or write short.
    take(action, SA_SIGINFO | SA_NODEFER | SA_RESTART, true);
}

Watch::~Watch() {
    restorePrevious();
    if (ownStack_) sigaltstack(&previousStack_, nullptr);
}

void restorePrevious() {
    for (int s = 1; s < NSIG; ++s) {
        if (!taken[s]) continue;
        sigaction(s, &previous[s], nullptr);
        taken[s] = false;
    }
}

void endWith(int signal) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // A signal whose default is to be ignored (none that reaches here): the process ends
    // all the same, with the status the shell would show.
    _exit(128 + signal);
}

Ticker::Ticker() {
    // The highest real-time signal the watch took: one that nothing else in the process
    // handles.
    int signal = 0;
    for (int s = SIGRTMAX; s >= SIGRTMIN && signal == 0; --s)
        if (taken[s]) signal = s;
    if (signal == 0) return;
    sigevent event{};
    // To the thread that makes the ticker, the run's: the thread that holds the ticks back
    // while a writer writes its rows, and whose calls they watch.
    event.sigev_notify = SIGEV_THREAD_ID;
    event._sigev_un._tid = gettid();  // glibc names no accessor for it
    event.sigev_signo = signal;
    event.sigev_value.sival_ptr = &tickMark;
    if (timer_create(CLOCK_MONOTONIC, &event, &tickTimer) != 0) return;
    itimerspec every{};
    every.it_interval.tv_nsec = 250'000'000;
    every.it_value.tv_nsec = 250'000'000;
    tickSignal = signal;
    if (timer_settime(tickTimer, 0, &every, nullptr) != 0) {
        tickSignal = 0;
        timer_delete(tickTimer);
        return;
    }
    // A host may hold signals back in the thread it runs the engine on: not the ticks, which
    // nothing else takes.
    sigset_t tick;
    sigemptyset(&tick);
    sigaddset(&tick, signal);
    sigset_t held;
    pthread_sigmask(SIG_UNBLOCK, &tick, &held);
    tickWasHeld = sigismember(&held, signal) == 1;
}

Ticker::~Ticker() {
    if (tickSignal == 0) return;
    const int signal = tickSignal;
    tickSignal = 0;
    timer_delete(tickTimer);
    if (!tickWasHeld) return;
    sigset_t tick;
    sigemptyset(&tick);
    sigaddset(&tick, signal);
    pthread_sigmask(SIG_BLOCK, &tick, nullptr);
}

bool Ticker::isTick(int signal, const siginfo_t* info) {
    return tickSignal != 0 && signal == tickSignal && info != nullptr && info->si_code == SI_TIMER &&
           info->si_value.sival_ptr == &tickMark;
}

void Ticker::silence() {
    if (tickSignal == 0) return;
    const itimerspec never{};
    timer_settime(tickTimer, 0, &never, nullptr);
}

ExitWatch::ExitWatch(void (*handler)(int)) : previous_(exitHandler) {
    keepLoaded();
    if (on_exit(exitSeen, reinterpret_cast<void*>(exitGeneration + 1)) == 0) ++exitGeneration;
    if (!quickExitHooked) quickExitHooked = at_quick_exit(quickExitSeen) == 0;
    exitHandler = handler;
}

ExitWatch::~ExitWatch() { exitHandler = previous_; }

}  // namespace fatal
