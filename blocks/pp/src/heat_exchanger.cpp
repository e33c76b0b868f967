#include "heat_exchanger.h"

#include "Effectiveness.h"
#include "Numbers.h"
#include "Solve.h"
#include "steam.h"
#include "steam_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vireo::pp::exchanger {
namespace {

constexpr int kCells = 20;

// The cells have settled once every cell holds what it held two passes before: a cell at
// the end of evaporation can swing between two states from pass to pass for good, now and
// then the outlets with it (which then give the mean of the two). The outlets alone do
// not tell: they stand nearly still for many passes while the end of evaporation creeps
// through the cells. An oil by its temperature; water by its enthalpy, within a few
// tenths of a J/kg: a water state's heat capacity is that of the evaluation its
// temperature was found from, a hair away and not always the same one, so that a cell's
// exchange can move its water by a little from one pass to the next.
constexpr double kSettledKelvin = 1e-5;
constexpr double kSettledJoulesPerKg = 0.5;

// A water temperature is the Newton step from an evaluation of its phase's formulation
// (enthalpy and heat capacity at one temperature) within this many degF of it: where the
// heat capacity changes by at most 5 % a degF, the step lands within 1e-11 degF of the
// formulation's inverse and the heat capacity evaluated is the state's within 1e-6.
constexpr double kNewtonStep = 2e-5;
constexpr int kNewtonSteps = 12;
// The ends of the formulation's liquid and vapour ranges (degF).
constexpr double kLowestF = 25.0, kHighestF = 1600.0;
constexpr double kJoulePerKgInBtuPerLbm = 2326.0;
constexpr double kBtuPerLbmInJoulePerKg = 1.0 / kJoulePerKgInBtuPerLbm;
constexpr double kJoulePerKgKelvinInBtuPerLbmRankine = 4186.7998046875;
// tc2tf_ and tf2tc_ in line, the division a product: a cell's exchange waits on them in
// the next one's.
double fahrenheit(double celsius) { return celsius * 1.8 + 32.0; }
double celsius(double fahrenheit) { return (fahrenheit - 32.0) * (1.0 / 1.8); }

// An exchange whose states all have their temperatures found.
constexpr bool kNothingDeferred[2] = {false, false};

// Water on either side ends at most two phases in one exchange, each a piece of it.
constexpr int kPieces = 5;

// The share of an exchange's heat where the streams meet, to far below anything an outlet
// shows: the heat of the smallest flow must leave its enthalpy where its temperature is.
constexpr block::SolveOptions kShare{.tolerance = 1e-12};

// The flow arrangements: the effectiveness from the number of transfer units and the
// ratio of the capacity flows, and back the units that give an effectiveness, so that the
// share of an exchange's conductance whose heat ends a phase follows without a search.
struct Counterflow {
    static double effectiveness(double ntu, double ratio) { return block::counterflowEffectiveness(ntu, ratio); }
    // (1 - x) / (1 - ratio x) = e with x = exp(-(1 - ratio) NTU), written where nothing
    // cancels as the ratio nears 1; where the relation takes its limit NTU / (1 + NTU),
    // the limit's inverse.
    static double units(double e, double ratio) {
        const double ntu = -std::log1p(-e * (1.0 - ratio) / (1.0 - ratio * e)) / (1.0 - ratio);
        if (!(std::fabs(1.0 - ratio) * ntu >= block::kEqualCapacities)) return e / (1.0 - e);
        return ntu;
    }
};
struct ParallelFlow {
    static double effectiveness(double ntu, double ratio) { return block::parallelFlowEffectiveness(ntu, ratio); }
    static double units(double e, double ratio) { return -std::log1p(-e * (1.0 + ratio)) / (1.0 + ratio); }
};

// The capacity flows of an exchange (W/K): the smaller, infinite where both sides change
// phase, and its ratio to the larger.
struct Capacities {
    double cMin, ratio;
    Capacities(double c1, double c2)
        : cMin(c1 <= c2 ? c1 : c2), ratio(cMin / (c2 <= c1 ? c1 : c2)) {}
};

// The heat one exchange between the two streams passes from side 1 to side 2 over a
// conductance ua (W/K).
template <class Arrangement>
double heatFlow(double t1, double t2, const Capacities& c, double ua) {
    // Both sides changing phase: neither temperature moves, and every W/K passes its
    // difference.
    if (std::isinf(c.cMin)) return (t1 - t2) * ua;
    return (t1 - t2) * Arrangement::effectiveness(ua / c.cMin, c.ratio) * c.cMin;
}

// The share of ua whose heat is q.
template <class Arrangement>
double shareOf(double q, double t1, double t2, const Capacities& c, double ua) {
    const double share = std::isinf(c.cMin) ? q / ((t1 - t2) * ua)
                                            : Arrangement::units(q / ((t1 - t2) * c.cMin), c.ratio) * c.cMin / ua;
    return std::clamp(share, 0.0, 1.0);
}

// Water's formulation evaluated at one temperature on one side of the saturation line:
// the temperature (degF), its enthalpy (Btu/lbm) and heat capacity (Btu/(lbm R)). A
// temperature's Newton step starts from one; c is NaN where there is none.
struct Point {
    double t = 0.0, h = 0.0, c = std::numeric_limits<double>::quiet_NaN();
    double perC = 0.0;  // 1 / c, the step's factor
    bool valid() const { return !std::isnan(c); }
};

// A stream where it stands: its enthalpy (J/kg) and temperature (degC), and for water
// the evaluation its temperature was found from, whose heat capacity is the state's.
struct State {
    double h, t;
    Point at{};
};

// A side as the exchanger carries it: by its enthalpy, so that every joule one side gives
// the other takes. Water's temperature follows from (p, h) as the liquid warms, evaporates
// at the saturation temperature and superheats (and back as it cools), its capacity flow
// that of its phase, without bound while it is wet; heat that ends a phase is where the
// capacity flow changes. An oil's enthalpy is the integral of its line from 0 degC, so
// that a line that rises with the temperature gives what it holds, not its heat capacity
// at one end of a step.
class Stream {
public:
    explicit Stream(const Side& s) : side_(s), perFlow_(1.0 / s.flow) {
        if (s.water) {
            ts_ = steam::saturationCelsius(s.pressure);
            hf_ = steam::saturatedLiquidEnthalpy(s.pressure);
            hg_ = hf_ + steam::evaporationEnthalpy(s.pressure);
            psia_ = pa2psi_(&s.pressure);
            tsF_ = tc2tf_(&ts_);
            wetMiddle_ = 0.5 * (hf_ + hg_) * kBtuPerLbmInJoulePerKg;
            vapour_ = steam::VapourIsobar(psia_);
            liquid_ = steam::LiquidIsobar(psia_);
        } else if (s.t2 != s.t1) {
            // The line as the oil's heat capacity draws it, in its precision.
            const float slope = (s.cp2 - s.cp1) / (s.t2 - s.t1);
            slope_ = slope;
            intercept_ = s.cp1 - slope * s.t1;
        } else {
            intercept_ = s.cp1;
        }
        perIntercept_ = 1.0 / intercept_;
    }

    double flow() const { return side_.flow; }
    double perFlow() const { return perFlow_; }
    // The state it enters with at temperature t; a state of the same enthalpy has that
    // temperature, not the inverse's answer a hair off it.
    State enter(double t) {
        inlet_ = {enthalpy(t), t};
        if (side_.water && t != ts_) inlet_.at = evaluate(fahrenheit(t), t > ts_);
        return inlet_;
    }
    // x, its enthalpy given, at the temperature of that enthalpy: water's by Newton's
    // method on its phase's formulation, from the nearest evaluation of the states near
    // (where the state came from, where it stood before) or of the saturated phase.
    void find(State& x, const State& near1, const State& near2) const {
        if (!direct(x)) land(x, nearest(x.h, near1, near2));
    }
    // x at its temperature where that needs no Newton steps: the inlet's enthalpy, an
    // oil's, wet water's. False for water on either side of the wet range.
    bool direct(State& x) const {
        x.at.c = std::numeric_limits<double>::quiet_NaN();
        if (x.h == inlet_.h) {
            x.t = inlet_.t;
            x.at = inlet_.at;
            return true;
        }
        if (!side_.water) {
            x.t = oilTemperature(x.h);
            return true;
        }
        if (x.h >= hf_ && x.h <= hg_) {
            x.t = ts_;
            return true;
        }
        return false;
    }
    // A water state whose temperature was left to be found (pending), found.
    void settle(State& x) const {
        if (pending(x)) land(x, x.at);
    }
    static bool pending(const State& x) { return std::isnan(x.t); }
    double enthalpy(double t) const {
        return side_.water ? steam::steamEnthalpy(t, side_.pressure) : (intercept_ + 0.5 * slope_ * t) * t;
    }
    // An oil's temperature at enthalpy h.
    double oilTemperature(double h) const {
        if (slope_ == 0.0) return h * perIntercept_;
        // The root on which the heat capacity, the square root, is positive, written
        // where the two terms do not cancel; a line that reaches 0 stops there.
        const double root = std::sqrt(std::fmax(intercept_ * intercept_ + 2.0 * slope_ * h, 0.0));
        return intercept_ > 0.0 ? 2.0 * h / (intercept_ + root) : (root - intercept_) / slope_;
    }
    // Its enthalpy as water or steam: water's own; an oil's that of water at its temperature.
    double asWater(const State& x) const {
        return side_.water ? x.h : steam::steamEnthalpy(static_cast<float>(x.t), side_.pressure);
    }
    bool same(const State& a, const State& b) const { return same(key(a), key(b)); }
    // What tells whether a state has settled: water's enthalpy, an oil's temperature.
    double key(const State& x) const { return side_.water ? x.h : x.t; }
    bool same(double a, double b) const {
        return std::fabs(a - b) <= (side_.water ? kSettledJoulesPerKg : kSettledKelvin);
    }
    // The state between a and b, a where they are the same.
    State mean(const State& a, const State& b) const {
        if (same(a, b)) return a;
        State m{0.5 * (a.h + b.h), 0.0};
        find(m, a, b);
        hold(m, std::fmin(a.t, b.t), std::fmax(a.t, b.t));
        return m;
    }
    // x's temperature held between low and high: one held there is no longer that of its
    // evaluation, and takes its heat capacity where it is held.
    static void hold(State& x, double low, double high) {
        if (pending(x)) return;
        const double t = std::clamp(x.t, low, high);
        if (t != x.t) x = {x.h, t};
    }
    // Its enthalpy at temperature t, warming to it (up) or cooling: water's on the side of
    // its saturation temperature that t lies on, and at that temperature the saturated
    // liquid's warming and the vapour's cooling (a phase changes over a difference). The
    // routines may put a state a hair from saturation on the other side. Water's state
    // there carries its phase's evaluation, its heat capacity with it.
    State reach(double t, bool up) const {
        if (!side_.water) return {enthalpy(t), t};
        const bool liquid = t < ts_ || (t == ts_ && up);
        State x{0.0, t, evaluate(fahrenheit(t), !liquid)};
        const double h = x.at.h * kJoulePerKgInBtuPerLbm;
        x.h = liquid ? std::fmin(h, hf_) : std::fmax(h, hg_);
        return x;
    }
    // The temperatures in play, those of the two inlets: no exchange leaves them. Where the
    // water and steam routines answer at both, every temperature between has an enthalpy,
    // and an enthalpy beyond theirs is beyond every temperature in play, asked no
    // temperature: the routines would end the run for a state the heat exchanged taken
    // at one capacity flow overshoots (a vapour's near the critical point).
    void play(double coldest, double hottest) {
        if (!side_.water) return;
        bounded_ = steam::steamStateAccepts(coldest, side_.pressure) &&
                   steam::steamStateAccepts(hottest, side_.pressure);
        if (!bounded_) return;
        coldest_ = reach(coldest, false).h;
        hottest_ = reach(hottest, true).h;
    }
    // Whether x, its enthalpy given, passes temperature t warming (up) or cooling; its
    // temperature found from near1 and near2 where that is asked. Where nothing may read
    // x's temperature (deferrable; a state read later is settled first), and a Newton
    // step from the nearest evaluation tells that it lies inside (low, high), the
    // temperatures of the two inlets, x is left pending: neither passing nor held there.
    [[gnu::always_inline]] bool passes(State& x, double t, bool up, const State& near1, const State& near2,
                                       bool deferrable, double low, double high) const {
        if (bounded_ && (up ? x.h > hottest_ : x.h < coldest_)) return true;
        if (!direct(x)) {
            const Point start = nearest(x.h, near1, near2);
            if (deferrable && defer(x, start, near1, t, up, low, high)) return false;
            land(x, start);
        }
        return up ? x.t > t : x.t < t;
    }
    // Whether it has an enthalpy at temperature t.
    bool reaches(double t) const {
        return !side_.water || bounded_ || steam::steamStateAccepts(t, side_.pressure);
    }

    // Warming (up) or cooling: at the saturated liquid's enthalpy warming water
    // evaporates, at the saturated vapour's cooling steam condenses.
    double capacity(const State& x, bool up) const {
        if (!side_.water) {
            // oilcp_'s line, in its precision.
            const float cp = static_cast<float>(intercept_) + static_cast<float>(x.t) * static_cast<float>(slope_);
            return cp * side_.flow;
        }
        const Phase ph = phase(x.h, up);
        if (ph == Phase::wet) return std::numeric_limits<double>::infinity();
        const bool vapour = ph == Phase::vapour;
        if (x.at.valid() && vapourSide(x.at) == vapour) {
            return x.at.c * kJoulePerKgKelvinInBtuPerLbmRankine * side_.flow;
        }
        return (vapour ? steam::vapourHeatCapacityCelsius(x.t, side_.pressure)
                       : steam::liquidHeatCapacityCelsius(x.t, side_.pressure)) *
               side_.flow;
    }
    // Where its phase ends on the way, if it ends there.
    bool phaseEnd(double h, bool up, double& end) const {
        if (!side_.water) return false;
        switch (phase(h, up)) {
            case Phase::liquid: end = hf_; return up;
            case Phase::vapour: end = hg_; return !up;
            case Phase::wet: end = up ? hg_ : hf_; return true;
        }
        return false;
    }

private:
    // The formulation of water's phase at tf (degF).
    Point evaluate(double tf, bool vapour) const {
        if (vapour) {
            const steam::VapourIsobar::Value v = vapour_.at(tf);
            return {tf, v.h, v.cp, 1.0 / v.cp};
        }
        const steam::LiquidIsobar::Value v = liquid_.at(tf);
        return {tf, v.h, v.cp, 1.0 / v.cp};
    }
    // Whether an evaluation is of the vapour side: its enthalpy above the middle of the
    // wet range.
    bool vapourSide(const Point& p) const { return p.h > wetMiddle_; }
    // The saturated phase, evaluated once a call asks it.
    const Point& saturated(bool vapour) const {
        Point& p = vapour ? saturatedVapour_ : saturatedLiquid_;
        if (!p.valid()) p = evaluate(tsF_, vapour);
        return p;
    }
    // The nearest evaluation on the side of h (J/kg): of near1, near2 or the saturated
    // phase.
    Point nearest(double h, const State& near1, const State& near2) const {
        const bool vapour = h > hg_;
        const double hBtu = h * kBtuPerLbmInJoulePerKg;
        Point start = saturated(vapour);
        for (const State* near : {&near1, &near2}) {
            const Point& p = near->at;
            if (p.valid() && vapourSide(p) == vapour && std::fabs(hBtu - p.h) < std::fabs(hBtu - start.h)) start = p;
        }
        return start;
    }
    // x at the temperature of its enthalpy by Newton's method from start.
    [[gnu::always_inline]] void land(State& x, const Point& start) const {
        const double h = x.h * kBtuPerLbmInJoulePerKg;
        x.at = solve(h, start);
        x.t = celsius(x.at.t + (h - x.at.h) * x.at.perC);
    }
    // Leaves x pending where it tells, without finding x's temperature, that this lies
    // inside (low, high): x, warming (up) or cooling away from the state from, then neither
    // passes t, the other side's temperature, nor is held at low or high. Near start, its
    // nearest evaluation, by one Newton step: below the lowest pressure of the 2/3 boundary
    // the heat capacity changes by less than 5 % a degF on either side of the saturation
    // line, so that within a degF of an evaluation the step lands within 0.03 dt^2 of the
    // temperature, and the margin allows for three times that. Farther, by the enthalpy
    // of x's phase at t (x moving away from from stays clear of the other end): one
    // evaluation instead of the steps to x's temperature.
    [[gnu::always_inline]] bool defer(State& x, const Point& start, const State& from, double t, bool up, double low,
                                      double high) const {
        if (!vapour_.region2Throughout()) return false;
        const double h = x.h * kBtuPerLbmInJoulePerKg;
        const double dt = (h - start.h) * start.perC;
        Point at = start;
        if (std::fabs(dt) <= 1.0) {
            const double estimate = start.t + dt, margin = 0.1 * dt * dt + 1e-9;
            if (!(estimate - margin > fahrenheit(low) && estimate + margin < fahrenheit(high))) return false;
        } else {
            if (!(up ? x.h > from.h : x.h < from.h)) return false;
            const bool vapour = x.h > hg_;
            // A phase's temperatures lie on its side of the saturation temperature.
            const bool beyond = up ? !vapour && t >= ts_ : vapour && t <= ts_;
            if (!beyond) {
                if (up ? vapour && t <= ts_ : !vapour && t >= ts_) return false;
                const Point other = evaluate(fahrenheit(t), vapour);
                if (!(up ? h < other.h - 1e-9 : h > other.h + 1e-9)) return false;
                if (std::fabs(h - other.h) < std::fabs(h - start.h)) at = other;
            }
        }
        x.t = std::numeric_limits<double>::quiet_NaN();
        x.at = at;
        return true;
    }
    // The evaluation from which one Newton step reaches the temperature of h (Btu/lbm)
    // within kNewtonStep, from start on its side. Where the steps do not settle (at a
    // seam of the formulation's regions, or held at the saturation temperature or the
    // range's end), the inverse routine's temperature, evaluated.
    Point solve(double h, Point p) const {
        const bool vapour = vapourSide(p);
        const double low = vapour ? tsF_ : kLowestF, high = vapour ? kHighestF : tsF_;
        // The heat capacity's slope (Btu/(lbm R degF)) from the evaluation before: with it
        // each step after the first is the root of h's parabola, fewer steps.
        double slope = std::numeric_limits<double>::quiet_NaN();
        for (int step = 0; step < kNewtonSteps; ++step) {
            const double dh = h - p.h;
            double dt = dh * p.perC;
            if (std::fabs(dt) <= kNewtonStep) return p;
            const double discriminant = p.c * p.c + 2.0 * slope * dh;
            if (discriminant > 0.0) dt = 2.0 * dh / (p.c + std::sqrt(discriminant));
            const double t = std::clamp(p.t + dt, low, high);
            if (t == p.t) break;
            const Point before = p;
            p = evaluate(t, vapour);
            slope = (p.c - before.c) / (p.t - before.t);
        }
        const double psia = psia_;
        return evaluate(vapour ? tph_(&psia, &h) : tphl_(&psia, &h), vapour);
    }

    enum class Phase { liquid, wet, vapour };
    Phase phase(double h, bool up) const {
        if (up ? h < hf_ : h <= hf_) return Phase::liquid;
        if (up ? h >= hg_ : h > hg_) return Phase::vapour;
        return Phase::wet;
    }

    Side side_;
    double ts_ = 0.0, hf_ = 0.0, hg_ = 0.0;  // saturation temperature (degC), hf and hg (J/kg)
    double psia_ = 0.0, tsF_ = 0.0;          // the pressure and saturation temperature in the formulation's units
    double wetMiddle_ = 0.0;                 // the middle of the wet range (Btu/lbm)
    double perFlow_ = 0.0;                   // 1 / the flow
    mutable Point saturatedLiquid_, saturatedVapour_;
    steam::VapourIsobar vapour_{0.0};
    mutable steam::LiquidIsobar liquid_{0.0};
    double intercept_ = 0.0, slope_ = 0.0;   // the oil line: J/(kg K) at 0 degC, J/(kg K2)
    double perIntercept_ = 0.0;
    State inlet_{std::numeric_limits<double>::quiet_NaN(), 0.0};
    bool bounded_ = false;                   // water whose temperatures in play all have an enthalpy
    double coldest_ = 0.0, hottest_ = 0.0;   // its enthalpies at the ends of play (J/kg)
};

// Side 1 in state one and side 2 in state two exchange over a conductance ua, both
// updated. Where water on either side ends a phase the exchange goes on over the rest of
// ua with the next phase's capacity flow: ua's share up to there is the one whose heat
// ends the phase. Neither side passes the temperature the other comes with, and in
// parallel flow side 2 leaves at most at side 1's outlet temperature: where the capacity
// flows taken at the start would carry a side further (a vapour's falls as it superheats,
// an oil line's as it cools), the heat is the one that brings it to that temperature, and
// the streams have met. The bounds are taken on the enthalpies, before a temperature is
// asked of a state they may leave beyond the water and steam routines' range.
// was1 and was2 are where each side stood after the same exchange before, its first
// guess at the temperatures it now reaches; a side that deferrable names may be left
// pending, its temperature found when it is read.
template <class Arrangement>
void exchange(const Stream& s1, const Stream& s2, double ua, bool parallel, State& one, State& two, const State& was1,
              const State& was2, const bool (&deferrable)[2] = kNothingDeferred) {
    for (int piece = 0; piece < kPieces && ua > 0.0; ++piece) {
        s1.settle(one);
        s2.settle(two);
        if (!(one.t > two.t) && !(one.t < two.t)) return;
        const bool up = one.t > two.t;  // side 2 warms
        const Capacities capacities(s1.capacity(one, !up), s2.capacity(two, up));
        // Whether heat q goes beyond heat limit in the direction it flows.
        const auto beyond = [up](double q, double limit) { return up ? q > limit : q < limit; };
        // Side 1's and side 2's heat to reach enthalpies h1 and h2.
        const auto given = [&](double h1) { return (one.h - h1) * s1.flow(); };
        const auto taken = [&](double h2) { return (h2 - two.h) * s2.flow(); };

        double q = heatFlow<Arrangement>(one.t, two.t, capacities, ua), share = 1.0, end = 0.0;
        State next1{one.h - q * s1.perFlow(), 0.0}, next2{two.h + q * s2.perFlow(), 0.0};
        bool ends1 = false, ends2 = false;
        if (s2.phaseEnd(two.h, up, end) && beyond(q, taken(end))) {
            q = taken(end);
            next2.h = end;
            ends2 = true;
        }
        if (s1.phaseEnd(one.h, !up, end) && beyond(q, given(end))) {
            q = given(end);
            next1.h = end;
            ends1 = true;
            ends2 = false;
        }
        if (ends1 || ends2) {
            share = shareOf<Arrangement>(q, one.t, two.t, capacities, ua);
            if (!ends1) next1.h = one.h - q * s1.perFlow();
            if (!ends2) next2.h = two.h + q * s2.perFlow();
        }

        // Neither side passes the temperature the other comes with; where the routines'
        // side of a state near saturation puts that on the wrong side of where a side
        // stands, the streams have met already.
        const auto meet = [&](double limit) {
            if (!beyond(q, limit)) return false;
            q = beyond(0.0, limit) ? 0.0 : limit;
            return true;
        };
        bool met1 = false, met2 = false;
        const double low = up ? two.t : one.t, high = up ? one.t : two.t;
        if (s2.passes(next2, one.t, up, two, was2, deferrable[1], low, high) && s2.reaches(one.t)) {
            const State reach = s2.reach(one.t, up);
            if (meet(taken(reach.h))) {
                met2 = true;
                next2 = q != 0.0 ? reach : State{two.h, one.t};
                next1.h = one.h - q * s1.perFlow();
            }
        }
        if (s1.passes(next1, two.t, !up, one, was1, deferrable[0], low, high) && s1.reaches(two.t)) {
            const State reach = s1.reach(two.t, !up);
            if (meet(given(reach.h))) {
                met1 = true;
                next1 = q != 0.0 ? reach : State{one.h, two.t};
                next2 = {two.h + q * s2.perFlow(), 0.0};
                s2.find(next2, two, was2);
                met2 = false;
            }
        }
        // Each side's temperature stays between where it was and the other's, as its
        // enthalpy does, to the last bit: the inverse of an enthalpy lands a hair from it.
        Stream::hold(next1, low, high);
        Stream::hold(next2, low, high);
        const double sign = up ? 1.0 : -1.0;
        if (parallel && sign * (next1.t - next2.t) < 0.0) {
            const auto apart = [&](double f) {
                State a{one.h - f * q * s1.perFlow(), 0.0}, b{two.h + f * q * s2.perFlow(), 0.0};
                s1.find(a, one, next1);
                s2.find(b, two, next2);
                return sign * (a.t - b.t);
            };
            q *= block::solve(apart, 0.0, 1.0, kShare).x;
            State met{one.h - q * s1.perFlow(), 0.0};
            s1.find(met, one, next1);
            Stream::hold(met, low, high);
            next1 = met;
            next2 = {two.h + q * s2.perFlow(), next1.t};
            met1 = true;
        }
        one = next1;
        two = next2;
        if (met1 || met2) return;
        ua -= share * ua;
    }
}

}  // namespace

Outlets cellModel(const Exchanger& ex, const Side& side1, const Side& side2, double in1, double in2) {
    Stream s1(side1), s2(side2);
    const double ua = ex.area / kCells * ex.transferCoefficient;
    const State entering1 = s1.enter(in1), entering2 = s2.enter(in2);
    s1.play(std::fmin(in1, in2), std::fmax(in1, in2));
    s2.play(std::fmin(in1, in2), std::fmax(in1, in2));

    // What each cell passes on after its exchange.
    std::array<State, kCells> rohr1, rohr2;
    rohr1.fill(entering1);
    rohr2.fill(entering2);
    // What each cell took in at its last exchange: a cell whose inlets have not changed
    // since passes on what it did.
    struct Took {
        double h1, t1, h2, t2;
    };
    std::array<Took, kCells> took;
    took.fill({std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, 0.0});
    const auto exchangeIn = [&](int i, const bool (&deferrable)[2]) {
        if (i > 0) s1.settle(rohr1[i - 1]);
        if (i < kCells - 1) s2.settle(rohr2[i + 1]);
        State one = i == 0 ? entering1 : rohr1[i - 1];
        State two = i == kCells - 1 ? entering2 : rohr2[i + 1];
        Took& t = took[i];
        if (one.h == t.h1 && one.t == t.t1 && two.h == t.h2 && two.t == t.t2) return;
        t = {one.h, one.t, two.h, two.t};
        exchange<Counterflow>(s1, s2, ua, false, one, two, rohr1[i], rohr2[i], deferrable);
        rohr1[i] = one;
        rohr2[i] = two;
    };
    // The most passes a step may take; the cells stop once they settle.
    const int passes = block::toInt(ex.passes);
    bool settled = passes == 0;
    // The cells after the last two passes, each by what tells whether it settled, and
    // the outlets.
    struct Cells {
        std::array<double, kCells> one, two;
        State out1{0.0, 0.0}, out2{0.0, 0.0};
    };
    std::array<Cells, 2> history{};
    int pass = 0;
    for (; pass < passes && !settled; ++pass) {
        // Side 1 through the cells as side 2 left them, then side 2 back through them as
        // side 1 now leaves them: what a cell does reaches both ends within a pass. With
        // both fluids moved one cell a pass, the end of evaporation crept through the
        // cells for hundreds of passes once the water took the oil's heat as it does.
        // Side 2's state after the first sweep is read again only where a cell's inlets
        // have not changed before the second, and side 1's after the second only where
        // they have not before the next pass's first: till then their temperatures may
        // wait.
        for (int i = 0; i < kCells; ++i) exchangeIn(i, {false, true});
        for (int i = kCells - 1; i >= 0; --i) exchangeIn(i, {true, false});
        Cells& before = history[pass % 2];
        if (pass >= 2) {
            settled = true;
            for (int i = 0; i < kCells && settled; ++i)
                settled = s1.same(s1.key(rohr1[i]), before.one[i]) && s2.same(s2.key(rohr2[i]), before.two[i]);
        }
        for (int i = 0; i < kCells; ++i) {
            before.one[i] = s1.key(rohr1[i]);
            before.two[i] = s2.key(rohr2[i]);
        }
        before.out1 = rohr1[kCells - 1];
        before.out2 = rohr2[0];
    }
    if (pass == 0) return {in1, in2, s1.asWater(entering1), s2.asWater(entering2), settled};
    // Cells that settled into a swing between two states may swing at the outlets too, one
    // side leaving colder after one pass and warmer after the next: each pass then misses
    // the balance by nearly as much as the other makes up for (no relaxation of the passes
    // settles them), and the outlets are the mean of the two.
    Cells& before = history[pass % 2];
    for (State* x : {&rohr1[kCells - 1], &before.out1}) s1.settle(*x);
    for (State* x : {&rohr2[0], &before.out2}) s2.settle(*x);
    const State out1 = settled ? s1.mean(rohr1[kCells - 1], before.out1) : rohr1[kCells - 1];
    const State out2 = settled ? s2.mean(rohr2[0], before.out2) : rohr2[0];
    return {out1.t, out2.t, s1.asWater(out1), s2.asWater(out2), settled};
}

Outlets segmentModel(const Exchanger& ex, const Side& side1, const Side& side2, double t1, double t2) {
    Stream s1(side1), s2(side2);
    s1.play(std::fmin(t1, t2), std::fmax(t1, t2));
    s2.play(std::fmin(t1, t2), std::fmax(t1, t2));
    const double area = static_cast<double>(ex.area) / ex.passes;
    const int step = block::toInt(area);
    // A segment smaller than 1 would step the count by 0: then every segment is one.
    const int segments = step >= 1 ? block::toInt(ex.area) / step : block::toInt(ex.passes);
    const double ua = area * ex.transferCoefficient;
    State one = s1.enter(t1), two = s2.enter(t2);
    for (int i = 0; i < segments; ++i) {
        const State was1 = one, was2 = two;
        exchange<ParallelFlow>(s1, s2, ua, true, one, two, was1, was2);
    }
    return {one.t, two.t, s1.asWater(one), s2.asWater(two)};
}

}  // namespace vireo::pp::exchanger
