// What a block's inputs can be, declared once per input: the values physics allows it (a
// relative humidity from 0 to 1, a temperature above absolute zero, a day of the month
// from 1 to 31, a diffuse irradiance not above the global one) and what a value outside
// them most likely is (per cent for a fraction, kelvin for degrees Celsius, an hour of
// the year for an hour of the day). The frame holds every connected input to its rule
// before each step: the first value that breaks an input's rule is warned of, naming the
// block, the input, the value, its unit and the likely slip; later ones are counted and
// the last call reports how many there were. The block computes with the value as
// given: an input is a value of the run, which the block has always taken as it came.
//
//   struct hum_block {
//       struct In {
//           static constexpr block::InputRule rules[] = {
//               block::input::fraction(0, "Relative humidity"),
//               {1, "Temperature", "$^\\circ$C", block::atLeast(-273.15f), slip::belowAbsoluteZero, slip::digits}};
//       };
//       ...
//   };
//
// A block whose names read their inputs differently lists one table per name, as its
// parameters (`forms`). The rows name each input as its //#IN line opens and give its unit
// as that line's parentheses; a test holds the two against each other, so that a later
// table of every input (name, unit, rule) can take these rows over as they stand.
#ifndef VIREO_BLOCK_INPUTS_H
#define VIREO_BLOCK_INPUTS_H

#include "Params.h"

#include <cstddef>
#include <iterator>
#include <span>

namespace vireo::block {

struct InputRule {
    int input;             // from 0, in the model's order of input references
    const char* name;      // as its //#IN line opens
    const char* unit;      // as in that line's parentheses
    Bound bound = any();   // the values physics allows it
    const char* below = nullptr;  // what a value below them most likely is: completes "was it ...?"
    const char* above = nullptr;  // the same for a value above them
    // Another input this one cannot exceed (a diffuse irradiance its global one), by more
    // than `slack` (the noise of measured data); -1 for none.
    int notAbove = -1;
    float slack = 0.0f;

    // Whether the value x, with `other` the input it may not exceed, breaks the rule. NaN
    // and the infinities break none: a value that is no finite number is the model's to
    // see (the frame keeps a block's outputs from it), not a slip of unit.
    constexpr bool broken(float x, float other) const {
        if (!(x - x == 0.0f)) return false;
        if (x < bound.low || x > bound.high || (bound.aboveLow && x == bound.low) || (bound.belowHigh && x == bound.high))
            return !bound.none;
        return notAbove >= 0 && x > other + slack && other - other == 0.0f;
    }
};

// A block's input rules, or none: `Routine::In::rules`, looked for on a wrapper's wrapped
// block as well.
template <class Routine>
struct InputsOf {
    using type = void;
};
template <class Routine>
    requires requires { Routine::In::rules; }
struct InputsOf<Routine> {
    using type = typename Routine::In;
};
template <class Routine>
    requires(!requires { Routine::In::rules; }) && requires { Routine::Wrapped::In::rules; }
struct InputsOf<Routine> {
    using type = typename Routine::Wrapped::In;
};

// The rules of the name the block was placed under (the main name's for an opMode outside
// the list), as formParams picks the parameters'.
template <class In>
constexpr std::span<const InputRule> formInputs(int opMode) {
    if constexpr (requires { In::forms; })
        if (opMode >= 2 && static_cast<std::size_t>(opMode) <= std::size(In::forms)) return In::forms[opMode - 1];
    return In::rules;
}

// Rules that can report: a name and a unit, an input of the block, a slip for each side
// the bound closes, a relation to another input of the block.
constexpr bool wellFormedInputs(std::span<const InputRule> rules, int maxInputs) {
    for (const InputRule& r : rules) {
        if (r.name == nullptr || r.unit == nullptr || r.name[0] == '\0' || r.unit[0] == '\0') return false;
        if (r.input < 0 || r.input >= maxInputs || r.notAbove >= maxInputs || r.notAbove == r.input) return false;
        if (r.below == nullptr || r.above == nullptr) return false;
        if (r.bound.none && r.notAbove < 0) return false;
    }
    return true;
}
template <class In>
constexpr bool wellFormedInputs(int maxInputs) {
    if (!wellFormedInputs(In::rules, maxInputs)) return false;
    if constexpr (requires { In::forms; }) {
        if (In::forms[0].data() != In::rules) return false;
        for (std::span<const InputRule> form : In::forms)
            if (!wellFormedInputs(form, maxInputs)) return false;
    }
    return true;
}

// Rules of the kinds of input most blocks take, each for input k under its page's name.
namespace input {
inline constexpr float kAbsoluteZero = -273.15f;  // degC
inline constexpr const char* kCelsius = "$^\\circ$C";
inline constexpr const char* kIrradiance = "W/m$^2$";

// A temperature of any medium: above absolute zero.
constexpr InputRule celsius(int k, const char* name, const char* unit = kCelsius) {
    return {k, name, unit, atLeast(kAbsoluteZero), slip::belowAbsoluteZero, slip::digits};
}
// The temperature of air around us (outdoors, in a room, the dew point, the sky): from the
// coldest ever measured on the ground (-89 degC) to the hottest (57 degC), with room; a
// value near 300 is one in kelvin.
constexpr InputRule airCelsius(int k, const char* name, const char* unit = kCelsius) {
    return {k, name, unit, within(-100.0f, 70.0f), slip::digits, slip::kelvin};
}
// A temperature in kelvin: not below 0.
constexpr InputRule kelvin(int k, const char* name, const char* unit = "K") {
    return {k, name, unit, atLeast(0.0f), "given in degrees Celsius instead of kelvin", slip::digits};
}
// A fraction such as a relative humidity, a reflectance, a clearness index, a share.
constexpr InputRule fraction(int k, const char* name, const char* unit = "-") {
    return {k, name, unit, within(0.0f, 1.0f), slip::negative, slip::percent};
}
// A mass flow, which no stream has below 0.
constexpr InputRule massFlow(int k, const char* name, const char* unit = "kg/s") {
    return {k, name, unit, atLeast(0.0f), slip::negativeFlow, slip::digits};
}
// An irradiance: from a pyranometer's night offset to above what clouds' edges focus onto
// a high site for a minute (measured above 2000 W/m2 on the Andean plateau, where a clear
// sky gives 1400); an hour's irradiation in kJ/m2 is 3.6 times the irradiance.
constexpr InputRule irradiance(int k, const char* name, const char* unit = kIrradiance, float perWattPerSquareMetre = 1.0f) {
    // An irradiation over a step is larger than the irradiance only where that is in W/m2.
    return {k, name, unit, within(-50.0f * perWattPerSquareMetre, 2500.0f * perWattPerSquareMetre), slip::negative,
            perWattPerSquareMetre == 1.0f ? slip::extraterrestrial : slip::digits};
}
// A day's or a month's mean day's irradiation on the horizontal: not below 0, and no more
// than the extraterrestrial irradiation of input `extraterrestrial` (in the same unit).
constexpr InputRule irradiation(int k, const char* name, int extraterrestrial, const char* unit = "J/m$^2$") {
    return {k, name, unit, atLeast(0.0f), slip::negative, slip::swapped, extraterrestrial};
}
// The humidity ratio of humid air: not below 0.
constexpr InputRule humidityRatio(int k, const char* name, const char* unit = "g/kg dry air") {
    return {k, name, unit, atLeast(0.0f), slip::negative, slip::digits};
}
// The pressure of the air around us: from the highest sites' 30 kPa to 120 kPa.
constexpr InputRule airPressure(int k, const char* name, const char* unit = "Pa") {
    return {k, name, unit, within(30000.0f, 120000.0f), slip::pressureUnit, slip::digits};
}
// A diffuse irradiance: an irradiance, and no more than the global one of input `global`
// (by more than the few W/m2 of a measurement's noise).
constexpr InputRule diffuse(int k, const char* name, int global, const char* unit = kIrradiance) {
    InputRule r = irradiance(k, name, unit);
    r.notAbove = global;
    r.slack = 10.0f;
    r.above = slip::swapped;
    return r;
}
// The calendar.
constexpr InputRule month(int k, const char* name) { return {k, name, "-", within(1.0f, 12.0f), slip::monthCounted, slip::monthCounted}; }
constexpr InputRule dayOfMonth(int k, const char* name) { return {k, name, "-", within(1.0f, 31.0f), slip::digits, slip::dayOfYear}; }
constexpr InputRule hourOfDay(int k, const char* name, const char* unit = "h") {
    return {k, name, unit, within(0.0f, 24.0f), slip::negative, slip::hourOfYear};
}
constexpr InputRule dayOfYear(int k, const char* name, const char* unit = "d") {
    return {k, name, unit, within(1.0f, 366.0f), slip::digits, slip::hourOfYearForDay};
}
// Angles of the sun and of surfaces.
constexpr InputRule elevation(int k, const char* name) { return {k, name, "degrees", within(-90.0f, 90.0f), slip::angleUnit, slip::angleUnit}; }
constexpr InputRule zenith(int k, const char* name) { return {k, name, "degrees", within(0.0f, 180.0f), slip::angleUnit, slip::angleUnit}; }
// The sun's azimuth from north through east, as the sun blocks give it: from 0 to 360. One
// counted from south, east negative, lies below it every morning; where it does not, it
// points the other way (an afternoon sun in the east) with no rule to tell.
constexpr InputRule sunAzimuth(int k, const char* name) {
    return {k, name, "degrees", within(0.0f, 360.0f), slip::azimuthConvention, slip::azimuthConvention};
}
// A wind speed: no wind near the ground blows at 100 m/s.
constexpr InputRule windSpeed(int k, const char* name) {
    return {k, name, "m/s", within(0.0f, 100.0f), slip::negative, slip::kilometresPerHour};
}
// An absolute pressure: above 0.
constexpr InputRule pressure(int k, const char* name, const char* unit = "Pa") {
    return {k, name, unit, above(0.0f), slip::negative, slip::digits};
}
}  // namespace input

// The input state the frame keeps in the protocol's parameter slot, above the parameters'
// bits: which inputs' rules have been warned of (one bit each for the first seven rules of
// a table, one for the rest), and how many values broke them since the last call reported.
// Bit 8 is the engine's (protocol::parameterState::kCounts, for the initialisation call):
// the warned bits go round it. The engine's other announcements of that call (bits 9 and
// 10) may share bits with rules warned of, which are neither read nor written then.
namespace inputState {
inline constexpr int kWarnedRules = 8;
// Rule j's bit: 1 << (3 + j) for the first five, 1 << (4 + j) for the next two, and bit 11
// for the eighth and later.
constexpr int warnedBit(int rule) {
    const int j = rule < kWarnedRules - 1 ? rule : kWarnedRules - 1;
    return 1 << (3 + j + (j >= 5 ? 1 : 0));
}
inline constexpr int kCountShift = 12;  // the count in bits 12 to 30
inline constexpr int kMostCounted = (1 << 19) - 1;
static_assert([] {
    for (int j = 0; j < kWarnedRules; ++j)
        if ((warnedBit(j) & (protocol::parameterState::kCounts | parameterState::kMask)) != 0 ||
            warnedBit(j) >= (1 << kCountShift))
            return false;
    return true;
}(), "the input state keeps clear of the parameters' bits and the engine's");
}  // namespace inputState

}  // namespace vireo::block

#endif
