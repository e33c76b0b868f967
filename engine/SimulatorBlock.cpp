#include "SimulatorBlock.h"

#include "Config.h"
#include "vireoEngine.h"
#include "vireo_tools.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int kTooFewInputs = 304013;
constexpr int kTooManyInputs = 304014;
constexpr int kTooFewParameters = 304016;
constexpr int kTooManyParameters = 304017;
constexpr int kTooFewStrings = 304018;
constexpr int kTooManyStrings = 304019;
constexpr int kStringTooLong = 304031;
constexpr int kNumberInQuotes = 104465;
constexpr int kWhere = 5312;
constexpr int kCalling = 5161;
constexpr int kStepping = 5162;
constexpr int kLastCalling = 5163;
constexpr int kLine = 4030;
constexpr int kBranchZero = 400504;
constexpr int kNoWayOn = 400506;
constexpr int kLoopsDoNotNest = 304042;
constexpr int kSubModelsDoNotNest = 304043;
constexpr int kNoLoopTop = 304045;
constexpr int kNotInLoop = 304046;
constexpr int kEmptyLoop = 204048;
constexpr int kUnreportedError = 304505;
constexpr int kTopOfTwoLoops = 304710;

bool debugMode() { return conf && conf->debugMode(); }

// Read for an input whose source has no such output; never written.
const float kNoValue = 0.0f;

// The progress percentage shown when `left` of `total` timer calls are left: the share
// done, rounded to the nearest whole percent in integers (a float share loses a point to
// rounding: 1 - 4/5 is 0.19999999).
__extension__ using Wide = __int128;  // a count of up to 2^63 times 200
int progressAt(std::int64_t left, std::int64_t total) {
    if (total <= 0 || left <= 0) return 100;
    if (left >= total) return 0;
    const Wide done = total - left;
    return static_cast<int>((done * 200 + total) / (Wide{total} * 2));
}

// Stands in for an array of size 0 when the editor is handed a block's arrays: the
// bridge never receives a null pointer.
float emptyArray[1];

// A zero-filled array, or null for size 0.
template <class T>
std::unique_ptr<T[]> zeroed(int size) {
    if (size <= 0) return nullptr;
    return std::make_unique<T[]>(static_cast<std::size_t>(size));
}

// A timer or an iteration repeats a sub-model of its own across the steps or at the
// run's end; inside a loop body each pass would repeat it again, so it cannot stand there.
// A delay block can: the loop gives its readers the step's start in every pass.
bool repeatsOwnSubModel(int g) {
    return g == group::kTimerNoProgress || g == group::kTimer || g == group::kIteration;
}

// The loop controller a loop top belongs to: the one whose value it carries back, on the
// last of its inputs that a controller gives (LOOPTOP's second input, where the first is
// the start value, which may be another loop's result).
LoopBlock* controllerOf(SimulatorBlock* top) {
    InputList* inputs = top->getInputs();
    for (unsigned k = inputs != nullptr ? inputs->length() : 0; k >= 1; --k) {
        SimulatorBlock* s = (*inputs)[k]->source;
        if (s != nullptr && s->group() == group::kLoop)
            if (auto* loop = dynamic_cast<LoopBlock*>(s)) return loop;
    }
    return nullptr;
}

// A loop controller that reads a delay block of its own body reads it at the step's
// start, so it need not wait for the delay's call.
bool readsAtStepStart(const SimulatorBlock* reader, const DelayBlock* d) {
    if (reader->group() != group::kLoop) return false;
    const auto* loop = dynamic_cast<const LoopBlock*>(reader);
    return loop != nullptr && loop->holds(d);
}

// Marks a block and then, depth first and in list order, the blocks that `next` gives
// for it, as long as `enter` accepts them. The walk keeps its own stack: a model may
// chain thousands of blocks, and marking must not run out of the call stack.
template <class Enter, class Next>
void markDepthFirst(SimulatorBlock* start, Enter enter, Next next) {
    if (!enter(start)) return;
    std::vector<std::pair<SimulatorBlock*, unsigned>> path{{start, 1u}};
    while (!path.empty()) {
        SimulatorBlock* b = path.back().first;
        const unsigned k = path.back().second++;
        SimulatorBlock* following = next(b, k);
        if (following == nullptr) {
            path.pop_back();
            continue;
        }
        if (enter(following)) path.emplace_back(following, 1u);
    }
}

bool isLoop(const SubModel* s) { return s->group() == group::kLoop; }

// One of the two encloses the other.
bool nest(SubModel* a, SubModel* b) { return a->enclosingSubModels.contains(b) || b->enclosingSubModels.contains(a); }

// A block's enclosing sub-models of one kind (loops, or the others), in list order.
std::vector<SubModel*> enclosuresOfKind(SimulatorBlock* b, bool loops) {
    std::vector<SubModel*> of;
    TList<SubModel>& list = b->enclosingSubModels;
    for (unsigned k = 1; k <= list.length(); ++k)
        if (isLoop(list[k]) == loops) of.push_back(list[k]);
    return of;
}

bool everyPairNests(const std::vector<SubModel*>& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t j = i + 1; j < s.size(); ++j)
            if (!nest(s[i], s[j])) return false;
    return true;
}

// Sub-models that all nest pairwise if the one that has the most enclosing sub-models
// (`inner`) encloses each other one, once each, and the ones enclosing it nest pairwise:
// then only the last remains to be answered.
enum class Shortcut { none, nest, followInner };

Shortcut shortcut(const std::vector<SubModel*>& s, SubModel*& inner) {
    if (s.size() < 2) return Shortcut::nest;
    inner = *std::max_element(s.begin(), s.end(), [](const SubModel* a, const SubModel* b) {
        return a->enclosingSubModels.length() < b->enclosingSubModels.length();
    });
    std::vector<SubModel*> once(s);
    std::sort(once.begin(), once.end());
    if (std::adjacent_find(once.begin(), once.end()) != once.end()) return Shortcut::none;
    for (SubModel* x : s)
        if (x != inner && !inner->enclosingSubModels.contains(x)) return Shortcut::none;
    return Shortcut::followInner;
}

// Whether every two enclosing sub-models of a kind nest. The shortcut leads from a block
// to its innermost enclosing sub-model, from there to that one's, and so on; the chain is
// followed without recursion (it is as long as the model is deep), and the answers on the
// way back are kept. Where the shortcut does not hold (a model whose sub-models do not
// nest, or a sub-model that encloses itself) the pairs are compared.
bool allNest(SimulatorBlock* b, bool loops, NestingMemo& memo) {
    auto& known = memo.nests[loops ? 1 : 0];
    if (const auto k = known.find(b); k != known.end()) return k->second;
    std::vector<SimulatorBlock*> chain;
    std::unordered_set<const SimulatorBlock*> onChain;
    SimulatorBlock* x = b;
    bool answer = true;
    for (;;) {
        const std::vector<SubModel*> s = enclosuresOfKind(x, loops);
        SubModel* inner = nullptr;
        const Shortcut how = shortcut(s, inner);
        if (how == Shortcut::followInner) {
            const auto k = known.find(inner);
            if (k == known.end() && inner != x && onChain.count(inner) == 0) {
                chain.push_back(x);
                onChain.insert(x);
                x = inner;
                continue;
            }
            answer = (k != known.end() && k->second) || everyPairNests(s);
        } else {
            answer = how == Shortcut::nest || everyPairNests(s);
        }
        known[x] = answer;
        break;
    }
    for (auto y = chain.rbegin(); y != chain.rend(); ++y) {
        answer = answer || everyPairNests(enclosuresOfKind(*y, loops));
        known[*y] = answer;
    }
    return known[b];
}

}  // namespace

std::int64_t SimulatorBlock::progressDue_ = std::numeric_limits<std::int64_t>::max();
SimulatorBlock* SimulatorBlock::calling_ = nullptr;
int SimulatorBlock::callingMode_ = 0;

void* bridgeFunction(const char* name) {
    if (!conf || conf->hVireoBridge() == nullptr) return nullptr;
    return dlsym(conf->hVireoBridge(), name);
}

SimulatorBlock* SimulatorBlockList::get(int number) {
    savePos();
    SimulatorBlock* found = nullptr;
    for (SimulatorBlock* b = first(); b != nullptr; b = next()) {
        if (b->number() == number) {
            found = b;
            break;
        }
    }
    restorePos();
    return found;
}

void SimulatorModel::insert(SimulatorBlock* b) {
    SimulatorBlock* previous = last();
    SimulatorBlockList::insert(b);
    if (previous != nullptr) previous->next = b;
    b->sorted = 1;
}

void SimulatorBlockStack::push(SimulatorBlock* b) {
    TStack<SimulatorBlock>::push(b);
    b->onStack = 1;
}

SimulatorBlock* SimulatorBlockStack::pop() {
    SimulatorBlock* b = TStack<SimulatorBlock>::pop();
    if (b != nullptr) b->onStack = 0;
    return b;
}

SimulatorBlock::SimulatorBlock(int number, const String& name, std::shared_ptr<IDRecord> record)
    : number_(number), name_(name), record_(std::move(record)) {
    if (record_) {
        blockFunction_ = record_->blockFunction;
        group_ = record_->group;
        opMode_ = record_->getOpMode(name_);
    }
    markPlumoBlock = reinterpret_cast<MarkPlumoBlockHook>(bridgeFunction("markPlumoBlock"));
    blockToPlumo = reinterpret_cast<BlockToPlumoHook>(bridgeFunction("blockToPlumo"));
    updateInOut = reinterpret_cast<UpdateInOutHook>(bridgeFunction("updateInOut"));
}

SimulatorBlock::~SimulatorBlock() {
    if (calling_ == this) calling_ = nullptr;
}

void SimulatorBlock::addSuccessor(SimulatorBlock* b) {
    if (b == nullptr) return;
    if (!successors) successors = std::make_unique<SimulatorBlockList>();
    if (!successors->contains(b)) {
        successors->last();
        successors->insert(b);
    }
}

void SimulatorBlock::reportPlace() const {
    if (placeLine_ > 0) vireoMessage(kWhere, String(placeFile_), placeLine_);
}

namespace {

// A text that reads whole as a number, with a decimal comma taken for a point ("0,5"):
// the number in the model language's writing, or empty.
std::string numberInText(const String& text) {
    std::string t = text.str();
    const auto first = t.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
    if (t.find_first_of("0123456789") == std::string::npos || t.find_first_not_of("0123456789+-.,eE") != std::string::npos)
        return {};
    if (std::count(t.begin(), t.end(), ',') + std::count(t.begin(), t.end(), '.') > 1) return {};
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end != nullptr && *end == '\0' ? t : std::string();
}

}  // namespace

void SimulatorBlock::checkInputsAndParameters() {
    if (!record_) return;
    const IDRecord& id = *record_;
    // The parameters' messages name the parameter statement; the inputs' the block's.
    auto placeOfParameters = [this] {
        if (parameters_ && parameters_->line > 0) vireoMessage(kWhere, String(parameters_->file), parameters_->line);
        else reportPlace();
    };
    auto fail = [&, this](int code, int given, int bound) {
        vireoMessage(code, name_, number_, given, bound);
        if (code == kTooFewInputs || code == kTooManyInputs) reportPlace();
        else placeOfParameters();
        if (markPlumoBlock != nullptr) markPlumoBlock(number_);
    };

    const int n = inputCount();
    if (n < id.minInputs) fail(kTooFewInputs, n, id.minInputs);
    else if (inputs_ && n > id.maxInputs) fail(kTooManyInputs, n, id.maxInputs);

    int reals = 0;
    int strings = 0;
    if (parameters_) {
        parameters_->savePos();
        for (Parameter* p = parameters_->first(); p != nullptr; p = parameters_->next()) {
            if (p->type() == Parameter::kReal) ++reals;
            else if (p->type() == Parameter::kString) ++strings;
        }
        parameters_->restorePos();
    }
    if (reals < id.minParameters) fail(kTooFewParameters, reals, id.minParameters);
    if (reals > id.maxParameters) fail(kTooManyParameters, reals, id.maxParameters);
    if (strings < id.minStrings) fail(kTooFewStrings, strings, id.minStrings);
    if (strings > id.maxStrings) fail(kTooManyStrings, strings, id.maxStrings);
    // Texts where numbers are missing or too many texts stand: a number written in quotes,
    // as spreadsheet programs write one with a decimal comma, is the likely slip.
    if (parameters_ && (strings > id.maxStrings || reals < id.minParameters)) {
        for (unsigned k = 1; k <= parameters_->length(); ++k) {
            const Parameter* p = (*parameters_)[k];
            if (p->type() != Parameter::kString) continue;
            const std::string number = numberInText(p->stringValue());
            if (number.empty()) continue;
            vireoMessage(kNumberInQuotes, {p->stringValue().str(), name_.str(), parameters_->file, number},
                         {parameters_->line, number_});
        }
    }

    // A text parameter travels in one row of SP; a longer one would not arrive whole.
    if (parameters_) {
        int position = 0;
        for (Parameter* p = parameters_->first(); p != nullptr; p = parameters_->next()) {
            ++position;
            if (p->type() != Parameter::kString) continue;
            const unsigned length = p->stringValue().length();
            if (length <= static_cast<unsigned>(kRowLength)) continue;
            vireoMessage(kStringTooLong, name_, number_, position, static_cast<int>(length));
            placeOfParameters();
            if (markPlumoBlock != nullptr) markPlumoBlock(number_);
        }
    }
}

void SimulatorBlock::printOut() {
    String line("b ");
    line += number_;
    line += " ";
    line += name_;
    if (inputs_) {
        line += " ";
        for (Input* in = inputs_->first(); in != nullptr; in = inputs_->next()) {
            line += in->negate() != 0 ? " (-)" : " ";
            line += in->source != nullptr ? in->source->number() : in->blkNum();
            line += ".";
            line += in->ioNum();
        }
    }
    line.print();

    if (!parameters_) return;
    String head("p ");
    head += number_;
    head.print();
    for (Parameter* p = parameters_->first(); p != nullptr; p = parameters_->next()) {
        String value("    ");
        switch (p->type()) {
            case Parameter::kReal: value += *p->realValue(); break;
            case Parameter::kString:
                value += "'";
                value += p->stringValue();
                value += "'";
                break;
            default: value += "!!!Empty!!!"; break;
        }
        value.print();
    }
}

bool SimulatorBlock::init() {
    if (!record_ || blockFunction_ == nullptr) return false;
    const IDRecord& id = *record_;
    const int n = inputCount();
    IN_ = inputs_ ? zeroed<float>(n) : nullptr;
    OUT_ = zeroed<float>(id.outputCount);
    // At least the protocol slots (the loader refuses fewer), and the count slots after
    // the block's own.
    namespace counts = vireo::protocol::counts;
    IP_ = zeroed<int>(id.ipSize + counts::kSlots);
    RP_ = zeroed<float>(id.rpSize);
    DP_ = zeroed<double>(id.dpSize);
    BP_ = zeroed<float>(id.maxParameters);
    SP_.reset();
    if (id.maxStrings > 0) {
        SP_.reset(new char[static_cast<std::size_t>(id.maxStrings)][kRowLength]);
        std::memset(SP_.get(), ' ', static_cast<std::size_t>(id.maxStrings) * kRowLength);
    }

    int real = 0;
    if (parameters_) {
        int text = 0;
        for (Parameter* p = parameters_->first(); p != nullptr; p = parameters_->next()) {
            if (p->type() == Parameter::kReal) {
                if (real < id.maxParameters) BP_[real] = *p->realValue();
                ++real;
            } else {
                if (text < id.maxStrings) {
                    const String& v = p->stringValue();
                    const unsigned length = v.length() < static_cast<unsigned>(kRowLength) ? v.length() : kRowLength;
                    std::memcpy(SP_[text], v.buffer(), length);
                }
                ++text;
            }
        }
    }

    ipSize_ = id.ipSize;
    outputCount_ = OUT_ ? id.outputCount : 0;
    const bool debug = debugMode();
    debugFlag_ = debug ? 1 : 0;
    toEditor_ = conf && conf->javaMode() && debug ? blockToPlumo : nullptr;
    attention_ = kUnbound;
    if (debug) attention_ |= kAnnounce;
    if (group_ == group::kTimer) attention_ |= kProgress;
    if (updateInOut != nullptr || toEditor_ != nullptr || group_ == group::kLoop) attention_ |= kAfterCall;

    namespace state = vireo::protocol::parameterState;
    IP_[ipSlot::kParameterState] = state::kCounts | state::kNotGivenSlot | state::kPassesSlot;
    IP_[id.ipSize + counts::kParametersGiven] = real;
    IP_[id.ipSize + counts::kOutputsInUse] = counts::kAsDeclared;
    IP_[id.ipSize + counts::kOutputsNotGiven] = 0;
    IP_[id.ipSize + counts::kAdvancesPerCall] = 0;
    const int warningsBefore = *vireo_tools_warning_counter();
    const int status = callOutsideSteps(callMode::kInit);
    IP_[ipSlot::kParameterState] &= ~(state::kCounts | state::kNotGivenSlot | state::kPassesSlot);
    const int inUse = IP_[id.ipSize + counts::kOutputsInUse];
    outputsInUse_ = inUse >= 0 && inUse < outputCount_ ? inUse : outputCount_;
    outputsNotGiven_ = static_cast<std::uint32_t>(IP_[id.ipSize + counts::kOutputsNotGiven]);
    advancesPerCall_ = IP_[id.ipSize + counts::kAdvancesPerCall] == 1;
    if (status > 299999) {
        if (markPlumoBlock != nullptr) markPlumoBlock(number_);
    } else if (status > 199999 && *vireo_tools_warning_counter() == warningsBefore) {
        ++_warnings;  // answered without a message: counted all the same, as a warning is
    }

    const int steps = IP_[ipSlot::kTimerSteps];
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (group_ == group::kTimer && steps > 0) {
        // The product of many timers' steps must not overflow.
        _totalNumberOfTimerCalls =
            _totalNumberOfTimerCalls > kMax / steps ? kMax : _totalNumberOfTimerCalls * steps;
        _leftNumberOfTimerCalls = _totalNumberOfTimerCalls;
    }
    if (group_ == group::kTimer) progressDue_ = kMax;  // the counts are new: look at the next call
    return true;
}

void SimulatorBlock::tini() {
    if (!IP_ || blockFunction_ == nullptr) return;
    callOutsideSteps(callMode::kLastCall);
}

int SimulatorBlock::callOutsideSteps(int mode) {
    IP_[ipSlot::kStatus] = 0;
    IP_[ipSlot::kCallMode] = mode;
    IP_[ipSlot::kOpMode] = opMode_;
    IP_[ipSlot::kBlockNumber] = number_;
    IP_[ipSlot::kInputCount] = inputCount();
    if (debugMode()) vireoMessage(kCalling, name_, number_);
    const int reportedBefore = *vireo_tools_error_counter();
    calling_ = this;
    callingMode_ = mode;
    blockFunction_(IN_.get(), OUT_.get(), IP_.get(), RP_.get(), DP_.get(), BP_.get(), SP_.get());
    countBlockMessages();
    const int status = IP_[ipSlot::kStatus];
    if (status > 299999) countAnsweredError(status, reportedBefore, mode);
    return status;
}

void SimulatorBlock::countAnsweredError(int status, int reportedBefore, int mode) const {
    // A reported error is counted with the messages of blocks.
    if (*vireo_tools_error_counter() != reportedBefore) return;
    const char* call = mode == callMode::kInit ? "initialisation" : mode == callMode::kStep ? "step" : "last call";
    vireoMessage(kUnreportedError, name_, String(call), number_, status);  // counted as the error it is
}

void SimulatorBlock::bindInputs() {
    // Bound at the first call of the run, not at init(): a delay block or a loop
    // controller that feeds this block comes later in the list and gets its OUT then.
    const unsigned n = inputs_ ? inputs_->length() : 0;
    sources_ = n > 0 ? std::make_unique<const float*[]>(n) : nullptr;
    std::uint32_t negated = 0;
    for (unsigned k = 1; k <= n; ++k) negated += (*inputs_)[k]->negate() != 0 ? 1u : 0u;
    negated_ = negated > 0 ? std::make_unique<std::uint32_t[]>(negated) : nullptr;
    negatedCount_ = 0;
    for (unsigned k = 1; k <= n; ++k) {
        const Input* r = (*inputs_)[k];
        const SimulatorBlock* s = r->source;
        const int o = r->ioNum();
        const bool exists = s != nullptr && s->OUT_ && o >= 1 && o <= s->outputCount_;
        sources_[k - 1] = exists ? &s->OUT_[o - 1] : &kNoValue;
        if (exists && s->group() == group::kDelay) {
            const auto* d = dynamic_cast<const DelayBlock*>(s);
            if (d != nullptr && readsAtStepStart(this, d) && d->stepStart(o - 1) != nullptr)
                sources_[k - 1] = d->stepStart(o - 1);
        }
        if (r->negate() != 0) negated_[negatedCount_++] = k - 1;
    }
    sourceCount_ = n;
    attention_ &= static_cast<std::uint8_t>(~kUnbound);
    if (negatedCount_ > 0) attention_ |= kNegated;
}

void SimulatorBlock::handToEditor(UpdateInOutHook hook) {
    // The count is the engine's own: a block may have written anything into IP[4].
    const int nIn = static_cast<int>(sourceCount_);
    hook(number_, nIn, IN_ ? IN_.get() : emptyArray, outputCount_, OUT_ ? OUT_.get() : emptyArray);
}

void SimulatorBlock::showProgress() {
    const std::int64_t total = _totalNumberOfTimerCalls;
    _progress = progressAt(_leftNumberOfTimerCalls, total);
    if (_progress != _progressMemo) {
        _progressMemo = _progress;
        vireoMessage(kLine, "#Progress#" + std::to_string(_progress));
    }
    // The percentage never falls as the count left falls: the largest count below this
    // one at which it is higher, found by halving, is where it is worked out next.
    if (_progressMemo >= 100 || _leftNumberOfTimerCalls <= 0) {
        progressDue_ = std::numeric_limits<std::int64_t>::min();
        return;
    }
    std::int64_t higher = 0;  // 0 calls left: 100 %
    std::int64_t notHigher = _leftNumberOfTimerCalls;
    while (notHigher - higher > 1) {
        const std::int64_t middle = higher + (notHigher - higher) / 2;
        if (progressAt(middle, total) > _progressMemo) higher = middle;
        else notHigher = middle;
    }
    progressDue_ = higher;
}

bool SimulatorBlock::prepareCall(bool lastCall) {
    if (attention_ & kUnready) return false;  // never initialised: nothing to call
    if (attention_ & kUnbound) bindInputs();
    if (attention_ & kAnnounce) vireoMessage(lastCall ? kLastCalling : kStepping, name_, number_);
    return true;
}

void SimulatorBlock::afterCall() {
    if (updateInOut != nullptr) handToEditor(updateInOut);
    if (toEditor_ != nullptr) handToEditor(toEditor_);
    const int* ip = IP_.get();
    if (group_ != group::kLoop || ip[ipSlot::kCallMode] != callMode::kStep) return;
    const int branch = ip[ipSlot::kBranch];
    auto* loop = dynamic_cast<LoopBlock*>(this);
    if (branch == 1) {
        // The loop ends: its tops start afresh at the next entry.
        if (next == nullptr) vireoMessage(kLine, std::string("Fatal error: Top of loop not found"));
        else if (loop == nullptr || loop->tops.empty()) next->startLoopAfresh();
        else
            for (SimulatorBlock* top : loop->tops) top->startLoopAfresh();
    }
    if (loop != nullptr && branch != 0) loop->passEnds(branch != 2);
}

SimulatorBlock* SimulatorBlock::alternativeLink() const { return alternative; }

void SimulatorBlock::branchZero() {
    vireoMessage(kBranchZero);
    vireoMessage(kNoWayOn);
}

SimulatorBlock* SimulatorBlock::firstUnsortedSource(SimulatorBlock* exclude, SimulatorBlockList* list) {
    if (!inputs_) return nullptr;
    for (unsigned k = 1; k <= inputs_->length(); ++k) {
        SimulatorBlock* s = (*inputs_)[k]->source;
        if (s == nullptr || s->group() == group::kLoopTop || s->group() == group::kDelay || s->sorted != 0) continue;
        if (list != nullptr && (s == exclude || list->contains(s))) continue;
        return s;
    }
    return nullptr;
}

SimulatorBlock* SimulatorBlock::getUnsortedPredecessor() { return firstUnsortedSource(nullptr, nullptr); }

SimulatorBlock* SimulatorBlock::getUnsortedPredecessor(SimulatorBlock* exclude, SimulatorBlockList& list) {
    return firstUnsortedSource(exclude, &list);
}

void SimulatorBlock::markSuccessors(SubModel* m, bool throughDelays) {
    markDepthFirst(
        this,
        [m](SimulatorBlock* b) {
            if (b->enclosingSubModels.contains(m)) return false;
            b->enclosingSubModels.last();
            b->enclosingSubModels.insert(m);
            if (b->group() != group::kLoopTop) {
                m->members.last();
                m->members.insert(b);
            }
            return true;
        },
        [throughDelays](SimulatorBlock* b, unsigned k) -> SimulatorBlock* {
            if (!throughDelays && b->group() == group::kDelay) return nullptr;
            return b->successors && k <= b->successors->length() ? (*b->successors)[k] : nullptr;
        });
}

void SimulatorBlock::markPredecessors(SubModel* m) {
    markDepthFirst(
        this,
        [m](SimulatorBlock* b) {
            if (b->group() == group::kConstantSource || b->group() == group::kLoopTop) return false;
            if (b->enclosingSubModels.contains(m)) return false;
            b->enclosingSubModels.last();
            b->enclosingSubModels.insert(m);
            m->members.last();
            m->members.insert(b);
            return true;
        },
        [](SimulatorBlock* b, unsigned k) -> SimulatorBlock* {
            // Inputs without a source are passed over; the walk ends after the last input.
            InputList* inputs = b->getInputs();
            for (; inputs != nullptr && k <= inputs->length(); ++k)
                if ((*inputs)[k]->source != nullptr) return (*inputs)[k]->source;
            return nullptr;
        });
}

void SimulatorBlock::checkEnclosure() {
    NestingMemo memo;
    checkEnclosure(memo);
}

void SimulatorBlock::checkEnclosure(NestingMemo& memo) {
    if (allNest(this, true, memo) && allNest(this, false, memo)) return;
    const unsigned n = enclosingSubModels.length();
    for (unsigned i = 1; i < n; ++i) {
        for (unsigned j = i + 1; j <= n; ++j) {
            SubModel* a = enclosingSubModels[i];
            SubModel* b = enclosingSubModels[j];
            if (isLoop(a) != isLoop(b) || nest(a, b)) continue;
            vireoMessage(isLoop(a) ? kLoopsDoNotNest : kSubModelsDoNotNest, name_, number_, a->number(), b->number());
        }
    }
}

SubModel* SimulatorBlock::getEnclosingSubModel() {
    SubModel* candidate = enclosingSubModels[1];
    for (unsigned k = 2; k <= enclosingSubModels.length(); ++k) {
        SubModel* s = enclosingSubModels[k];
        if (candidate->enclosingSubModels.contains(s)) candidate = s;
    }
    return candidate;
}

SubModel::~SubModel() { members.clear(); }

SimulatorBlock* SubModel::getUnsortedPredecessor() {
    if (inputs_) {
        for (unsigned k = 1; k <= inputs_->length(); ++k) {
            SimulatorBlock* s = (*inputs_)[k]->source;
            if (s == nullptr || s->group() == group::kLoopTop || s->group() == group::kDelay || s->sorted != 0) continue;
            if (!members.contains(s)) return s;
        }
    }
    // By position, not by cursor: the sort may be walking this list right now.
    for (unsigned k = 1; k <= members.length(); ++k)
        if (SimulatorBlock* p = members[k]->getUnsortedPredecessor(this, members)) return p;
    return nullptr;
}

SimulatorBlock* LoopBlock::getUnsortedPredecessor() {
    if (SimulatorBlock* p = SubModel::getUnsortedPredecessor()) return p;
    // A loop top's other inputs, such as LOOPTOP's start value, are read as the loop is
    // entered: the blocks that give them come before the loop, or it starts from their
    // value of the step before.
    for (SimulatorBlock* top : tops) {
        InputList* inputs = top->getInputs();
        for (unsigned k = 1; inputs != nullptr && k <= inputs->length(); ++k) {
            SimulatorBlock* s = (*inputs)[k]->source;
            if (s == nullptr || s == this || s->group() == group::kLoopTop || s->group() == group::kDelay ||
                s->sorted != 0 || members.contains(s))
                continue;
            return s;
        }
    }
    return nullptr;
}

void SubModel::markSubModel() {
    if (!successors) return;
    for (unsigned k = 1; k <= successors->length(); ++k) (*successors)[k]->markSuccessors(this);
}

// A sub-model block prints like any other block: its members are blocks of their own.
void SubModel::printOut() { SimulatorBlock::printOut(); }

LoopBlock::~LoopBlock() { partner = nullptr; }

void LoopBlock::markSubModel() {
    tops.clear();
    SimulatorBlock* foreign = nullptr;  // a loop top of another loop that this controller starts
    for (unsigned k = 1; successors && k <= successors->length(); ++k) {
        SimulatorBlock* s = (*successors)[k];
        if (s->group() != group::kLoopTop) continue;
        if (controllerOf(s) == this) tops.push_back(s);
        else if (foreign == nullptr) foreign = s;
    }
    if (tops.empty()) {
        // Giving another loop's top its start value is no loop of its own.
        if (foreign != nullptr) {
            vireoMessage(kTopOfTwoLoops, foreign->name(), foreign->number(), controllerOf(foreign)->number(), number_);
            foreign->reportPlace();
        }
        vireoMessage(kNoLoopTop, number_);
        return;
    }
    partner = tops.front();
    std::vector<SubModel*> topModels;
    for (SimulatorBlock* t : tops)
        if (auto* top = dynamic_cast<SubModel*>(t); top != nullptr && top->successors && !top->successors->isEmpty())
            topModels.push_back(top);
    if (topModels.empty()) {
        vireoMessage(kEmptyLoop, number_);
        return;
    }
    const auto isOwnTop = [this](SimulatorBlock* b) { return std::find(tops.begin(), tops.end(), b) != tops.end(); };

    // Downstream of the tops, up to the delay blocks: a block that reads a delay reads the
    // step's start, and is of the body only where it also reads what a pass changes.
    for (SubModel* top : topModels)
        for (unsigned k = 1; k <= top->successors->length(); ++k) (*top->successors)[k]->markSuccessors(top, false);
    // Upstream of the controller first: marking a reader of a top as part of the body
    // before would end the walk there, and the blocks between two readers of a top would
    // fall out of the body.
    if (inputs_) {
        for (unsigned k = 1; k <= inputs_->length(); ++k)
            if (SimulatorBlock* source = (*inputs_)[k]->source) source->markPredecessors(this);
    }
    // The tops' readers lead the body's list, the blocks upstream of the controller follow
    // in the order found: the sort tries the body's blocks in this order.
    std::vector<SimulatorBlock*> order;
    std::unordered_set<const SimulatorBlock*> ordered;
    for (SubModel* top : topModels) {
        for (unsigned k = 1; k <= top->successors->length(); ++k) {
            SimulatorBlock* s = (*top->successors)[k];
            if (isOwnTop(s) || !ordered.insert(s).second) continue;
            order.push_back(s);
            if (s->enclosingSubModels.contains(this)) continue;
            s->enclosingSubModels.last();
            s->enclosingSubModels.insert(this);
        }
    }
    for (SimulatorBlock* b = members.first(); b != nullptr; b = members.next())
        if (ordered.insert(b).second) order.push_back(b);
    members.clear();
    for (SimulatorBlock* b : order) {
        members.last();
        members.insert(b);
    }
    for (SubModel* top : topModels) enclosingSubModels.remove(top);

    // The body keeps the members downstream of a top and upstream of the controller; the
    // loop tops give them up.
    const auto belowATop = [&topModels](SimulatorBlock* b) {
        for (SubModel* top : topModels)
            if (b->enclosingSubModels.contains(top)) return true;
        return false;
    };
    body.clear();
    SimulatorBlock* m = members.first();
    while (m != nullptr) {
        if (belowATop(m) && m->enclosingSubModels.contains(this)) {
            if (repeatsOwnSubModel(m->group())) {
                vireoMessage(kNotInLoop, m->name(), m->number(), number_, 0);
                m->reportPlace();
            }
            m->inLoopBody = true;
            body.insert(m);
            for (SubModel* top : topModels) {
                top->members.remove(m);
                m->enclosingSubModels.remove(top);
            }
            m = members.next();
        } else {
            m->enclosingSubModels.remove(this);
            members.remove(m);
            m = members.current();
        }
    }
    for (SubModel* top : topModels) {
        for (SimulatorBlock* b = top->members.first(); b != nullptr; b = top->members.next())
            b->enclosingSubModels.remove(top);
        top->members.clear();
    }
}

void LoopBlock::passEnds(bool leaves) {
    if (leaves) {
        for (SimulatorBlock* b : outermostFor) b->keepStepStart();
    } else {
        for (const SimulatorBlock* b : body) const_cast<SimulatorBlock*>(b)->restoreStepStart();
    }
}

DelayBlock::~DelayBlock() = default;

SimulatorBlock* DelayBlock::getUnsortedPredecessor() {
    if (SimulatorBlock* p = firstUnsortedSource(nullptr, nullptr)) return p;
    for (unsigned k = 1; successors && k <= successors->length(); ++k) {
        SimulatorBlock* s = (*successors)[k];
        if (s->sorted == 0 && !readsAtStepStart(s, this)) return s;
    }
    return nullptr;
}

SimulatorBlock* DelayBlock::getUnsortedPredecessor(SimulatorBlock* exclude, SimulatorBlockList& list) {
    if (SimulatorBlock* p = firstUnsortedSource(exclude, &list)) return p;
    for (unsigned k = 1; successors && k <= successors->length(); ++k) {
        SimulatorBlock* s = (*successors)[k];
        if (s->sorted == 0 && s != exclude && !list.contains(s) && !readsAtStepStart(s, this)) return s;
    }
    return nullptr;
}

void SimulatorBlock::keepStepStart() {
    if (!OUT_ || outputCount_ <= 0) return;
    if (!stepStart_) stepStart_ = std::make_unique<float[]>(static_cast<std::size_t>(outputCount_));
    std::copy_n(OUT_.get(), outputCount_, stepStart_.get());
}

void SimulatorBlock::restoreStepStart() {
    if (stepStart_ && OUT_) std::copy_n(stepStart_.get(), outputCount_, OUT_.get());
}

const float* SimulatorBlock::stepStart(int output) const {
    return stepStart_ && output >= 0 && output < outputCount_ ? &stepStart_[output] : nullptr;
}
