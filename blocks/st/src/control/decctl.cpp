//#Block DECCTL
//#Description
// Loop controller of a desiccant-cooling plant with stepped stages: within one time step
// it switches the plant through air flow, two switches, three levels and a heater, one
// pass of the loop per call, until the supply-air temperature the plant returns reaches
// the supply temperature the cooling load requires.
//#Layout
//#Inputs 5
//#Outputs 8
//#Parameters 10
//#Strings 0
//#Group 4 (loop controller)
//#Details
//#Inputs
//#IN[0] Outdoor-air temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[1] Room temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[2] Cooling load; 0 or below leaves the loop (kW)
//#IN[3] Supply-air temperature the plant reached in the last pass ($^\circ$C); a value below -273.15 is warned of
//#IN[4] Heater inlet temperature ($^\circ$C); a value below -273.15 is warned of
//#Outputs
//#OUT[0] Switch A, 0 or 1 (-)
//#OUT[1] Level, 0 to 3 (-)
//#OUT[2] Switch B, 0 or 1, also the heater stage (-)
//#OUT[3] Air flow as a share of the nominal flow (-)
//#OUT[4] Supply-temperature set value ($^\circ$C)
//#OUT[5] Cooling power of outdoor air (kW)
//#OUT[6] Heater outlet temperature ($^\circ$C)
//#OUT[7] Heater power (kW)
//#Parameters
//#BP[0] Minimum supply temperature ($^\circ$C); a value outside usually -100 to 70 is warned of
//#BP[1] Heater inlet temperature above which stage 7 sets switch B ($^\circ$C); a value outside usually -50 to 250 is warned of
//#BP[2] Maximum heater outlet temperature ($^\circ$C); a value outside usually -50 to 250 is warned of
//#BP[3] Nominal air flow, above 0 (m$^3$/h); a value outside usually 10 to 1000000 is warned of
//#BP[4] Heater air flow (m$^3$/h); a value outside usually 10 to 1000000 but 0 is warned of
//#BP[5] Maximum heater power, at least 0 (kW)
//#BP[6] Temperature tolerance of the heater search (K)
//#BP[7] Largest number of steps of the heater search, at most 1000 taken (-)
//#BP[8] Minimum air flow; 0 or below means a share of 0.001 (m$^3$/h); another value above 0 outside usually 10 to 1000000 is warned of
//#BP[9] Full air flow when the outdoor air is too warm: 1 yes, any other value no (-)
//#Strings
//#None
//#Remarks
// Power is 0.0003357 V $\Delta T$ kW for an air flow V in m$^3$/h. The first call of a
// time step opens the sequence with everything off and the room temperature as set value;
// the second sets the air flow the load needs and either cools freely with outdoor air
// (and is done) or sets the supply temperature the load requires at that flow. Each later
// pass in which the plant does not reach the set value switches on the next stage (switch
// A, levels 1 to 3, switch B, a restart of the stages once with full air flow, the
// heater, whose outlet temperature is then found by bisection); each pass in which it
// does adjusts the air flow to the supply temperature reached. The sequence ends after
// five passes that met the set value, after the heater search (met to parameter 7, or
// its bracket narrowed below it, where the plant needs no heat or more than the limit
// gives), at stage 10, and at the latest after stage 10. The air flow always lies between the minimum share and the
// nominal flow. An input that is not a finite number ends the sequence with a warning.
//
// Each output but 6 is a command for the plant's next pass: 1 switch A (from stage 3,
// such as the heat recovery; 0 in free cooling), 2 the level (1 to 3 at stages 4 to 6,
// such as the humidifiers), 3 switch B (stage 7, and the heater stage; such as the
// desiccant wheel with its regeneration), 4 the share of the nominal air flow (every fan,
// and every block whose flow it sets), 5 the supply set value, 7 the heater's outlet
// temperature (its inlet, input 5, while the heater is off) and 8 its power (0 while
// off); output 6 is the cooling that outdoor air gives in free cooling. The plant reads
// each command it acts on through a loop top of its own that reads that output (one
// input, the start value as its parameter, such as 0); every loop top that reads the
// controller belongs to its loop and every pass starts at them. A plant block that read
// the controller itself would wait for it, and the controller waits for the plant: a
// cycle. The plant's blocks from the loop tops to input 4, its supply temperature, are
// the loop body, which may hold delay blocks such as a storage tank.
//
// The last pass's supply under the commands that stand is what the step delivers; the
// step is judged when its sequence ends. A supply below the minimum (the set value stays
// at the minimum) is reported with its temperature, and a step whose supply lies more
// than parameter 7 above the one its load needs at the air flow commanded did not carry
// its load, and is reported with what it carried: each once, then counted. At the end of
// the run these steps, the free-cooling passes with outdoor air below the minimum and
// the searches stopped at their step limit are reported as counts.
//#end
#include "blocks.h"
#include "finite.h"
#include "supply_air.h"

#include <algorithm>
#include <cmath>

namespace vireo::st {
namespace {

using P = decctl_block::P;

constexpr double kCpair = 0.0003357;  // kW h/(m3 K)
constexpr int kMetPassesToLeave = 5;
constexpr int kLastStage = 10;

struct State {
    int& stage;           // IP[10]: 0 opens a new sequence at the next call
    int& met;             // IP[11]: passes that met the set value, 5 = done
    int& belowMinimum;    // IP[12]: count of 205224, steps with supply air below the minimum
    int& coldFreeAir;     // IP[13]: count of 205226
    int& heaterStep;      // IP[14]: 0 = no heater search
    int& searchLimits;    // IP[15]: count of 305098
    int& heaterOn;        // IP[16]
    int& restarted;       // IP[17]: the stage-8 restart was taken
    int& shortSteps;      // IP[18]: count of 205710, steps that did not carry their load
    int& freeCooling;     // IP[19]: this sequence cools freely
    float& low;           // RP[0], RP[1]: the heater search's bracket
    float& high;
    float& lowestSupply;  // RP[2]: the lowest supply below the minimum
    float& largestShortfall;  // RP[3], kW
    explicit State(decctl_block::View& b)
        : stage(b.ip<10>()), met(b.ip<11>()), belowMinimum(b.ip<12>()), coldFreeAir(b.ip<13>()),
          heaterStep(b.ip<14>()), searchLimits(b.ip<15>()), heaterOn(b.ip<16>()), restarted(b.ip<17>()),
          shortSteps(b.ip<18>()), freeCooling(b.ip<19>()), low(b.rp<0>()), high(b.rp<1>()),
          lowestSupply(b.rp<2>()), largestShortfall(b.rp<3>()) {}
    supply::Tally tally() { return {belowMinimum, lowestSupply, shortSteps, largestShortfall}; }
};

void clear(State& s) { s.stage = s.met = s.heaterStep = s.heaterOn = s.restarted = s.freeCooling = 0; }

// Every way out of a sequence with a load: the plant's last pass is what the step delivers.
void leave(decctl_block::View& b, State& s) {
    supply::judgeStepEnd(b, s.tally(), kCpair, s.freeCooling != 0, b.par<P::tolerance>());
    b.takeAlternativeLink();
    clear(s);
}

// Out of a sequence with nothing to judge: no load, or inputs that are no numbers.
void leaveUnjudged(decctl_block::View& b, State& s) {
    b.takeAlternativeLink();
    clear(s);
}

struct Plant {
    double room, load, nominal, lowest;
    double share(double dt) const { return supply::loadShare(load, nominal, dt, kCpair, lowest); }
    double required(double share) const { return supply::requiredSupply(room, load, nominal, share, kCpair); }
};

// The second pass: the air flow and set value the load needs, or free cooling.
void firstEvaluation(decctl_block::View& b, State& s, const Plant& p) {
    const float outdoor = b.in(0), minimum = b.par<P::minimumSupply>();
    double share = 1.0;
    const double treq = p.required(share);
    if (outdoor > treq) {
        share = b.whole<P::fullFlow>() == 1 ? 1.0 : p.lowest;
        const double t = p.required(share);
        if (t >= minimum) {
            b.out(3) = toOutput(share);
            b.out(4) = toOutput(t);
            return;
        }
        b.out(4) = minimum;
        b.out(3) = toOutput(p.share(p.room - minimum));
        return;
    }
    share = p.share(p.room - outdoor);
    b.out(3) = toOutput(share);
    b.out(4) = outdoor;
    b.out(5) = toOutput((p.room - outdoor) * kCpair * p.nominal * share);
    if (minimum > outdoor) b.countWarning(s.coldFreeAir, code::freeCoolingBelowMinimum, {.reals = {outdoor, minimum}});
    s.met = kMetPassesToLeave;
    s.freeCooling = 1;
}

void heaterSearch(decctl_block::View& b, State& s) {
    b.out(2) = 1.0f;
    ++s.heaterStep;
    const bool spent = s.heaterStep > supply::searchLimit(b.whole<P::searchSteps>());
    if (spent) b.countWarning(s.searchLimits, code::searchLimit, {.reals = {b.par<P::searchSteps>()}});
    const double deltat = double(b.out(4)) - b.in(3);
    if (spent || std::fabs(deltat) <= b.par<P::tolerance>()) return leave(b, s);
    // The bracket starts at the heater's inlet and at its limit, not at outlets known to
    // fall short and to overshoot: where the plant needs no heat, or more than the limit
    // gives, the halving closes on an end and never meets the tolerance. Once the bracket
    // is narrower than the tolerance no outlet within it moves the supply by more, since
    // the supply follows the regeneration air only in part: the last pass stands.
    if (double(s.high) - s.low <= b.par<P::tolerance>()) return leave(b, s);
    (deltat >= 0.0 ? s.high : s.low) = b.out(6);
    b.out(6) = 0.5f * (s.low + s.high);
    b.out(7) = toOutput(kCpair * (double(b.out(6)) - b.in(4)) * b.par<P::heaterFlow>());
}

void heaterStage(decctl_block::View& b, State& s) {
    const double maxOutlet = b.par<P::maximumOutlet>(), maxPower = b.par<P::maximumPower>(),
                 heaterFlow = b.par<P::heaterFlow>(), inlet = b.in(4);
    if (maxOutlet > inlet && maxPower > 0.0) {
        s.heaterOn = 1;
        b.out(2) = 1.0f;
        const double qmax = std::max(kCpair * (maxOutlet - inlet) * heaterFlow, 0.0);
        s.low = b.in(4);
        if (maxPower >= qmax) {
            s.high = b.par<P::maximumOutlet>();
            b.out(6) = b.par<P::maximumOutlet>();
            b.out(7) = toOutput(qmax);
        } else {
            s.high = toOutput(inlet + maxPower / (kCpair * heaterFlow));
            b.out(6) = s.high;
            b.out(7) = b.par<P::maximumPower>();
        }
        return;
    }
    leave(b, s);
}

}  // namespace

void decctl_block::init(View& b) {
    std::ranges::fill(b.ip<10, 10>(), 0);
    for (int i = 0; i < 8; ++i) b.out(i) = 0.0f;
}

void decctl_block::step(View& b) {
    State s(b);
    // A value that is not a number could keep the loop from ever meeting its set value.
    if (!inputsFinite(b)) return leaveUnjudged(b, s);
    if (s.stage == 0) {
        s.stage = 1;
        s.heaterOn = 0;
        for (int i = 0; i < 8; ++i) b.out(i) = 0.0f;
        b.out(4) = b.in(1);
        b.out(6) = b.in(4);
        return;
    }
    if (s.heaterOn == 0) b.out(6) = b.in(4);
    if (b.in(2) <= 0.0f) return leaveUnjudged(b, s);

    const float nominal = b.par<P::nominalFlow>();
    const Plant p{b.in(1), b.in(2), nominal, supply::lowestShare(b.par<P::minimumFlow>(), nominal)};
    if (s.heaterStep > 0) return heaterSearch(b, s);

    ++s.stage;
    if (s.stage == 2) return firstEvaluation(b, s, p);
    if (s.met >= kMetPassesToLeave || s.stage > kLastStage) return leave(b, s);

    const float reached = b.in(3);
    if (b.out(4) >= reached) {
        ++s.met;
        if (s.heaterOn != 0) {
            s.heaterStep = 1;
            b.out(6) = 0.5f * (s.low + s.high);
            return;
        }
        // Cooler than the set value: less air carries the load. The set value follows the
        // supply down to the minimum and stays there; a supply below it is judged, and
        // counted, when the step ends.
        if (b.out(4) > reached && p.room != reached) {
            b.out(3) = toOutput(p.share(p.room - reached));
            b.out(4) = std::max(reached, b.par<P::minimumSupply>());
        }
        return;
    }
    switch (s.stage) {
        case 3: b.out(0) = 1.0f; break;
        case 4: b.out(1) = 1.0f; break;
        case 5: b.out(1) = 2.0f; break;
        case 6: b.out(1) = 3.0f; break;
        case 7:
            if (b.in(4) > b.par<P::stageSevenInlet>()) b.out(2) = 1.0f;
            break;
        case 8:
            if (s.restarted != 0) break;
            s.restarted = 1;
            for (int i = 0; i < 8; ++i) b.out(i) = 0.0f;
            b.out(3) = 1.0f;
            b.out(4) = toOutput(std::max(p.required(1.0), double(b.par<P::minimumSupply>())));
            b.out(6) = b.in(4);
            s.stage = 2;
            break;
        case 9: return heaterStage(b, s);
        case kLastStage: return leave(b, s);
        default: break;
    }
}

void decctl_block::last(View& b) {
    State s(b);
    supply::reportBelowMinimum(b, s.tally());
    b.reportCount(s.coldFreeAir, code::countedFreeCoolingBelowMinimum);
    b.reportCount(s.searchLimits, code::countedNotConverged);
    supply::reportShortSteps(b, s.tally());
}

}  // namespace vireo::st
