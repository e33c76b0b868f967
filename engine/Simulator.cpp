#include "Simulator.h"

#include "Config.h"
#include "FatalSignals.h"
#include "fixed_text.h"
#include "vireoEngine.h"
#include "vireo_tools.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kCompiling = 4001;
constexpr int kEndOfRun = 4004;
constexpr int kRunStopped = 4005;
constexpr int kSummary = 4007;
constexpr int kLine = 4030;
constexpr int kRunning = 4051;
constexpr int kBye = 4999;
constexpr int kNoBlocks = 304009;
constexpr int kFileTypeRefused = 304026;
constexpr int kAcceptedTypes = 304027;
constexpr int kSecondFreeTimer = 304040;
constexpr int kCycle = 304047;
constexpr int kCycleMember = 104710;
constexpr int kAdvancesPerCall = 304800;
constexpr int kNotAllInitialised = 304032;
constexpr int kBeyondOutputsInUse = 304460;
constexpr int kNoTimer = 104462;
constexpr int kChangeBeyondParameters = 204471;
constexpr int kChangeOfUnusedConstant = 204472;

constexpr int kProcessEnds = 404902;
constexpr int kProcessCrashes = 404903;
constexpr int kProcessExits = 404690;
constexpr int kBlockThrew = 404691;

constexpr int kNoSuchChange = 5301;
constexpr int kLastWarning = 299999;

constexpr int kNameWidth = 13;
constexpr std::size_t kPollTextLength = 80;

const char* groupLetters(int g) {
    switch (g) {
        case group::kLoopTop: return "-L";
        case group::kTimerNoProgress: return "-T";
        case group::kUnsorted: return " U";
        case group::kConstantSource: return " C";
        case group::kTimer: return " T";
        case group::kStandard: return " S";
        case group::kLoop: return " L";
        case group::kDelay: return " D";
        case group::kIteration: return " I";
        default: return "";
    }
}

constexpr std::size_t kRow = vireo::protocol::kRow;

bool isTimer(int g) { return g == group::kTimer || g == group::kTimerNoProgress; }

// The Simulator whose run is under way, for the report of a process that ends.
const Simulator* running = nullptr;

// One text of a call's description, made in place: the same description serves a
// signal handler, which may not allocate.
class Row : public vireo_tools::FixedText<kRow> {
public:
    // In its shortest form that reads back the same.
    template <class Number>
    void appendNumber(Number v) {
        char number[32];
        append(std::string_view(number, static_cast<std::size_t>(std::to_chars(number, number + sizeof number, v).ptr - number)));
    }
    void appendValues(const float* values, int n) {
        if (values == nullptr || n <= 0) return append("none");
        for (int i = 0; i < n; ++i) {
            if (i > 0) append(", ");
            appendNumber(values[i]);
        }
    }
};

// The call a library or a signal ends the process in: the block's name, its statement
// in the model, the call, the model time (the free timer's outputs) and the block's
// inputs.
struct CallDescription {
    Row rows[5];
    void describe(SimulatorBlock* b) {
        for (Row& r : rows) r.resize(0);
        rows[0].append(std::string_view(b->name().buffer(), b->name().length()));
        if (b->placeFile().empty()) {
            rows[1].append("no model line");
        } else {
            rows[1].append(b->placeFile());
            rows[1].append(", line ");
            rows[1].appendNumber(b->placeLine());
        }
        const int mode = SimulatorBlock::callingMode();
        rows[2].append(mode == callMode::kInit ? "its initialisation" : mode == callMode::kStep ? "a step" : "its last call");
        SimulatorBlock* t = running != nullptr ? running->freeTimer() : nullptr;
        if (mode == callMode::kInit) {
            rows[3].append("before the first step");
        } else if (t == nullptr || t->record() == nullptr) {
            rows[3].append("no free timer");
        } else {
            rows[3].append(std::string_view(t->name().buffer(), t->name().length()));
            rows[3].append(" ");
            rows[3].appendNumber(t->number());
            rows[3].append(" gives ");
            rows[3].appendValues(t->OUT(), t->OUT() != nullptr ? t->record()->outputCount : 0);
        }
        rows[4].appendValues(b->IN(), b->IN() != nullptr ? b->inputCount() : 0);
    }
};

// A library is about to end the process in the middle of a block's call: one line that
// a user can act on, naming the block, its statement in the model, the model time and
// the values the block was called with.
extern "C" void reportProcessEnd() {
    SimulatorBlock* b = SimulatorBlock::calling();
    if (b == nullptr) return;
    static CallDescription call;
    call.describe(b);
    const auto text = [](const Row& r) { return std::string(std::string_view(r)); };
    b->vireoMessage(kProcessEnds,
                    {text(call.rows[0]), text(call.rows[1]), text(call.rows[2]), text(call.rows[3]),
                     text(call.rows[4])},
                    b->number());
}

// A signal that ends the process in the middle of the run (a block that crashed, a timer
// or a limit that nothing else takes, a stop that the run did not answer), or an exit()
// that a block calls: the rows the blocks hold are written, and one line names the block
// in call and where the run was, before the process ends as it would have. Made in static
// storage and written with write(2) alone.
namespace crash {

CallDescription call;
int ints[16];
char rows[6][kRow];
Row cause;

std::string_view signalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (a memory access fault)";
        case SIGBUS: return "SIGBUS (a bus error)";
        case SIGFPE: return "SIGFPE (an arithmetic fault)";
        case SIGILL: return "SIGILL (an illegal instruction)";
        case SIGABRT: return "SIGABRT (an abort)";
        case SIGTRAP: return "SIGTRAP (a trap)";
        case SIGSYS: return "SIGSYS (a refused system call)";
        case SIGHUP: return "SIGHUP (the terminal hung up)";
        case SIGINT: return "SIGINT (an interrupt, Ctrl-C)";
        case SIGQUIT: return "SIGQUIT (a quit, Ctrl-\\)";
        case SIGTERM: return "SIGTERM (a request to end)";
        case SIGUSR1: return "SIGUSR1 (a user signal)";
        case SIGUSR2: return "SIGUSR2 (a user signal)";
        case SIGPIPE: return "SIGPIPE (a pipe whose reader has gone)";
        case SIGALRM: return "SIGALRM (an alarm clock)";
        case SIGSTKFLT: return "SIGSTKFLT (a stack fault)";
        case SIGXCPU: return "SIGXCPU (the CPU-time limit)";
        case SIGXFSZ: return "SIGXFSZ (the file-size limit)";
        case SIGVTALRM: return "SIGVTALRM (a virtual-time alarm)";
        case SIGPROF: return "SIGPROF (a profiling timer)";
        case SIGIO: return "SIGIO (input or output is possible)";
        case SIGPWR: return "SIGPWR (a power failure)";
        default: return {};
    }
}

// The thread that calls the blocks. A signal sent to the process goes to any of its threads
// that does not hold it back, and a block library may start threads of its own: such a
// thread would take the signal while the run's thread holds it back for a write-out, and
// write the same rows once more beside it. It passes the signal on to the run's thread
// instead, and notes who sent it; not a signal that the host holds back in the run's thread
// for the whole run (it would never arrive there).
volatile pid_t runThread = 0;
sigset_t runThreadHolds;
volatile sig_atomic_t passedOnFrom[NSIG];

// The process that sent the signal; 0 when this one raised it (a fault, an abort).
pid_t senderOf(int signal, const siginfo_t* info) {
    if (info == nullptr || (info->si_code != SI_USER && info->si_code != SI_QUEUE && info->si_code != SI_TKILL))
        return 0;
    if (info->si_pid != getpid()) return info->si_pid;
    const pid_t passedOn = passedOnFrom[signal];
    passedOnFrom[signal] = 0;
    return info->si_code == SI_TKILL ? passedOn : 0;
}

// What the signal is, and who sent it when another process did.
void describeCause(int signal, pid_t sender, bool unanswered) {
    cause.resize(0);
    if (const std::string_view name = signalName(signal); !name.empty()) {
        cause.append(name);
    } else if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        cause.append("SIGRTMIN+");
        cause.appendNumber(signal - SIGRTMIN);
        cause.append(" (a real-time signal)");
    } else {
        cause.append("a fatal signal");
    }
    if (unanswered) {
        cause.append(", a stop that the run did not answer within a second");
    } else if (sender != 0) {
        cause.append(", sent by process ");
        cause.appendNumber(static_cast<long>(sender));
    }
}

void setRow(int row, std::string_view text) {
    const std::size_t n = std::min(text.size(), kRow);
    std::memcpy(rows[row], text.data(), n);
    std::memset(rows[row] + n, ' ', kRow - n);
}

// Names the block in call in the message `code`, the sixth text being `cause`.
void nameBlockInCall(int code, int extra) {
    SimulatorBlock* b = SimulatorBlock::calling();
    if (b == nullptr) return;
    call.describe(b);
    for (int k = 0; k < 5; ++k) setRow(k, call.rows[k]);
    setRow(5, cause);
    ints[0] = code;
    ints[1] = b->number();
    ints[2] = extra;
    vireo_tools_last_message(ints, nullptr, &rows[0][0], kRow);
}

// How far the handler got, and the signal that brought it first. Results that the crash
// ruined may crash in turn as they are written, which brings the handler back (or, for a
// holder that keeps the signals back while it writes, ends the process): the block is
// named first, and each part is tried once.
volatile sig_atomic_t stage = 0;
volatile sig_atomic_t firstSignal = 0;

void endRun(int signal, pid_t sender, bool unanswered) {
    stage = stage + 1;
    if (stage == 1) {
        fatal::Ticker::silence();
        firstSignal = signal;
        describeCause(signal, sender, unanswered);
        nameBlockInCall(kProcessCrashes, signal);
        stage = 2;
    }
    if (stage == 2) {
        stage = 3;
        vireo_tools_write_pending();
    }
    fatal::endWith(firstSignal);
}

// A stop that the run does not answer: the host's flag (or its stop signal) says stop, and
// no call has come back for about a second, a block that hangs in its call or a write
// that waits on a reader who takes nothing. The run then ends the way a crash does.
namespace unanswered {

const volatile int* runFlag = nullptr;
// Counted by the engine at every call it makes outside its steps, and as it leaves its
// steps for a stop: a count that does not move is a call that does not come back.
volatile sig_atomic_t answered = 0;
// Set when a stop has waited two seconds for the step to end: a step that long (or one
// that never ends, its calls coming back all the while) is cut short.
volatile sig_atomic_t cutStep = 0;
sig_atomic_t seen = 0;
sig_atomic_t quiet = 0;
sig_atomic_t since = 0;
constexpr int kQuietTicks = 4;  // of a quarter second
constexpr int kCutTicks = 8;

void begin(const volatile int* flag) {
    runFlag = flag;
    answered = 0;
    cutStep = 0;
    seen = quiet = since = 0;
}

void tick() {
    if (stage != 0) return;
    const bool asked = (runFlag != nullptr && *runFlag == 0) || vireo_tools_stop_signal() != 0;
    if (!asked) {
        quiet = since = 0;
        return;
    }
    if (++since >= kCutTicks) cutStep = 1;
    // A write to standard output that came back after its bounded wait is an answer too.
    const sig_atomic_t now = answered + vireo_tools_output_answers();
    if (now != seen) {
        seen = now;
        quiet = 0;
        return;
    }
    if (++quiet < kQuietTicks) return;
    const int signal = vireo_tools_stop_signal();
    endRun(signal != 0 ? signal : SIGTERM, 0, true);
}

}  // namespace unanswered

extern "C" void onRunSignal(int signal, siginfo_t* info, void*) {
    if (fatal::Ticker::isTick(signal, info)) return unanswered::tick();
    const pid_t sender = senderOf(signal, info);
    if (sender != 0) {
        if (runThread != 0 && gettid() != runThread && sigismember(&runThreadHolds, signal) == 0) {
            passedOnFrom[signal] = sender;
            tgkill(getpid(), runThread, signal);
            return;
        }
        // The run is ending already and its rows are being written: a second signal from
        // outside must not cut that short (a fault in the write-out still does).
        if (stage != 0) return;
    }
    endRun(signal, sender, false);
}

// A block calls exit() (or quick_exit()): the same as a crash, with the status it gave,
// or 1 where that says success, or is not known: the run did not end as a run ends.
extern "C" void onBlockExit(int status) {
    if (stage != 0) return;
    stage = 3;
    fatal::Ticker::silence();
    cause.resize(0);
    if (status < 0) {
        cause.append("quick_exit()");
    } else {
        cause.append("exit(");
        cause.appendNumber(status);
        cause.append(")");
    }
    const int code = status < 0 ? 1 : (status & 0xff) != 0 ? status & 0xff : 1;
    nameBlockInCall(kProcessExits, code);
    vireo_tools_write_pending();
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace crash

// The libraries the process has loaded, the block libraries among them, are files of the
// run too: a block that wrote one would pull the code from under the run.
int claimLibrary(dl_phdr_info* info, std::size_t, void*) {
    const char* path = info->dlpi_name;
    if (path != nullptr && path[0] == '/') vireo_tools_claim_file(path, -1, path, -1, 0, nullptr, 0, nullptr, nullptr);
    return 0;
}

}  // namespace

Simulator::Simulator() {
    getBpFromPlumo_ = reinterpret_cast<GetBpFromPlumoHook>(bridgeFunction("getBpFromPlumo"));
}

Simulator::~Simulator() {
    if (running == this) {
        running = nullptr;
        vireo_tools_on_process_end(nullptr);
        // The host's flag is the host's: nothing reads it once the run is over.
        vireo_tools_set_run_flag(nullptr);
        crash::unanswered::runFlag = nullptr;
    }
    Simulator::clear();
}

void Simulator::clear() {
    model_.clear();
    freeTimer_ = nullptr;
    current_ = nullptr;
    Compiler::clear();
}

void Simulator::printOut() {
    for (SimulatorBlock* b = blocks_.first(); b != nullptr; b = blocks_.next()) b->printOut();
}

void Simulator::execute() {
    if (conf->modelFile().empty()) return;
    // A new run: the files of a run before are no longer claimed, and no result file is
    // started until this one steps.
    vireo_tools_run_begins();
    dl_iterate_phdr(claimLibrary, nullptr);
    vireo_tools_set_run_flag(conf->runFlag());
    running = this;
    vireo_tools_on_process_end(reportProcessEnd);
    _totalNumberOfTimerCalls = 1;
    const std::string type = conf->modelFileType();
    if (type != ".vireo" && type != ".plumo") {
        vireoMessage(kFileTypeRefused);
        vireoMessage(kAcceptedTypes, std::string(".vireo and .plumo"));
        vireoMessage(kSummary, _errors, _warnings);
        vireoMessage(kEndOfRun);
        return;
    }
    if (!conf->suppressCompilingM()) vireoMessage(kCompiling, conf->modelFileShort());

    // Named as the user wrote it; opened by its absolute name, since the working
    // directory is the model's own by now.
    compile(conf->modelFile(), conf->modelPath());

    if (conf->printModel()) {
        printOut();
        vireoMessage(kBye);
        return;
    }
    if (_errors == 0 && blocks_.isEmpty()) {
        vireoMessage(kNoBlocks);
        vireoMessage(kEndOfRun);
        return;
    }
    if (_errors != 0) {
        vireoMessage(kSummary, _errors, _warnings);
        vireoMessage(kEndOfRun);
        return;
    }

    checkModel();
    sort();
    // The model check's errors (a cycle, a loop that does not close) are summed up as the
    // compiler's are: the run ends before the summary of the initialisation.
    if (_errors != 0) vireoMessage(kSummary, _errors, _warnings);
    if (_errors == 0) {
        // From the first block call to the last: a block that crashes, exits, lets an
        // exception out, or hangs after a stop is named, and the rows held before are kept.
        vireo_tools_prepare_last_message();
        crash::unanswered::begin(conf->runFlag());
        crash::runThread = gettid();
        pthread_sigmask(SIG_BLOCK, nullptr, &crash::runThreadHolds);
        lastCallsOwedFrom_ = 1;
        const fatal::Watch watch(crash::onRunSignal);
        const fatal::ExitWatch exits(crash::onBlockExit);
        const fatal::Ticker ticks;
        try {
            if (!callBlocks()) return;
        } catch (const std::exception& e) {
            return blockThrew(e.what());
        } catch (...) {
            return blockThrew("an exception that is no std::exception");
        }
    }
    vireoMessage(conf->runBit() == 1 ? kEndOfRun : kRunStopped);
    vireoMessage(kBye);
}

bool Simulator::callBlocks() {
    init();
    const bool initFailed = _errors != 0;
    if (conf->showCalculationList()) {
        showCalculationList();
        tini();
        vireoMessage(kBye);
        return false;
    }
    if (initFailed) {
        vireoMessage(kSummary, _errors, _warnings);
        tini();
    } else {
        vireoMessage(kSummary, 0, _warnings);
        if (conf->syntaxCheck()) {
            tini();
            vireoMessage(kBye);
            return false;
        }
        // Legal (a model of properties needs no clock), but a model meant to run over
        // time that lacks its CALENDAR would end after one pass with nothing said.
        if (freeTimer_ == nullptr) vireoMessage(kNoTimer);
        vireoMessage(kRunning, conf->vireoVersion());
        const int errorsBefore = _errors, warningsBefore = _warnings;
        simulate();
        countBlockMessages();
        // What the run itself reported is summed up as well: the summary before it
        // could not count it.
        if (_errors != errorsBefore || _warnings != warningsBefore) vireoMessage(kSummary, _errors, _warnings);
    }
    return true;
}

void Simulator::blockThrew(const char* what) {
    // The block's call was left half done: the run ends there. The blocks still get their
    // last calls, so that their files are closed with every row they made; one that lets
    // an exception out of that call as well leaves what it holds to the write-out after.
    // Those that had theirs already (the pass was under way) get no second one.
    SimulatorBlock* b = SimulatorBlock::calling();
    if (b != nullptr) {
        static CallDescription call;
        call.describe(b);
        const auto text = [](const Row& r) { return std::string(std::string_view(r)); };
        b->vireoMessage(kBlockThrew,
                        {text(call.rows[0]), text(call.rows[1]), text(call.rows[2]), text(call.rows[3]),
                         text(call.rows[4]), std::string(what != nullptr ? what : "")},
                        b->number());
    }
    for (unsigned k = lastCallsOwedFrom_; k <= model_.length(); ++k) {
        try {
            model_[k]->tini();
        } catch (...) {
        }
    }
    vireo_tools_write_pending();
}

void Simulator::simulate() {
    if (model_.isEmpty()) return;
    vireo_tools_run_steps();
    RunState run;
    SimulatorBlock* current = model_[1];
    // Kept at hand: a run reads the flag before every step.
    const volatile int* const runFlag = conf->runFlag();
    const bool polls = getBpFromPlumo_ != nullptr;
    const int* const reportedErrors = vireo_tools_error_counter();
    for (;;) {
        int flag = *runFlag;
        // What the blocks hold back of their results is written out while the run
        // pauses: that is when the user looks at the files.
        if (flag == -1) vireo_tools_write_pending();
        while (flag == -1) {
            sleep(1);  // a signal may end it early; the flag is read again either way
            crash::unanswered::answered = crash::unanswered::answered + 1;
            flag = *runFlag;
        }
        SimulatorBlock* const passAt = run.iterating ? run.iterationStop : nullptr;
        if (flag == 0) {
            // A stop takes effect between steps: the step under way is made to its end, so
            // that every file of the run ends at the same step.
            if (run.stop == 0 && run.begun) finishStep(current, passAt, run);
            // Whatever the blocks answer in the pass that follows, it is the last one: a
            // block that keeps withdrawing the end must not keep a stopped run alive.
            run.stop = 1;
            run.lastPass = true;
        }
        if (run.stop != 0) {
            current_ = current;
            if (!endOfRunPass(run)) return;
            current = current_;
            continue;
        }
        // A link that leads nowhere (a block withdrew the end along it), or the end of the
        // sub-model of an iteration that resumed the run: an end-of-run pass decides how
        // the run goes on.
        if (current == nullptr || current == passAt) {
            run.stop = 1;
            run.iterating = false;
            continue;
        }
        // The steps, for as long as the host lets the run go on and no block asks to end
        // it: the loop every step of a run goes through.
        int stop = 0;
        // A block that reports an error also answers one (the frame keeps the most severe
        // code), so the count of reported errors is read again only when an error is
        // answered, not around every step.
        int reportedBefore = *reportedErrors;
        SimulatorBlock::enteringSteps();
        run.begun = true;
        for (;;) {
            int status = 0;
            SimulatorBlock* const called = current;
            current = current->step(stop, status);
            // An error a block answers is an error of the run, whether or not it reported it.
            if (status > kLastWarning) [[unlikely]] {
                called->countAnsweredError(status, reportedBefore, callMode::kStep);
                reportedBefore = *reportedErrors;
            }
            // One read of the host's flag a step: 1 runs on, and anything else is looked at
            // out of the way; 2 brings the editor's parameter changes first, 0 stops the run
            // and -1 pauses it (the cycle sees to both).
            flag = *runFlag;
            if (flag != 1) [[unlikely]] {
                if (polls && flag == 2) {
                    pollParameterChanges();
                    flag = *runFlag;
                }
                if (flag == 0 || flag == -1) break;
            }
            if (stop != 0 || current == nullptr || current == passAt) break;
        }
        if (stop != 0 || current == nullptr) run.stop = 1;
    }
}

bool Simulator::atStepStart(const SimulatorBlock* b) const {
    // The free timer starts every step; without one, the timers of the sub-models start
    // theirs, and a model without timers has one step, the list.
    return freeTimer_ != nullptr ? b == freeTimer_ : isTimer(b->group());
}

void Simulator::finishStep(SimulatorBlock*& current, SimulatorBlock* passAt, RunState& run) {
    const int* const reportedErrors = vireo_tools_error_counter();
    for (;;) {
        crash::unanswered::answered = crash::unanswered::answered + 1;
        if (current == nullptr || current == passAt || atStepStart(current)) return;
        // A step that takes seconds, or never ends while its calls come back, is cut
        // short: the stop must end the run.
        if (crash::unanswered::cutStep != 0) return;
        int stop = 0;
        int status = 0;
        const int reportedBefore = *reportedErrors;
        SimulatorBlock* const called = current;
        current = current->step(stop, status);
        if (status > kLastWarning) [[unlikely]]
            called->countAnsweredError(status, reportedBefore, callMode::kStep);
        if (stop != 0) {
            run.stop = 1;
            return;
        }
    }
}

bool Simulator::endOfRunPass(RunState& run) {
    const unsigned length = model_.length();
    for (unsigned k = run.resume; k <= length; ++k) {
        crash::unanswered::answered = crash::unanswered::answered + 1;
        SimulatorBlock* b = model_[k];
        SimulatorBlock* noted = b->next;
        int status = 0;
        run.stop = 1;  // every block of the pass gets a last call
        lastCallsOwedFrom_ = k + 1;
        const int reportedBefore = *vireo_tools_error_counter();
        SimulatorBlock* link = b->call(run.stop, status);
        if (status > kLastWarning) [[unlikely]] b->countAnsweredError(status, reportedBefore, callMode::kLastCall);
        if (run.stop != 0 || run.lastPass) continue;
        run.resume = k;
        lastCallsOwedFrom_ = k;  // the block that withdrew the end, and those after it, step again
        current_ = link;
        run.iterating = b->group() == group::kIteration;
        run.iterationStop = run.iterating ? noted : nullptr;
        return true;
    }
    run.stop = 1;
    return false;
}

void Simulator::pollParameterChanges() {
    int pair[2];
    float value;
    char text[kPollTextLength];
    // Cleared before every poll: a bridge that answers "no change" by writing nothing
    // must not replay the change before.
    auto poll = [&] {
        pair[0] = pair[1] = 0;
        value = 0.0f;
        std::memset(text, 0, sizeof text);
        getBpFromPlumo_(pair, &value, text);
    };
    for (poll(); pair[0] != 0 && pair[1] != 0; poll()) changeBlockParameter(pair[0], pair[1], value, text);
}

void Simulator::changeBlockParameter(int blockNumber, int index, float value, char* text) {
    // The real parameters of a block in model order, numbered from 1, with the BP slot
    // each one fills; `visit` returns false to stop the walk.
    auto forEachReal = [](SimulatorBlock* b, auto visit) {
        BlockParameters* list = b->getParameters();
        float* bp = b->getBParray();
        if (list == nullptr || bp == nullptr || b->record() == nullptr) return;
        const int slots = b->record()->maxParameters;
        int k = 0;
        for (unsigned i = 1; i <= list->length() && k < slots; ++i) {
            Parameter* p = (*list)[i];
            if (p->type() != Parameter::kReal) continue;
            float& slot = bp[k++];
            if (!visit(*p, slot, k)) return;
        }
    };

    for (unsigned i = 1; i <= model_.length(); ++i) {
        SimulatorBlock* b = model_[i];
        if (b->number() != blockNumber) continue;
        int reals = 0;
        bool changed = false;
        forEachReal(b, [&](Parameter&, float& slot, int k) {
            reals = k;
            if (k != index) return true;
            slot = value;
            b->markParametersChanged();
            changed = true;
            return false;
        });
        // An index beyond the block's real parameters changes nothing: an editor and a
        // model that disagree about the block's parameters, which the user should hear of.
        if (!changed) vireoMessage(kChangeBeyondParameters, {b->name().str()}, {b->number(), index, reals});
        return;
    }

    if (index != 1) {
        vireoMessage(kNoSuchChange);
        return;
    }
    // The editor's text holds at most 80 characters and need not end with a NUL.
    const std::size_t length = text != nullptr ? strnlen(text, kPollTextLength) : 0;
    bool used = false;
    for (unsigned i = 1; i <= model_.length(); ++i) {
        forEachReal(model_[i], [&](Parameter& p, float& slot, int) {
            const Constant* c = p.constHandle();
            if (c != nullptr && c->name().length() == length && std::memcmp(c->name().buffer(), text, length) == 0) {
                slot = value;
                model_[i]->markParametersChanged();
                used = true;
            }
            return true;
        });
    }
    if (!used) vireoMessage(kChangeOfUnusedConstant, std::string(text != nullptr ? text : "", length));
}

void Simulator::checkModel() {
    freeTimer_ = nullptr;
    std::vector<LoopBlock*> loops;
    SimulatorBlock* b = blocks_.first();
    while (b != nullptr) {
        bool removed = false;
        switch (b->group()) {
            case group::kUnsorted:
                if (b->name() == String("_NODE")) vprint("UBN = %5d   %s    NOI = %5d", b->number(), "_NODE", b->inputCount());
                [[fallthrough]];
            case group::kConstantSource:
                blocks_.remove(b);
                model_.insert(b);
                removed = true;
                break;
            case group::kTimer:
            case group::kTimerNoProgress:
                if (b->getInputs() != nullptr) {
                    if (auto* s = dynamic_cast<SubModel*>(b)) s->markSubModel();
                } else if (freeTimer_ != nullptr) {
                    vireoMessage(kSecondFreeTimer);
                    b = nullptr;  // the rest of the model is not looked at
                    continue;
                } else {
                    blocks_.remove(b);
                    freeTimer_ = b;
                    removed = true;
                }
                break;
            case group::kLoop:
                if (auto* loop = dynamic_cast<LoopBlock*>(b)) {
                    loop->markSubModel();
                    for (SimulatorBlock* top : loop->tops) blocks_.remove(top);
                    loops.push_back(loop);
                }
                break;
            case group::kIteration:
                if (auto* s = dynamic_cast<SubModel*>(b)) s->markSubModel();
                break;
            default: break;
        }
        b = removed ? blocks_.current() : blocks_.next();
    }
    if (freeTimer_ != nullptr) model_.insert(freeTimer_);
    // A block in nested loop bodies keeps its step's start with the outermost loop: an
    // inner loop leaves and is entered again within one step.
    for (LoopBlock* loop : loops) {
        loop->outermostFor.clear();
        for (SimulatorBlock* b = loop->members.first(); b != nullptr; b = loop->members.next()) {
            if (!loop->holds(b)) continue;
            const bool inner = std::any_of(loops.begin(), loops.end(), [&](LoopBlock* around) {
                return around != loop && around->holds(b) && around->holds(loop);
            });
            if (!inner) loop->outermostFor.push_back(b);
        }
    }
    NestingMemo memo;
    for (b = blocks_.first(); b != nullptr; b = blocks_.next()) b->checkEnclosure(memo);
}

void Simulator::sortBlocksWithoutInputs() {
    SimulatorBlock* b = blocks_.first();
    while (b != nullptr) {
        if (b->group() == group::kStandard && b->getInputs() == nullptr) {
            blocks_.remove(b);
            model_.insert(b);
            b = blocks_.current();
        } else {
            b = blocks_.next();
        }
    }
}

void Simulator::sort() {
    sortBlocksWithoutInputs();
    if (_errors != 0) return;
    stackSort(blocks_);
    if (!model_.isEmpty()) model_.last()->next = freeTimer_;
    rewire();
}

// Timers close the loops of their sub-models and lead on past them; a loop controller
// jumps back to its loop top; an iteration block leads past its sub-model. Every block
// is rewired, also the first after the constant sources when the model has no free
// timer: otherwise a timer or iteration standing there would keep its sub-model open.
void Simulator::rewire() {
    for (SimulatorBlock* b = model_.first(); b != nullptr; b = model_.next()) {
        if (isTimer(b->group())) {
            if (b->alternative != nullptr) {
                SimulatorBlock* last = b->next;
                if (last != nullptr) {
                    b->next = last->next;
                    last->next = b;
                }
            } else {
                b->alternative = b;
            }
        } else if (b->group() == group::kLoop) {
            auto* loop = dynamic_cast<LoopBlock*>(b);
            b->alternative = b->next;
            if (loop != nullptr && loop->partner != nullptr) b->next = loop->partner;
        } else if (b->group() == group::kIteration) {
            if (b->alternative != nullptr) b->next = b->next != nullptr ? b->next->next : nullptr;
            else b->alternative = b->next;
        }
    }
}

bool Simulator::placed(const SimulatorBlock* b) const { return b->sorted != 0 || placing_.count(b) != 0; }

SimulatorBlock* Simulator::outer(SimulatorBlock* x) const {
    // A sub-model already placed has placed its members; a block still waiting that it
    // encloses (a loop top below a timer, which is no member) is placed on its own.
    SubModel* s = x->getEnclosingSubModel();
    return s != nullptr && !placed(s) ? s : x;
}

void Simulator::place(SimulatorBlock* x, SimulatorBlockList& list) {
    // A block met again after it was placed (a sub-model's owner that lies in its own
    // sub-model) only leaves the list: it is never placed twice, and the members still
    // waiting in the list stay there.
    if (placed(x)) {
        list.remove(x);
        return;
    }
    removeBlockFromList(x, list);
    insertBlockIntoModel(x);
}

void Simulator::removeBlockFromList(SimulatorBlock* b, SimulatorBlockList& list) {
    if (b == nullptr) return;
    const int g = b->group();
    if (isTimer(g) || g == group::kLoop || g == group::kIteration) {
        if (auto* s = dynamic_cast<SubModel*>(b); s != nullptr && &s->members != &list) {
            for (unsigned k = 1; k <= s->members.length(); ++k) list.remove(s->members[k]);
        }
    }
    list.remove(b);
}

void Simulator::insertBlockIntoModel(SimulatorBlock* b) {
    if (b == nullptr || placed(b)) return;
    const int g = b->group();
    auto* s = dynamic_cast<SubModel*>(b);
    if (s != nullptr && (isTimer(g) || g == group::kIteration)) {
        model_.insert(b);
        for (unsigned k = 1; k <= s->members.length(); ++k) s->members[k]->enclosingSubModels.remove(s);
        stackSort(s->members);
        b->alternative = b->next;
        b->next = model_.last();
    } else if (auto* loop = dynamic_cast<LoopBlock*>(b); loop != nullptr && g == group::kLoop) {
        for (SimulatorBlock* top : loop->tops)
            if (top->sorted == 0) model_.insert(top);
        for (unsigned k = 1; k <= loop->members.length(); ++k) loop->members[k]->enclosingSubModels.remove(loop);
        placing_.insert(b);
        stackSort(loop->members);
        placing_.erase(b);
        model_.insert(b);
    } else {
        model_.insert(b);
    }
}

void Simulator::stackSort(SimulatorBlockList& list) {
    SimulatorBlockStack stack;
    do {
        SimulatorBlock* k = list.first();
        SimulatorBlock* p = nullptr;
        if (k != nullptr) {
            k = outer(k);
            p = k->getUnsortedPredecessor();
        }
        while (k != nullptr && p == nullptr) {
            place(k, list);
            k = list.current();
            if (k != nullptr) {
                k = outer(k);
                p = k->getUnsortedPredecessor();
            }
        }
        if (k == nullptr) continue;
        do {
            while (p != nullptr) {
                p = outer(p);
                if (p->onStack != 0 || placing_.count(p) != 0) {
                    // p waits, directly or through others, for k: it is on the stack, or
                    // it is a loop controller whose body, k among it, is being placed.
                    vireoMessage(kCycle, k->name(), p->name(), k->number(), p->number());
                    reportCycle(stack, k, p);
                    k = p = nullptr;
                    stack.clear();
                } else {
                    stack.push(k);
                    k = p;
                    p = k->getUnsortedPredecessor();
                }
            }
            while (k != nullptr && p == nullptr) {
                place(k, list);
                k = stack.pop();
                if (k != nullptr) p = k->getUnsortedPredecessor();
            }
        } while (!stack.isEmpty() || p != nullptr);
    } while (!list.isEmpty() && _errors == 0);
}

void Simulator::reportCycle(SimulatorBlockStack& stack, SimulatorBlock* k, SimulatorBlock* p) {
    // The stack holds, from the bottom, blocks each waiting for the one above it; k waits
    // for p. From p (or, for a loop controller being placed, from its body's first block
    // on the stack) up to k, they form the cycle.
    std::vector<SimulatorBlock*> cycle;
    const bool fromStack = p->onStack != 0;
    while (!stack.isEmpty()) {
        SimulatorBlock* b = stack.pop();
        b->onStack = 1;  // the flags stay as the failed sort left them
        cycle.push_back(b);
        if (fromStack && b == p) break;
    }
    if (!fromStack) cycle.push_back(p);
    std::reverse(cycle.begin(), cycle.end());
    if (k != p) cycle.push_back(k);  // a block that reads itself is its cycle alone
    for (SimulatorBlock* b : cycle) {
        vireoMessage(kCycleMember, b->name(), b->number());
        b->reportPlace();
    }
}

void Simulator::showCalculationList() {
    vireoMessage(kLine, std::string("Number    Block       Group    Jump"));
    const std::string rule(35, '-');
    vireoMessage(kLine, rule);
    std::unordered_map<const SimulatorBlock*, int> position;
    int r = 0;
    for (unsigned k = 1; k <= model_.length(); ++k) position.emplace(model_[k], static_cast<int>(k));
    for (SimulatorBlock* b = model_.first(); b != nullptr; b = model_.next()) {
        ++r;
        int jump = 0;
        if (b->next != nullptr) {
            auto found = position.find(b->next);
            jump = found != position.end() ? found->second - r : 0;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%6d", b->number());
        char jumpText[16];
        std::snprintf(jumpText, sizeof jumpText, "%10d", jump);
        std::string row = std::string(number) + "    " + b->name().str();
        if (b->name().length() < static_cast<unsigned>(kNameWidth)) row.append(kNameWidth - b->name().length(), ' ');
        row += groupLetters(b->group());
        row += jumpText;
        print(row.c_str());
    }
    vireoMessage(kLine, rule);
}

void Simulator::init() {
    int initialised = 0;
    for (current_ = model_.first(); current_ != nullptr; current_ = model_.next()) {
        crash::unanswered::answered = crash::unanswered::answered + 1;
        if (current_->init()) ++initialised;
    }
    const int listed = static_cast<int>(model_.length());
    if (initialised != listed) vireoMessage(kNotAllInitialised, initialised, listed);
    for (SimulatorBlock* b = model_.first(); b != nullptr; b = model_.next())
        if (b->inLoopBody) b->keepStepStart();
    checkLoopBodies();
    checkOutputsInUse();
}

// What a block does when it is called again at the same model time it says at its
// initialisation; the sort cannot tell from its group.
void Simulator::checkLoopBodies() {
    for (SimulatorBlock* b = model_.first(); b != nullptr; b = model_.next()) {
        const auto* loop = dynamic_cast<const LoopBlock*>(b);
        if (loop == nullptr) continue;
        for (const SimulatorBlock* m : loop->outermostFor) {
            if (!m->advancesPerCall()) continue;
            vireoMessage(kAdvancesPerCall, m->name(), m->number(), loop->number(), 0);
            m->reportPlace();
        }
    }
}

namespace {

// The outputs a block gives, as a message lists them: "outputs 1 to 3, 5 and 7 to 10",
// "output 2", or "none of its outputs".
std::string givenOutputs(const SimulatorBlock& s) {
    std::vector<std::string> runs;
    int outputs = 0;
    for (int k = 1; k <= s.outputsInUse(); ++k) {
        if (!s.givesOutput(k)) continue;
        int last = k;
        while (last < s.outputsInUse() && s.givesOutput(last + 1)) ++last;
        outputs += last - k + 1;
        if (last == k) runs.push_back(std::to_string(k));
        else if (last == k + 1) runs.insert(runs.end(), {std::to_string(k), std::to_string(last)});
        else runs.push_back(std::to_string(k) + " to " + std::to_string(last));
        k = last;
    }
    if (runs.empty()) return "none of its outputs";
    std::string text = outputs == 1 ? "output " : "outputs ";
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return text;
}

}  // namespace

// A block whose parameters, file or site set which of its outputs carry values (a CONST
// of three values, a CSVIN of six columns, a model that computes outputs 3 to 10 but not
// 6) says so at its initialisation: a reference to any other would read 0 at every step,
// a number no block computed.
void Simulator::checkOutputsInUse() {
    for (unsigned k = 1; k <= model_.length(); ++k) {
        SimulatorBlock* b = model_[k];
        InputList* inputs = b->getInputs();
        for (unsigned i = 1; inputs != nullptr && i <= inputs->length(); ++i) {
            const Input* r = (*inputs)[i];
            const SimulatorBlock* s = r->source;
            if (s == nullptr || !s->initialised() || s->givesOutput(r->ioNum())) continue;
            vireoMessage(kBeyondOutputsInUse, {b->name().str(), s->name().str(), r->text(), givenOutputs(*s)},
                         {b->number(), s->number(), r->ioNum(), s->outputsInUse()});
            reportPlace(*b, *r);
        }
    }
}

void Simulator::tini() {
    for (current_ = model_.first(); current_ != nullptr; current_ = model_.next()) {
        crash::unanswered::answered = crash::unanswered::answered + 1;
        current_->tini();  // counts the error it answers
    }
}
