//#Block TCSTOR
//#Description
// Thermocline storage tank: fully mixed nodes of equal mass, charged from the top by a
// hot stream and discharged from the bottom by a cold one.
//#Layout
//#Inputs 6
//#Outputs 6
//#Parameters 8
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Charging inlet temperature, entering at the top ($^\circ$C); a value below -273.15 is warned of
//#IN[1] Charging mass flow (kg/s); a value below 0 is warned of
//#IN[2] Discharging inlet temperature, entering at the bottom ($^\circ$C); a value below -273.15 is warned of
//#IN[3] Discharging mass flow (kg/s); a value below 0 is warned of
//#IN[4] Ambient temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[5] Model time, whole numbers (s)
//#Outputs
//#OUT[0] Charging outlet temperature, at the bottom: the mean of what left over the
// step; without charging flow the bottom node ($^\circ$C)
//#OUT[1] Charging mass flow, input 2 (kg/s)
//#OUT[2] Discharging outlet temperature, at the top: the mean of what left over the
// step; without discharging flow the top node ($^\circ$C)
//#OUT[3] Discharging mass flow, input 4 (kg/s)
//#OUT[4] Stored energy above the reference temperature (J)
//#OUT[5] Energy at the start of the step and what the streams bring by outputs 1 and 3,
// less the stored energy: what the wall lost over the step (J)
//#Parameters
//#BP[0] Tank volume, above 0 (m$^3$); a value outside usually 0.01 to 1000000 is warned of
//#BP[1] Number of nodes, 1 to 201 with 201 excluded: its whole part 1 to 200 (-)
//#BP[2] Tank diameter, above 0 (m); a value outside usually 0.1 to 200 is warned of
//#BP[3] Specific heat, above 0 (J/(kg K)); a value outside usually 500 to 20000 is warned of
//#BP[4] Density, above 0 (kg/m$^3$); a value outside usually 300 to 15000 is warned of
//#BP[5] Heat-loss coefficient of the wall, at least 0 (W/(m$^2$ K))
//#BP[6] Iterations per sub-step, 0 to 1000: kept for the models that give it; every
// count computes each sub-step once (-)
//#BP[7] Reference and initial temperature ($^\circ$C)
//#Strings
//#None
//#Remarks
// Where both streams run, the part of each that meets the other passes straight through:
// the charging stream leaves at the top as discharged fluid, the discharging one at the
// bottom as the charging stream's outlet. Only the net flow (charging less discharging)
// moves fluid through the nodes. A step that would move more than one node's mass is
// divided into sub-steps, each explicit from the temperatures at its start: what leaves a
// node enters the next, and what leaves the tank leaves at its end node's temperature at
// the sub-step's start (a step too large for a million node updates takes its nodes as far
// as they go, and the rest of the net stream passes as it came), so that the stored energy
// changes by what the two streams bring by the outlets the block gives, less the wall's
// loss. The node mass is the tank's mass over parameter 2 as given, the number of nodes
// its whole part. The nodes lay out the tank's state: a change of parameter 2 during the
// run is warned about and not taken. Times are taken as whole numbers: a call at the whole time of the call
// before repeats the step from the state at its start and over its length, so the block
// may sit in a loop; the first step integrates nothing, and a time that runs backwards
// integrates nothing. A time that is not a finite number repeats the step and is not kept.
// A step whose nodes would come out as no numbers (inputs that are none, or that carry
// them past the float range) changes nothing, outputs and time included: the next call
// goes on from the state it found.
// A volume and a diameter that make the tank more than 20 times as high as it is wide, or
// less than a twentieth, are warned of at initialisation and after a change (a volume in
// litres, a diameter in mm); the tank is built as given.
//#end
#include "blocks.h"

#include "Numbers.h"
#include "thermocline.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace vireo::pp {
namespace {

using thermocline::kMostNodes;
// IP[10] before the first step: no time has been seen yet.
constexpr int kNoStepYet = INT_MIN;

using Nodes = std::array<float, kMostNodes>;

// A call at the time of the call before repeats the step: from the state at its start,
// over the same length, which has a slot of its own: the outlets are means of what left,
// so no output holds a node that could be given back.
struct State {
    std::span<float, kMostNodes> nodes;        // RP[0..199] after the last call, node 1 at the top
    std::span<float, kMostNodes> atStepStart;  // RP[200..399] at the start of the current time step
    float& stepLength;                         // RP[400] the length of the current time step
    float& nodeParameter;                      // RP[401] parameter 2 as initialisation took it
    int& lastTime;                             // IP[10] time of the last call, whole
    explicit State(tcstor_block::View& b)
        : nodes(b.rp<0, kMostNodes>()), atStepStart(b.rp<kMostNodes, kMostNodes>()),
          stepLength(b.rp<2 * kMostNodes>()), nodeParameter(b.rp<2 * kMostNodes + 1>()), lastTime(b.ip<10>()) {}
};

}  // namespace

// The nodes lay out the state: another count would take nodes that never held the tank's
// fluid as part of it (20 to 200 nodes made nearly nine tenths of the energy vanish). A
// change of it during the run is not taken.
bool tcstor_block::tiesHold(View& b) {
    if (!tankFits(b, P::volume, b.par<P::volume>(), b.par<P::density>(), b.par<P::cp>())) return false;
    warnTankShape(b, P::volume, b.par<P::volume>(), b.par<P::diameter>());
    b.keepsFromInit<P::nodes>(State(b).nodeParameter, b.par<P::nodes>());
    return true;
}

void tcstor_block::init(View& b) {
    if (refused(b)) return;  // a refused block starts nothing
    State s(b);
    std::fill(s.nodes.begin(), s.nodes.end(), b.par<P::reference>());
    std::fill(s.atStepStart.begin(), s.atStepStart.end(), b.par<P::reference>());
    s.stepLength = 0.0f;
    s.nodeParameter = b.par<P::nodes>();
    s.lastTime = kNoStepYet;
}

void tcstor_block::step(View& b) {
    State s(b);
    const thermocline::Streams in{b.in(0), b.in(1), b.in(2), b.in(3), b.in(4)};
    const float time = b.in(5);
    const thermocline::Tank tank =
        thermocline::tankOf(b.par<P::volume>(), s.nodeParameter, b.par<P::diameter>(), b.par<P::cp>(),
                            b.par<P::density>(), b.par<P::wallLoss>(), b.par<P::reference>());
    const block::WholeTimeStep step = block::wholeTimeStepOf(time, s.lastTime, s.lastTime != kNoStepYet, s.stepLength);

    Nodes t{};
    if (step.isNew) {
        std::copy(s.nodes.begin(), s.nodes.end(), t.begin());
    } else {
        std::copy(s.atStepStart.begin(), s.atStepStart.end(), t.begin());
    }
    const Nodes start = t;  // the new step's start, kept once the step has computed
    const std::span<float> nodes(t.data(), static_cast<std::size_t>(tank.nodes));
    const float before = thermocline::storedEnergy(nodes, tank);
    const thermocline::Leaving left = thermocline::advance(nodes, tank, in, step.length);
    const float stored = thermocline::storedEnergy(nodes, tank);
    const thermocline::Outlets out = thermocline::outletsOf(in, left, nodes.front(), nodes.back());
    // What the two streams brought by the outlets the block gives: the stored energy's
    // change and what the wall lost.
    const double brought = static_cast<double>(step.length) * tank.heatCapacity *
                           (static_cast<double>(in.chargeFlow) * (in.chargeIn - out.charging) +
                            static_cast<double>(in.dischargeFlow) * (in.dischargeIn - out.discharging));
    const float difference = static_cast<float>(before + brought - stored);
    // A step whose nodes come out as no numbers (inputs that are none, or that carry them
    // past what a float holds) changes nothing, its outputs and time included: kept, a
    // NaN would stay in the nodes for the rest of the run; the next call goes on from the
    // last one that computed.
    if (!std::isfinite(stored) || !std::isfinite(before) || !std::isfinite(difference)) return;

    if (step.isNew) std::copy(start.begin(), start.end(), s.atStepStart.begin());
    std::copy(t.begin(), t.end(), s.nodes.begin());
    s.stepLength = step.length;
    s.lastTime = step.lastTime;

    b.out(0) = out.charging;
    b.out(1) = in.chargeFlow;
    b.out(2) = out.discharging;
    b.out(3) = in.dischargeFlow;
    b.out(4) = stored;
    b.out(5) = difference;
}

}  // namespace vireo::pp
