//#Block RECEIV
//#Description
// Heat balance of a receiver tube with the thermal mass of its wall: the outlet
// temperature of the fluid and the temperature of the mass.
//#Layout
//#Inputs 5
//#Outputs 3
//#Parameters 9
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Irradiance on the receiver (W/m$^2$)
//#IN[1] Inlet temperature ($^\circ$C); a value below -273.15 is warned of
//#IN[2] Mass flow (kg/s); a value below 0 is warned of
//#IN[3] Ambient temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[4] Model time (s)
//#Outputs
//#OUT[0] Outlet temperature ($^\circ$C)
//#OUT[1] Mass flow, input 3 (kg/s)
//#OUT[2] Temperature of the thermal mass ($^\circ$C)
//#Parameters
//#BP[0] Receiver area, above 0 (m$^2$); a value outside usually 0.1 to 10000000 is warned of
//#BP[1] Specific heat of the fluid, above 0 (J/(kg K)); a value outside usually 500 to 20000 is warned of
//#BP[2] Linear heat-loss coefficient, at least 0 (W/(m$^2$ K))
//#BP[3] Emittance, 0 to 1 (-)
//#BP[4] First efficiency factor, 0 to 1 (-)
//#BP[5] Second efficiency factor, 0 to 1 (-)
//#BP[6] Number of iterations per step, 0 to 1000: with 0 a flowing fluid passes
// unchanged and the mass stays; any other count solves the step's balance to convergence (-)
//#BP[7] Heat capacity of the thermal mass, above 0 (J/K); over the receiver area (parameter 1), a value outside 500 to 2000000 J/(m$^2$ K) is warned of
//#BP[8] Heat-transfer coefficient between fluid and mass, at least 0 (W/(m$^2$ K))
//#Strings
//#None
//#Remarks
// The receiver gains the absorbed irradiance less its linear and radiation losses, both
// at the mean of inlet and outlet temperature (the radiation by the Stefan-Boltzmann law
// in kelvin). The fluid takes that gain and what the mass gives it through p9; the mass
// takes the rest, ending each step where that exchange leaves it, so in every step the
// gain is what the fluid takes plus what the mass stores, and no step length carries the
// mass past the fluid. While the receiver gains, a mass too cold to let the fluid take
// any of it takes the whole gain and the fluid passes unchanged. Where the flow is too
// small for the mean of inlet and outlet to stand for the fluid in the tube, the fluid
// leaves at the temperature where it stops taking (or giving) heat: outlet and mass stay
// between the inlet, ambient, the mass's start and the temperature at which the receiver
// gains nothing. Without flow the mass relaxes towards ambient through p9 and the outlet
// is the mass temperature; a step too long for that stops it at ambient. The run's first
// step integrates no time: its mass stands where the step's inputs hold it, neither gaining
// nor losing (with flow the fluid takes the whole gain: the mass at the mean fluid
// temperature, or, for a flow too small for that mean, where it keeps the fluid at its
// end temperature; at ambient without flow), so that a run starting in sunshine begins
// where one held in short steps under the same inputs stands. A call at the
// time of the call before repeats the step from the state at its start, so the block may
// sit in a loop; an earlier time integrates from the start of the current step to it
// (nothing where it lies before that start). A time that is not a number repeats the
// step and is not kept. A step the receiver cannot compute (inputs that are no numbers,
// or beyond the float range) passes the fluid unchanged and keeps the state it found, its
// time included: the next call goes on from there.
//#end
#include "blocks.h"

#include "Numbers.h"
#include "Solve.h"

#include <algorithm>
#include <cmath>

namespace vireo::pp {
namespace {

struct State {
    int& started;           // IP[10] kNotStarted, kFirstStep, kLaterStep
    float& lastTime;        // RP[0] time of the last call
    float& stepStart;       // RP[1] start time of the current time step
    float& mass;            // RP[2] mass temperature after the last call
    float& massAtStepStart; // RP[3] mass temperature at the start of the current time step
    explicit State(receiv_block::View& b)
        : started(b.ip<10>()), lastTime(b.rp<0>()), stepStart(b.rp<1>()), mass(b.rp<2>()),
          massAtStepStart(b.rp<3>()) {}
};

// Where the run stands (IP[10]): no step yet; in its first step, which has no time behind
// it (its first call and the repeats at the same time); past it.
constexpr int kNotStarted = 0, kFirstStep = 1, kLaterStep = 2;

constexpr double kSigma = 5.67e-08;
constexpr double kZeroCelsius = 273.15;

double fourth(double x) {
    const double square = x * x;
    return square * square;
}

// The receiver over one step with flow, in double precision: its gain at a mean fluid
// temperature, and what of it the fluid takes while the mass, coupled to the fluid, ends
// the step where that exchange leaves it (implicitly, so that no step length makes it
// overshoot).
struct Receiver {
    double absorbed;    // W: both efficiency factors times area times irradiance
    double lossRate;    // W/K: linear loss coefficient times area
    double radiation;   // W/K4: area times emittance times sigma
    double ambient;     // degC
    double massStart;   // degC
    double exchange;    // W/K between fluid and mass over the step
    double massShare;   // of the way from its start to the fluid that the mass goes

    double gain(double t) const {
        return absorbed - lossRate * (t - ambient) -
               radiation * (fourth(t + kZeroCelsius) - fourth(ambient + kZeroCelsius));
    }
    // What the fluid at mean temperature t takes: the gain and what the mass gives it.
    double toFluid(double t) const { return gain(t) + exchange * (massStart - t); }
};

struct Result {
    double outlet;
    double mass;
};

// The fluid from `inlet` at the capacity rate `rate` (W/K) through the receiver: the mean
// temperature of inlet and outlet at which what the fluid takes is what the receiver
// gives it. Solved to convergence: a plain iteration swings ever wider at small flows.
Result withFlow(const Receiver& r, double inlet, double rate, double ts, double capacity) {
    const double atInlet = r.toFluid(inlet), gainAtInlet = r.gain(inlet);
    // A cold mass takes the gain first: the fluid gives it nothing while the receiver gains.
    if (atInlet <= 0.0 && gainAtInlet > 0.0) return {inlet, r.massStart + gainAtInlet * ts / capacity};

    // The temperature the fluid heads for: where it stops taking heat or, losing heat,
    // where it stops giving any (its loss ends, or a cold mass starts to take the gain
    // alone). It lies within what the inlet's heat moves the fluid at this flow and what
    // the linear terms alone allow; the radiation only brings it closer.
    const bool heating = atInlet > 0.0;
    const auto settles = [&](double t) { return heating ? r.toFluid(t) : std::max(r.toFluid(t), r.gain(t)); };
    double far = inlet + atInlet / rate;
    const double linear = r.lossRate + r.exchange;
    if (linear > 0.0) {
        const double linearEnd = inlet + atInlet / linear;
        far = heating ? std::min(far, linearEnd) : std::max(far, linearEnd);
    }
    if (heating && r.radiation > 0.0)
        far = std::min(far, std::pow(fourth(inlet + kZeroCelsius) + atInlet / r.radiation, 0.25) - kZeroCelsius);
    if (!heating) far = std::max(far, -kZeroCelsius);
    double end = far;
    if ((settles(far) > 0.0) != heating) end = block::solve(settles, inlet, far, {.tolerance = 1e-7}).x;

    // Where the flow is too small for the mean of inlet and outlet to stand for the fluid
    // in the tube, the fluid reaches that temperature inside and leaves at it.
    const double low = std::min(inlet, end), high = std::max(inlet, end);
    const auto outletOf = [&](double mean) { return std::clamp(2.0 * mean - inlet, low, high); };
    const auto residual = [&](double mean) { return rate * (outletOf(mean) - inlet) - r.toFluid(mean); };
    const block::Root mean = block::solve(residual, inlet, end, {.tolerance = 1e-7});
    if (mean.converged) return {outletOf(mean.x), r.massStart + r.massShare * (mean.x - r.massStart)};
    // No sign change: the losing fluid reaches the temperature where the gain ends and the
    // cold mass starts to take it alone; the mass takes what the fluid gives.
    const double taken = rate * (end - inlet);
    return {end, r.massStart + (r.gain(end) - taken) * ts / capacity};
}

// The mass of the run's first step, which has no time behind it: where, coupled to the
// fluid through `coupled` (W/K), it would neither gain nor lose, the fluid passing as the
// step's inputs have it. Where the flow carries the gain off, that is the fluid's mean
// temperature; where it is too small for the mean to stand for the fluid (the fluid
// reaches its end temperature inside), the mass keeps the fluid at that end temperature.
// Each trial mass is taken over a step so short that the mass moves a millionth of the
// way its exchange sends it, which shows the way it would go.
Result standing(Receiver r, double inlet, double rate, double coupled, double capacity) {
    constexpr double kShare = 1e-6;
    const double ts = kShare * capacity / coupled;
    r.exchange = coupled / (1.0 + kShare);
    r.massShare = kShare / (1.0 + kShare);
    const auto from = [&](double mass) {
        Receiver at = r;
        at.massStart = mass;
        return withFlow(at, inlet, rate, ts, capacity);
    };
    const auto drift = [&](double mass) { return from(mass).mass - mass; };
    // Below the inlet and ambient the mass gains; far enough above them it loses.
    const double low = std::min(inlet, r.ambient) - 1.0;
    double high = std::max(inlet, r.ambient) + std::max(r.absorbed, 0.0) / rate + 1.0;
    for (int k = 0; k < 60 && drift(high) > 0.0; ++k) high += high - low;
    const block::Root mass = block::solve(drift, low, high, {.tolerance = 1e-7});
    return {from(mass.x).outlet, mass.x};
}

}  // namespace

// The thermal mass per m2 of receiver: a steel tube and the fluid in it hold some tens of
// kJ per m2 and kelvin, with the loop's headers some hundreds. A heat capacity in kJ/K
// lies a thousand times below; the area alone would not tell it.
constexpr block::Param kMassPerArea{"Heat capacity of the thermal mass per m2 of the receiver", "J/(m2 K)",
                                    block::any(), {}, {}, 1,
                                    block::usually(500.0f, 2.0e6f, "the heat capacity given in kJ/K or MJ/K instead of J/K",
                                                   "the receiver area given in cm2 instead of m2")};

bool receiv_block::tiesHold(View& b) {
    b.warnImplausible(kMassPerArea, P::capacity, b.par<P::capacity>() / b.par<P::area>());
    return true;
}

void receiv_block::init(View& b) {
    if (refused(b)) return;  // a refused block starts nothing
    State s(b);
    s.lastTime = s.stepStart = 0.0f;
    s.mass = s.massAtStepStart = 20.0f;
}

void receiv_block::step(View& b) {
    State s(b);
    const float irradiance = b.in(0), inlet = b.in(1), flow = b.in(2), ambient = b.in(3);
    const float area = b.par<P::area>(), capacity = b.par<P::capacity>(), coupling = b.par<P::coupling>();

    // A time that is no number repeats the current step and is not kept: kept, it would
    // make the next step count from it and integrate nothing.
    const bool timed = std::isfinite(b.in(4));
    const bool first = s.started == kNotStarted;
    const float time = timed ? b.in(4) : s.lastTime;
    // The run's first step integrates no time, so no mass temperature of the step before
    // stands behind it: the mass is taken where the step's inputs would have held it (at
    // the mean fluid temperature, taking nothing from the fluid; at ambient without flow),
    // so that a run starting in sunshine begins where a run started earlier stands, not
    // with a mass at ambient that takes a share of the gain in no time.
    const bool firstStep = first || (s.started == kFirstStep && time <= s.lastTime);
    // The state the call goes on from, kept below only where the call computes one.
    float lastTime = first ? time : s.lastTime, stepStart = first ? time : s.stepStart;
    float massAtStepStart = firstStep ? ambient : s.massAtStepStart;
    float mass;
    float ts;
    if (time <= lastTime) {
        mass = massAtStepStart;
        ts = time - stepStart;
    } else {
        mass = s.mass;
        massAtStepStart = s.mass;
        ts = time - lastTime;
        stepStart = lastTime;
    }
    lastTime = time;
    ts = forwardOnly(ts);

    double outlet = inlet, end = mass;
    if (!(flow > 0.0f)) {
        // Still fluid: the mass relaxes towards ambient; a step too long for that stops it there.
        const float pull = area * coupling * ts / capacity;
        end = withinOneStep({{pull, 0.0f}}) ? mass + (ambient - mass) * area * coupling * ts / capacity : ambient;
        outlet = end;
    } else if (block::toInt(b.par<P::iterations>()) > 0) {
        const double share = static_cast<double>(area) * coupling * ts / capacity;
        Receiver r{.absorbed = static_cast<double>(b.par<P::efficiency2>()) * area * irradiance *
                               b.par<P::efficiency1>(),
                   .lossRate = static_cast<double>(b.par<P::lossCoefficient>()) * area,
                   .radiation = static_cast<double>(area) * b.par<P::emittance>() * kSigma,
                   .ambient = ambient,
                   .massStart = mass,
                   .exchange = static_cast<double>(area) * coupling / (1.0 + share),
                   .massShare = share / (1.0 + share)};
        const double rate = static_cast<double>(flow) * b.par<P::cp>();
        const double coupled = static_cast<double>(area) * coupling;
        Result x;
        if (!firstStep) {
            x = withFlow(r, inlet, rate, ts, capacity);
        } else if (coupled > 0.0) {
            x = standing(r, inlet, rate, coupled, capacity);
            r.massStart = x.mass;
        } else {
            // A mass the fluid does not reach: it takes the fluid's mean and the fluid the gain.
            r = {r.absorbed, r.lossRate, r.radiation, r.ambient, inlet, 0.0, 1.0};
            x = withFlow(r, inlet, rate, ts, capacity);
        }
        outlet = x.outlet;
        end = x.mass;
        // Rounding aside, the mass ends between its start, the inlet and the outlet; held
        // there where the step computed both, so that the bound hides no mass it could not.
        if (std::isfinite(outlet) && std::isfinite(end))
            end = std::clamp(end, std::min({r.massStart, static_cast<double>(inlet), outlet}),
                             std::max({r.massStart, static_cast<double>(inlet), outlet}));
    }
    // A step the receiver cannot compute (inputs that are no numbers, or beyond what a
    // float holds) passes the fluid unchanged and keeps the state it found, its time
    // included: kept, a NaN would stay for the rest of the run, and the next call goes on
    // from the last one that computed.
    const bool computed = std::isfinite(static_cast<float>(outlet)) && std::isfinite(static_cast<float>(end));
    b.out(0) = computed ? static_cast<float>(outlet) : (flow > 0.0f ? inlet : mass);
    b.out(1) = flow;
    b.out(2) = computed ? static_cast<float>(end) : mass;
    if (!computed) return;
    s.mass = static_cast<float>(end);
    s.lastTime = lastTime;
    s.stepStart = stepStart;
    s.massAtStepStart = massAtStepStart;
    if (timed) s.started = firstStep ? kFirstStep : kLaterStep;
}

}  // namespace vireo::pp
