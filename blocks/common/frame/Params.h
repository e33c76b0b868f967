// A block's parameters, declared once: each one's name and unit as its reference page
// shows them, the bound its value must keep and the code it is refused with, and, for a
// parameter the model may leave out, the value that stands in for it. The frame derives
// everything else from this table: the check at initialisation, the same check again
// before a step whose parameters the editor changed during the run, the typed reads.
//
//   struct hxs_block {
//       struct P {
//           enum : int { arrangement, ua, cpHot, cpCold };
//           static constexpr block::Param table[] = {
//               {"Flow arrangement", "-", block::mode(3), code::badMode},
//               {"Heat-transfer coefficient times area UA", "W/K", block::above(0), code::badTransferCapacity},
//               ...};
//       };
//       using View = block::View<table::st0015, P>;
//       static void init(View& b);   // runs after the frame has checked every rule
//       static void step(View& b);   // never runs while a rule is broken
//   };
//   ... b.par<P::ua>() ... b.whole<P::arrangement>() ...
//
// The names are those that open the block's //#BP lines and the units those in their
// parentheses; a test holds the two against each other. A run of like parameters (a
// year's hourly means, a list of constants) is one row made by `ranged`, as its page
// gives it one //#BP[first--last] line, and is read by its place in the run:
//
//   block::ranged(96, {"Mean wind speeds", "m/s", block::atLeast(0), code::badSpeed}),
//   ... b.par<P::speeds>(k) ...
#ifndef VIREO_BLOCK_PARAMS_H
#define VIREO_BLOCK_PARAMS_H

#include "Messages.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <span>

namespace vireo::block {

// The interval a value must lie in, as its nearest whole number (halves away from zero)
// when `whole`; aboveLow and belowHigh leave out the bound itself. NaN never lies in one.
// `none` marks a parameter without a rule: every value passes, NaN included.
struct Bound {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();
    bool whole = false;
    bool aboveLow = false;
    bool belowHigh = false;
    bool none = false;

    constexpr bool holds(float x) const {
        if (none) return true;
        const float v = whole ? roundAway(x) : x;
        return v >= low && v <= high && !(aboveLow && v == low) && !(belowHigh && v == high);
    }

private:
    // std::round, usable where the table is checked at compile time.
    static constexpr float roundAway(float x) {
        if (!(x == x) || x >= 8388608.0f || x <= -8388608.0f) return x;  // NaN, infinities, already whole
        const float t = static_cast<float>(static_cast<long>(x));
        const float r = x - t;
        return r >= 0.5f ? t + 1.0f : (r <= -0.5f ? t - 1.0f : t);
    }
};

// The rule vocabulary. "above" and "at least" keep the value finite as well (their upper
// end is the largest float), so an infinity written as 1e39 is refused too.
constexpr Bound any() { return {.none = true}; }
constexpr Bound finite() { return {.low = -FLT_MAX, .high = FLT_MAX}; }
constexpr Bound above(float low) { return {.low = low, .high = FLT_MAX, .aboveLow = true}; }
constexpr Bound atLeast(float low) { return {.low = low, .high = FLT_MAX}; }
constexpr Bound within(float low, float high) { return {.low = low, .high = high}; }
constexpr Bound whole(float low, float high) { return {.low = low, .high = high, .whole = true}; }
// A fraction, such as an efficiency, a reflectance or a share, which no physics lets exceed
// 1: refused outside 0 to 1 with frameCode::badFraction, which tells how per cent is written.
constexpr Bound fraction() { return within(0.0f, 1.0f); }
// A choice among `count` forms, counted from 0.
constexpr Bound mode(int count) { return whole(0.0f, static_cast<float>(count - 1)); }

// What stands in for a parameter the model may leave out (the engine passes it as 0): the
// value `fallback` whenever the parameter's own value is 0, or, with `used`, whenever
// its value lies outside that bound.
struct Optional {
    bool optional = false;
    float fallback = 0.0f;
    Bound used = any();

    constexpr float read(float x) const {
        if (!optional) return x;
        if (used.none) return x != 0.0f ? x : fallback;
        return used.holds(x) ? x : fallback;
    }
};
constexpr Optional orDefault(float fallback) { return {true, fallback}; }
constexpr Optional orDefault(float fallback, Bound used) { return {true, fallback, used}; }

// Where a value the bound lets through usually lies, and what a value outside it most
// likely is: a heat capacity of 4.186 J/(kg K) is one written in kJ/(kg K), a tank of
// 300 m3 beside a diameter of 0.6 m one written in litres. Such a value is no error (a
// plant may be unusual), but a run on it is likely wrong by orders of magnitude: the
// frame warns of it once, at initialisation and after a change, naming the parameter,
// its value and unit, the range and the slip, and the block computes with it as given.
// `below` and `above` complete the question "was it ...?" for a value on either side;
// `orNone` takes 0 as well, where it stands for none (no wall, no insulation), and, with
// `orBelow`, any value below 0 too (a heater whose air flow is 0 or below heats nothing).
// A row names its own warning in `code` where users know one already; else the frame's
// (frameCode::implausibleParameter) tells it.
struct Plausible {
    Bound range = any();
    const char* below = nullptr;
    const char* above = nullptr;
    bool orNone = false;
    Code code{};
    bool orBelow = false;

    // NaN and the infinities are the bound's to refuse, not a range's to warn of.
    constexpr bool holds(float x) const {
        return range.none || !(x - x == 0.0f) || (orNone && (x == 0.0f || (orBelow && x < 0.0f))) || range.holds(x);
    }
};
constexpr Plausible usually(float low, float high, const char* below, const char* above) {
    return {within(low, high), below, above};
}

// The slips a value outside its usual range most likely is, each completing the question
// "was it ...?" of the warning.
namespace slip {
inline constexpr const char* digits = "a slip of the digits or of the unit";
inline constexpr const char* kiloJoules = "given in kJ/(kg K) instead of J/(kg K)";
inline constexpr const char* joulesForKilo = "given in J/(kg K) instead of kJ/(kg K)";
inline constexpr const char* perVolume = "given per m3 or for the whole mass instead of per kg";
inline constexpr const char* perArea = "given in kJ/(m2 K) instead of J/(m2 K)";
inline constexpr const char* joulesPerArea = "given in J/(m2 K) instead of kJ/(m2 K)";
inline constexpr const char* wholeCollector = "given for the whole collector instead of per m2";
inline constexpr const char* gramsPerCubicCentimetre = "given in g/cm3 or kg/l instead of kg/m3";
inline constexpr const char* litres = "given in litres instead of m3";
inline constexpr const char* millimetres = "given in mm instead of m";
inline constexpr const char* metresForMillimetres = "given in m instead of mm";
inline constexpr const char* kilometres = "given in km instead of m";
inline constexpr const char* kilometresOrSign = "given in km instead of m, or with a wrong sign";
inline constexpr const char* feet = "given in feet instead of m";
inline constexpr const char* squareCentimetres = "given in cm2 or mm2 instead of m2";
inline constexpr const char* kilogramsPerHour = "given in kg/h instead of kg/s";
inline constexpr const char* negativeFlow = "a flow given with the wrong sign, or a return for a supply";
inline constexpr const char* litresPerHour = "given in l/h instead of m3/h";
inline constexpr const char* cubicMetresPerSecond = "given in m3/s instead of m3/h";
inline constexpr const char* pressureUnit = "given in hPa, kPa, bar or MPa instead of Pa";
inline constexpr const char* seconds = "given in seconds or minutes instead of hours";
inline constexpr const char* secondsForMinutes = "given in seconds instead of minutes";
inline constexpr const char* kilometresPerHour = "given in km/h instead of m/s";
inline constexpr const char* percent = "given in per cent instead of as a fraction";
inline constexpr const char* kelvin = "given in kelvin instead of degrees Celsius";
inline constexpr const char* milliwatts = "given in mW/(m K) instead of W/(m K)";
inline constexpr const char* kilowattsForWatts = "given in kW instead of W";
inline constexpr const char* energyUnit = "given in kJ, MJ, kWh or MWh instead of J";
inline constexpr const char* perHour = "given per hour or per minute instead of per second";
inline constexpr const char* belowAbsoluteZero = "given in another unit or with a wrong sign: nothing is colder than -273.15 degC";
inline constexpr const char* negative = "given with a wrong sign";
inline constexpr const char* hourOfYear = "an hour of the year or of the run instead of the hour of the day";
inline constexpr const char* dayOfYear = "a day of the year instead of the day of the month";
inline constexpr const char* monthCounted = "the month counted otherwise, or another quantity";
inline constexpr const char* hourOfYearForDay = "an hour of the year instead of the day of the year";
inline constexpr const char* extraterrestrial = "an irradiation over a step (kJ/m2, Wh/m2) instead of an irradiance in W/m2";
inline constexpr const char* swapped = "connected to the wrong output, or the two swapped";
inline constexpr const char* angleUnit = "given in another unit, or another angle (a zenith angle for an elevation)";
inline constexpr const char* azimuthConvention = "counted in another convention (south 0, east negative)";
}  // namespace slip

// Where values of a kind usually lie, from physics and published property data; a row
// takes the one of its kind (`plausible(usual::fluidSpecificHeat, {...})`). Each range is
// wide enough for every real plant the blocks model, and narrow enough that a unit slip
// (kJ for J, mm for m, litres for m3, kg/h for kg/s) falls outside it.
namespace usual {
// Heat-transfer fluids: from argon's 520 J/(kg K) (thermal oils and molten salts near
// 1500 to 2700, water 4186) to hydrogen's 14300; a value in kJ/(kg K) is a thousand times
// smaller.
inline constexpr Plausible fluidSpecificHeat = usually(500.0f, 20000.0f, slip::kiloJoules, slip::perVolume);
inline constexpr Plausible fluidSpecificHeatKilo = usually(0.5f, 20.0f, slip::digits, slip::joulesForKilo);
// Solids (walls, absorbers, fins, soils): from lead's 129 to wood's 2500 and moist soils'.
inline constexpr Plausible solidSpecificHeat = usually(100.0f, 5000.0f, slip::kiloJoules, slip::perVolume);
// Collectors hold about 5 to 50 kJ per m2 and kelvin (flat plates to evacuated tubes).
inline constexpr Plausible areaHeatCapacity = usually(500.0f, 200000.0f, slip::perArea, slip::wholeCollector);
inline constexpr Plausible areaHeatCapacityKilo = usually(0.5f, 200.0f, slip::digits, slip::joulesPerArea);
// Liquids from hot water near 700 kg/m3 (liquid gases down to 400) to mercury's 13500;
// solids from insulating foams near 15 to osmium's 22600; soils from peat to rock.
inline constexpr Plausible liquidDensity = usually(300.0f, 15000.0f, slip::gramsPerCubicCentimetre, slip::digits);
inline constexpr Plausible solidDensity = usually(10.0f, 23000.0f, slip::gramsPerCubicCentimetre, slip::digits);
inline constexpr Plausible soilDensity = usually(300.0f, 3500.0f, slip::gramsPerCubicCentimetre, slip::digits);
// Stores from a 10-litre vessel to the largest pit stores near 200 000 m3.
inline constexpr Plausible tankVolume = usually(0.01f, 1.0e6f, slip::digits, slip::litres);
// Diameters: pipes from 4 mm tubes to 3 m mains, ducts (a diameter or a side) from a
// centimetre to 5 m, stores to pit stores'.
inline constexpr Plausible pipeDiameter = usually(0.004f, 3.0f, slip::digits, slip::millimetres);
inline constexpr Plausible ductSize = usually(0.01f, 5.0f, slip::digits, slip::millimetres);
inline constexpr Plausible tankDiameter = usually(0.1f, 200.0f, slip::digits, slip::millimetres);
// Lengths: a pipe, duct or fitting from a short cone's millimetres to a transmission
// line's 20 km.
inline constexpr Plausible pipeLength = usually(0.001f, 20000.0f, slip::kilometres, slip::millimetres);
// A fitting of a duct (a diffuser, a reducer): from a millimetre to 50 m.
inline constexpr Plausible fittingLength = usually(0.001f, 50.0f, slip::kilometres, slip::millimetres);
// A module, plate or channel of a collector or exchanger: from a centimetre to 20 m.
inline constexpr Plausible moduleLength = usually(0.01f, 20.0f, slip::kilometres, slip::millimetres);
// Channels, gaps and the sides of a duct: from half a millimetre to 2 m.
inline constexpr Plausible channelSize = usually(0.0005f, 2.0f, slip::kilometres, slip::millimetres);
// A building's facade or wall, its width or height: from a centimetre to 500 m.
inline constexpr Plausible facadeLength = usually(0.01f, 500.0f, slip::kilometres, slip::millimetres);
// A duct or fitting of air-handling plant: from a millimetre to a kilometre; a duct's
// length in mm lies above as soon as the duct is longer than a metre.
inline constexpr Plausible ductLength = usually(0.001f, 1000.0f, slip::kilometres, slip::millimetres);
// Thicknesses: foils and sheets from 10 micrometres to 2 cm, walls to 10 cm, insulation
// to a metre.
inline constexpr Plausible sheetThickness = usually(1.0e-5f, 0.02f, slip::kilometres, slip::millimetres);
inline constexpr Plausible wallThickness = usually(1.0e-4f, 0.1f, slip::kilometres, slip::millimetres);
inline constexpr Plausible insulationThickness = usually(0.001f, 1.0f, slip::kilometres, slip::millimetres);
// Wall roughness in mm: from drawn tubing's 0.0015 to riveted steel's 9.
inline constexpr Plausible roughness = usually(0.0005f, 20.0f, slip::metresForMillimetres, slip::digits);
// Areas: a collector module or field, a receiver, an exchanger's surface, from 0.1 m2 to
// ten square kilometres (the largest trough fields pass two); a duct's cross-section from
// a square centimetre to 50 m2.
inline constexpr Plausible surfaceArea = usually(0.1f, 1.0e7f, slip::digits, slip::squareCentimetres);
inline constexpr Plausible ductArea = usually(1.0e-4f, 50.0f, slip::digits, slip::squareCentimetres);
// Mass flows: a building's loops up to 200 kg/s, a power plant's up to 5000 kg/s; a flow
// in kg/h is 3600 times larger.
inline constexpr Plausible loopFlow = usually(0.0f, 200.0f, slip::negativeFlow, slip::kilogramsPerHour);
inline constexpr Plausible plantFlow = usually(0.0f, 5000.0f, slip::negativeFlow, slip::kilogramsPerHour);
// A design flow, above 0: from a gram a second to the plant's.
inline constexpr Plausible designFlow = usually(0.001f, 5000.0f, slip::digits, slip::kilogramsPerHour);
// Volume flows in m3/h: water through a coil, air through a unit.
inline constexpr Plausible waterVolumeFlow = usually(0.001f, 1000.0f, slip::digits, slip::litresPerHour);
// No unit that heats, cools or moves air moves less than 10 m3/h (a room's smallest fan
// moves 15): an air-handling unit's flow in m3/s lies below.
inline constexpr Plausible airVolumeFlow = usually(10.0f, 1.0e6f, slip::cubicMetresPerSecond, slip::digits);
// The air's pressure from the highest sites' 30 kPa to 120 kPa; steam from a
// condenser's vacuum to supercritical 40 MPa.
inline constexpr Plausible airPressure = usually(30000.0f, 120000.0f, slip::pressureUnit, slip::digits);
inline constexpr Plausible steamPressure = usually(500.0f, 4.0e7f, slip::pressureUnit, slip::digits);
// A buried pipe from a few decimetres to 30 m below the surface.
inline constexpr Plausible burialDepth = usually(0.1f, 30.0f, slip::kilometresOrSign, slip::millimetres);
// Distances between pipes, rows or buildings: from a centimetre to a kilometre.
inline constexpr Plausible spacing = usually(0.01f, 1000.0f, slip::kilometres, slip::millimetres);
// A site from the Dead Sea's shore to the highest observatories.
inline constexpr Plausible siteElevation = usually(-500.0f, 9000.0f, slip::digits, slip::feet);
// Temperatures in degrees Celsius: of the air around us (outdoors, in a room, of a
// building, the wet bulb, the soil's surface), from the coldest ever measured on the
// ground (-89 degC) to the hottest (57 degC), with room; of the water and air in building
// services, from brines to pressurised hot water. The same temperature in kelvin lies
// above either for anything warmer than -23 degC.
inline constexpr Plausible airTemperature = usually(-100.0f, 70.0f, slip::digits, slip::kelvin);
inline constexpr Plausible serviceTemperature = usually(-50.0f, 250.0f, slip::digits, slip::kelvin);
// Thermal insulation conducts from vacuum panels' 0.004 to a few tenths of a W/(m K);
// makers give it in mW/(m K), a thousand times more.
inline constexpr Plausible insulationConductivity = usually(0.002f, 2.0f, slip::digits, slip::milliwatts);
// The depth to which a periodic wave of the surface temperature reaches into soil: the
// year's some metres, a day's some centimetres; towards 0 it shuts the surface out.
inline constexpr Plausible dampingLength = usually(0.0f, 100.0f, slip::negative, slip::millimetres);
// A day of the year, 1 on 1 January (0 its eve).
inline constexpr Plausible dayOfYear = usually(0.0f, 366.0f, slip::negative, slip::hourOfYearForDay);
// An auxiliary heater's or cooler's power: from 10 W to 100 MW.
inline constexpr Plausible auxiliaryPower = usually(10.0f, 1.0e8f, slip::kilowattsForWatts, slip::digits);
// The heat a power block needs to start: from 100 kJ to 10 TJ (a large plant's cold start
// needs some hundred MWh).
inline constexpr Plausible startUpEnergy = usually(1.0e5f, 1.0e13f, slip::energyUnit, slip::digits);
// A rate of cooling down or decay: from a year's time constant to a minute's.
inline constexpr Plausible decayRate = usually(1.0e-8f, 0.02f, slip::digits, slip::perHour);
// Mean wind speeds: no hourly mean near the ground comes close to 40 m/s.
inline constexpr Plausible meanWindSpeed = usually(0.0f, 40.0f, slip::negative, slip::kilometresPerHour);
}  // namespace usual

// One parameter of a block, at its position in the model's order.
struct Param {
    const char* name;  // as its //#BP line opens
    const char* unit;  // as in that line's parentheses
    Bound bound = any();
    Code code{};       // the counted error a value outside the bound is reported with
    Optional absent{};
    int count = 1;     // the parameters the row stands for, from its position on
    Plausible plausible{};
};

// A row standing for `count` like parameters in a run, each checked and read alike.
constexpr Param ranged(int count, Param p) {
    p.count = count;
    return p;
}

// A row whose values usually lie in `range`: a value outside it is warned of.
constexpr Param plausible(Plausible range, Param p) {
    p.plausible = range;
    return p;
}
// The same where 0 stands for none and is taken as well.
constexpr Param plausibleOrNone(Plausible range, Param p) {
    range.orNone = true;
    p.plausible = range;
    return p;
}
// The same where 0 and any value below it stand for none.
constexpr Param plausibleOrOff(Plausible range, Param p) {
    range.orNone = range.orBelow = true;
    p.plausible = range;
    return p;
}

// Quantities a block derives from several parameters, weighed as a row's value is.
namespace usual {
// A standing cylindrical store from a pit's twentieth of its width to a column 20 times
// as high as wide: a volume in litres beside a diameter in m makes it a thousand times
// higher, a diameter in mm a million times flatter.
inline constexpr Param tankShape{"Height over diameter of the tank its volume and diameter make", "-", any(), {}, {}, 1,
                                 usually(0.05f, 20.0f, "the diameter given in mm instead of m", slip::litres)};
constexpr float heightOverDiameter(float volume, float diameter) {
    return volume / (0.78539816f * diameter * diameter) / diameter;
}
}  // namespace usual

// The parameters' state between calls, in the protocol's parameter slot: the engine marks
// a change, the frame keeps what it refused.
namespace parameterState {
inline constexpr int kChanged = protocol::parameterState::kChanged;
inline constexpr int kRefusedByChange = 2;  // a changed value broke a rule; cleared when a later change mends it
inline constexpr int kRefusedAtInit = 4;    // initialisation left an error: the block never steps
// The parameters' bits; the slot's higher bits keep the state of the inputs (Inputs.h).
inline constexpr int kMask = kChanged | kRefusedByChange | kRefusedAtInit;
}  // namespace parameterState

// A block type's parameter table, or none: `Routine::P::table`, looked for on a wrapper's
// wrapped block as well.
template <class Routine>
struct ParamsOf {
    using type = void;
};
template <class Routine>
    requires requires { Routine::P::table; }
struct ParamsOf<Routine> {
    using type = typename Routine::P;
};
template <class Routine>
    requires(!requires { Routine::P::table; }) && requires { Routine::Wrapped::P::table; }
struct ParamsOf<Routine> {
    using type = typename Routine::Wrapped::P;
};

// The rows of a table.
template <class P>
constexpr std::size_t paramCount() {
    return std::size(P::table);
}

// A block whose names give its parameters other meanings (a tube's diameter is a
// channel's width) lists one table per name, in the identity's order, as
//   static constexpr std::span<const block::Param> forms[] = {tube, channel};
// with `table` the main name's. The frame checks the table of the name the model placed
// the block under (the main name's for an opMode outside the list, as BlockView::name).
template <class P>
constexpr std::span<const Param> formParams(int opMode) {
    if constexpr (requires { P::forms; })
        if (opMode >= 2 && static_cast<std::size_t>(opMode) <= std::size(P::forms)) return P::forms[opMode - 1];
    return P::table;
}

// The position in the model's order of the first parameter of row `row` (of all
// parameters, for the row count).
template <class P>
constexpr int paramOffset(std::size_t row) {
    int offset = 0;
    for (std::size_t r = 0; r < row && r < paramCount<P>(); ++r) offset += P::table[r].count;
    return offset;
}

// The parameters a table stands for.
template <class P>
constexpr int parameterCount() {
    return paramOffset<P>(paramCount<P>());
}

// A table whose every rule can report: a bound needs a code, a whole bound whole ends; a
// run at least one parameter.
constexpr bool wellFormedTable(std::span<const Param> table) {
    for (const Param& p : table) {
        if (p.name == nullptr || p.unit == nullptr || p.name[0] == '\0' || p.unit[0] == '\0') return false;
        if (!p.bound.none && p.code.number == 0) return false;
        if (!(p.bound.low <= p.bound.high)) return false;
        if (p.count < 1) return false;
        // A range lies within its bound (an open end of the bound may be its end too),
        // which refuses what lies beyond.
        const Bound& r = p.plausible.range;
        if (!r.none && (!(p.bound.holds(r.low) || r.low == p.bound.low) || !p.bound.holds(r.high) || !(r.low < r.high) ||
                        p.plausible.below == nullptr || p.plausible.above == nullptr))
            return false;
    }
    return true;
}
// The same for every form; and the forms, as the typed reads go by `table`, read alike:
// the first is `table`, each has its rows and runs and leaves the same parameters out for
// the same defaults.
template <class P>
constexpr bool wellFormedParams() {
    if (!wellFormedTable(P::table)) return false;
    if constexpr (requires { P::forms; }) {
        if (P::forms[0].data() != P::table) return false;
        for (std::span<const Param> form : P::forms) {
            if (!wellFormedTable(form) || form.size() != paramCount<P>()) return false;
            for (std::size_t i = 0; i < form.size(); ++i)
                if (form[i].absent.optional != P::table[i].absent.optional ||
                    form[i].absent.fallback != P::table[i].absent.fallback || form[i].count != P::table[i].count)
                    return false;
        }
    }
    return true;
}

}  // namespace vireo::block

#endif
