/*
 * Implements the view's side of the block frame. It reads parameters and names from the arrays
 * and, at initialisation, writes the count slots the caller lays out just past the block's own IP
 * slots. It holds parameters to a table's rules and weighs them for plausibility. Broken inputs
 * are counted in the parameter slot's higher bits and reported at the last call. Outputs a step
 * left non-finite are put back. Every report ends in send, which packs the message into the int,
 * real and text rows that msg takes.
 */
#include "BlockView.h"

#include "Numbers.h"
#include "vireo_tools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vireo::block {

int BlockView::whole(int i) const { return nearestInt(par(i)); }

// A count of zero or less still gives 0. With count 3, a parameter of 5 gives 2 and one of -1
// gives 0.
int BlockView::mode(int i, int count) const { return std::clamp(whole(i), 0, std::max(count - 1, 0)); }

// Trailing blanks and NULs are dropped, but only leading blanks, so a NUL inside the text stays.
std::string_view BlockView::trimmedText(int row) const {
    std::string_view t = text(row);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

// The names are a single blank-separated list: with names "a b c" and opMode 3, two prefixes are
// removed and "c" is returned.
std::string_view BlockView::name() const {
    std::string_view names(id_.names);
    // Without an opMode of the engine's (a caller of its own) the main name stands.
    const int wanted = a_.IP[protocol::ipSlot::kOpMode];
    if (wanted >= 2 && wanted <= id_.nameCount)
        for (int k = 1; k < wanted; ++k) names.remove_prefix(names.find(' ') + 1);
    return names.substr(0, names.find(' '));
}

namespace {

// The count slots of the protocol, where the caller made them for this call.
int* countSlots(const BlockArrays& a, const BlockIdentity& id) {
    const bool announced = a.IP[protocol::ipSlot::kParameterState] & protocol::parameterState::kCounts;
    // The slots exist only on an init call whose caller set kCounts; every other call gets
    // nullptr, and the setters below then do nothing.
    return announced && a.IP[protocol::ipSlot::kCallMode] == protocol::callMode::kInit ? a.IP + id.ipSize : nullptr;
}

}  // namespace

int BlockView::parametersGiven() const {
    const int* slots = countSlots(a_, id_);
    // -1 tells a caller that made no count slots apart from one that gave zero parameters.
    return slots != nullptr ? slots[protocol::counts::kParametersGiven] : -1;
}

void BlockView::setOutputsInUse(int count) {
    if (int* slots = countSlots(a_, id_)) slots[protocol::counts::kOutputsInUse] = std::clamp(count, 0, id_.outputCount);
}

void BlockView::setOutputsNotGiven(std::uint32_t outputs) {
    int* slots = countSlots(a_, id_);
    if (slots == nullptr || (a_.IP[protocol::ipSlot::kParameterState] & protocol::parameterState::kNotGivenSlot) == 0)
        return;
    // Bits for outputs the block does not have are cleared: with 3 outputs the mask is 0b111. At
    // kNotGivenBits outputs or more nothing is masked, which also keeps the shift within the word.
    if (id_.outputCount < protocol::counts::kNotGivenBits) outputs &= (std::uint32_t{1} << id_.outputCount) - 1u;
    slots[protocol::counts::kOutputsNotGiven] = static_cast<int>(outputs);
}

void BlockView::setAdvancesPerCall() {
    // Written only when the caller announced the passes slot, so an older caller's IP is not
    // touched past what it made.
    if ((a_.IP[protocol::ipSlot::kParameterState] & protocol::parameterState::kPassesSlot) == 0) return;
    if (int* slots = countSlots(a_, id_)) slots[protocol::counts::kAdvancesPerCall] = 1;
}

bool BlockView::check(std::span<const Rule> rules) {
    bool passed = true;
    // The check comes before && so that every rule is checked and reported even after one has
    // failed.
    for (const Rule& r : rules) passed = check(r, par(r.parameter)) && passed;
    return passed;
}

bool BlockView::check(std::span<const Param> table) {
    bool passed = true;
    // A row with count 3 stands for three consecutive parameters, and a count of zero or less for
    // one. With counts {1, 3}, the second row checks parameters 1 to 3.
    int first = 0;  // the row's first parameter: a ranged row stands for several
    for (const Param& p : table) {
        const Bound& bound = p.bound;
        // Rows beyond the identity's maxParameters are clipped, so par is never read past it.
        const int last = std::min(first + std::max(p.count, 1), std::max(id_.maxParameters, 0));
        for (int i = first; i < last && !bound.none; ++i) {
            // An optional parameter the model left out reads as its default, unchecked.
            if (p.absent.optional && par(i) == 0.0f) continue;
            const Rule rule{.parameter = i, .low = bound.low, .high = bound.high, .whole = bound.whole,
                            .code = p.code, .aboveLow = bound.aboveLow, .belowHigh = bound.belowHigh, .name = p.name};
            passed = check(rule, par(i)) && passed;
        }
        first += std::max(p.count, 1);
    }
    return passed;
}

// Walks the table as check does and warns of each value outside its plausible range. Returns false
// if any was; that result does not refuse the block.
bool BlockView::weigh(std::span<const Param> table) {
    bool usual = true;
    int first = 0;
    for (const Param& p : table) {
        const int last = std::min(first + std::max(p.count, 1), std::max(id_.maxParameters, 0));
        for (int i = first; i < last && !p.plausible.range.none; ++i)
            if (!(p.absent.optional && par(i) == 0.0f)) usual = warnImplausible(p, i) && usual;
        first += std::max(p.count, 1);
    }
    return usual;
}

// For example "$^\circ$C": the dollars and caret are dropped and \circ becomes deg, giving "degC".
// A unit of "-" gives an empty string, so no unit is shown.
std::string plainUnit(std::string_view unit) {
    // The reference's typesetting taken off: m$^3$ is m3, $^\circ$C degC, \% %.
    std::string plain;
    for (std::size_t k = 0; k < unit.size(); ++k) {
        if (unit.substr(k, 5) == "\\circ") {
            plain += "deg";
            k += 4;
        } else if (unit[k] == '\\' && k + 1 < unit.size() && unit[k + 1] == '%') {
            plain += '%';
            ++k;
        } else if (unit[k] != '$' && unit[k] != '^' && unit[k] != '{' && unit[k] != '}') {
            plain += unit[k];
        }
    }
    return plain == "-" ? std::string() : plain;
}

bool BlockView::warnImplausible(const Param& p, int i) { return warnImplausible(p, i, par(i)); }

bool BlockView::warnImplausible(const Param& p, int i, float x) {
    const Plausible& usual = p.plausible;
    if (usual.holds(x)) return true;
    const std::string unit = plainUnit(p.unit);
    // The row's own code wins where it has a number; the hint is the below text for a value under
    // the range and the above text otherwise.
    report(usual.code.number != 0 ? usual.code : frameCode::implausibleParameter,
           {.reals = {x, usual.range.low, usual.range.high},
            .ints = {i + 1},
            .detail = p.name,
            .unit = unit,
            .hint = x < usual.range.low ? usual.below : usual.above});
    return false;
}

namespace {

// A rule in words ("a number above 0", "a whole number from 0 to 3"), for the codes whose
// text says in its {s0} what a parameter must be.
std::string ruleWords(const Rule& r) {
    const auto number = [](float x) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
        return std::string(text);
    };
    // A bound counts as open at the float extremes, or for a whole rule at 2147483647, and then it
    // is left out of the words. Low 0 open above, high open, gives "a number above 0".
    const bool lowOpen = r.low <= -FLT_MAX, highOpen = r.high >= (r.whole ? 2147483647.0f : FLT_MAX);
    const std::string kind = r.whole ? "a whole number" : "a number";
    const std::string low = (r.aboveLow ? " above " : " of at least ") + number(r.low);
    const std::string high = (r.belowHigh ? " below " : " of at most ") + number(r.high);
    if (lowOpen && highOpen) return r.whole ? kind : "a finite number";
    if (highOpen) return kind + low;
    if (lowOpen) return kind + high;
    if (!r.aboveLow && !r.belowHigh) return kind + " from " + number(r.low) + " to " + number(r.high);
    return kind + low + " and" + high;
}

}  // namespace

bool BlockView::check(const Rule& r, float x) {
    // A whole rule judges the rounded value, so 2.4 against 0 to 2 passes. A NaN fails every
    // comparison and is reported.
    const float v = r.whole ? std::round(x) : x;
    if (v >= r.low && v <= r.high && !(r.aboveLow && v == r.low) && !(r.belowHigh && v == r.high)) return true;
    // Words are built only for codes whose fills name s0, the slot the rule's text goes in.
    const bool inWords = r.code.fills != nullptr && std::string_view(r.code.fills).find("s0") != std::string_view::npos;
    const std::string words = inWords ? ruleWords(r) : std::string();
    report(r.code, {.reals = {x, r.low, r.high}, .text = words, .ints = {r.parameter + 1},
                    .detail = r.name != nullptr ? r.name : ""});
    return false;
}

void BlockView::warnBrokenInputs(std::span<const InputRule> rules) noexcept {
    namespace state = inputState;
    int& slot = a_.IP[protocol::ipSlot::kParameterState];
    for (std::size_t j = 0; j < rules.size(); ++j) {
        const InputRule& r = rules[j];
        if (r.input >= inputs_) continue;
        const bool related = r.notAbove >= 0 && r.notAbove < inputs_;
        const float x = a_.IN[r.input], other = related ? a_.IN[r.notAbove] : kNoBound;
        if (!r.broken(x, other)) continue;
        // Counts every broken value, saturating at kMostCounted, while the low bits below
        // kCountShift are kept.
        const int counted = std::min(slot >> state::kCountShift, state::kMostCounted - 1) + 1;
        slot = (slot & ((1 << state::kCountShift) - 1)) | (counted << state::kCountShift);
        // Rules past kWarnedRules - 1 share the last warned bit, so only the first of them to
        // break is warned of.
        const int warned = state::warnedBit(static_cast<int>(std::min<std::size_t>(j, state::kWarnedRules - 1)));
        if ((slot & warned) != 0) continue;
        slot |= warned;
        try {
            const std::string unit = plainUnit(r.unit);
            const Rule rule{.parameter = 0, .low = r.bound.low, .high = r.bound.high, .aboveLow = r.bound.aboveLow,
                            .belowHigh = r.bound.belowHigh};
            const bool outside = !r.bound.none && r.broken(x, kNoBound);
            std::string words = outside ? ruleWords(rule) : std::string();
            // The value holds its own bound, so the break comes from the input it may not exceed,
            // and the words name that input and its value.
            if (!outside) {
                // Broken by the input it cannot exceed: the rule names that one and its value.
                char value[32];
                std::snprintf(value, sizeof value, "%g", static_cast<double>(other));
                words = "at most input " + std::to_string(r.notAbove + 1) + ", " + value + (unit.empty() ? "" : " " + unit);
            }
            report(frameCode::impossibleInput, {.reals = {x},
                                                .text = words,
                                                .ints = {r.input + 1},
                                                .detail = r.name,
                                                .unit = unit,
                                                .hint = outside && x < r.bound.low ? r.below : r.above});
        } catch (...) {
            // A warning that could not be sent: the count still tells at the end.
        }
    }
}

// Reports the count once and clears it, leaving the bits below kCountShift as they were.
void BlockView::reportBrokenInputs() noexcept {
    int& slot = a_.IP[protocol::ipSlot::kParameterState];
    const int counted = slot >> inputState::kCountShift;
    if (counted <= 0) return;
    slot &= (1 << inputState::kCountShift) - 1;
    try {
        report(frameCode::impossibleInputs, {.value = counted});
    } catch (...) {
        // Nothing more to say.
    }
}

bool BlockView::checkOpMode() {
    const int k = opMode();
    if (k >= 1 && k <= id_.nameCount) return true;
    report(frameCode::badOpMode);
    return false;
}

// The first occurrence is reported and the rest only counted; the counter stops at INT_MAX instead
// of overflowing.
void BlockView::countWarning(int& counter, Code warning, const Values& values) {
    if (counter <= 0) {
        counter = 1;
        report(warning, values);
    } else if (counter < std::numeric_limits<int>::max()) {
        ++counter;
    }
}

void BlockView::reportCount(int counter, Code summary) {
    if (counter > 0) report(summary, {.value = counter});
}

// With counter 7 and reported 4 it reports 3 and sets reported to 7, so a later call tells only
// what is new.
void BlockView::reportCountSince(int counter, int& reported, Code summary) {
    if (counter <= reported) return;
    report(summary, {.value = counter - reported});
    reported = counter;
}

// Returns false only when outputs were put back. At the first non-finite output, a non-finite
// input leaves every output as the step gave it; otherwise all n outputs are restored and that
// output's value and 1-based index are reported.
bool BlockView::keepFiniteOutputs(std::span<const float> before) {
    if (a_.OUT == nullptr) return true;
    const std::size_t n = std::min(before.size(), static_cast<std::size_t>(std::max(id_.outputCount, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(a_.OUT[i])) continue;
        // What an input that is no number brings about is the model's to see.
        for (int k = 0; k < inputs_; ++k)
            if (!std::isfinite(a_.IN[k])) return true;
        const float value = a_.OUT[i];
        std::copy_n(before.begin(), n, a_.OUT);
        report(frameCode::outputNotFinite, {.reals = {value}, .ints = {static_cast<int>(i) + 1}});
        return false;
    }
    return true;
}

// Prints and aborts only when built with VIREO_CHECKED_SLOTS; otherwise it does nothing and the
// caller goes on.
void BlockView::outside([[maybe_unused]] const char* array, [[maybe_unused]] int index,
                        [[maybe_unused]] int size) const {
#ifdef VIREO_CHECKED_SLOTS
    const std::string_view n = name();
    std::fprintf(stderr, "block %.*s (%s): %s index %d outside its %d slots\n", static_cast<int>(n.size()), n.data(),
                 id_.routine, array, index, size);
    std::fflush(stderr);
    std::abort();
#endif
}

void send(const int* ip, std::string_view blockName, int code, const Values& values, std::size_t rowLength) {
    using protocol::ipSlot::kMessageValue;
    using protocol::ipSlot::kProtocolSlots;
    constexpr int kInts = 16, kReals = 16;
    int ints[kInts] = {};
    // The protocol slots are copied as they are, then the status slot is overwritten with the code
    // and the message-value slot with the value; extra ints follow up to 16 in all.
    std::copy(ip, ip + kProtocolSlots, ints);
    ints[protocol::ipSlot::kStatus] = code;
    ints[kMessageValue] = values.value;
    std::copy_n(values.ints.begin(), std::min<std::size_t>(values.ints.size(), kInts - kProtocolSlots),
                ints + kProtocolSlots);
    float reals[kReals] = {};
    std::copy_n(values.reals.begin(), std::min<std::size_t>(values.reals.size(), kReals), reals);
    // Row 0 the message's text, row 1 the block's name, row 2 a second text, row 3 a unit,
    // row 4 a hint, in rows of the block's length.
    const std::size_t row = std::clamp<std::size_t>(rowLength, 1, kRow);
    char rows[5 * kRow];
    std::memset(rows, ' ', sizeof rows);
    values.text.copy(rows, row);
    blockName.copy(rows + row, row);
    values.detail.copy(rows + 2 * row, row);
    values.unit.copy(rows + 3 * row, row);
    values.hint.copy(rows + 4 * row, row);
    msg(ints, reals, rows, row);
}

}  // namespace vireo::block
