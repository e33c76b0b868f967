//#Block PCSSTU
//#Description
// Holds back the mass flow to the power block until the flow has delivered the energy
// its start-up needs; the need grows with the time the power block stood still.
//#Layout
//#Inputs 4
//#Outputs 2
//#Parameters 5
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Supply temperature ($^\circ$C); a value below -273.15 is warned of
//#IN[1] Mass flow (kg/s); a value below 0 is warned of
//#IN[2] Model time (s)
//#IN[3] Return temperature ($^\circ$C); a value below -273.15 is warned of
//#Outputs
//#OUT[0] Supply temperature, input 1 ($^\circ$C)
//#OUT[1] Mass flow released to the power block (kg/s)
//#Parameters
//#BP[0] Specific heat of the fluid (J/(kg K)); a value outside usually 500 to 20000 is warned of
//#BP[1] Start-up energy of a cold power block (J); a value outside usually 100000 to 10000000000000 but 0 is warned of
//#BP[2] Amplitude of its decay (J); a value outside usually 100000 to 10000000000000 but 0 is warned of
//#BP[3] Linear decay coefficient over the time off (1/s); a value outside usually 0.00000001 to 0.02 but 0 is warned of
//#BP[4] Quadratic decay coefficient over the time off (1/s2)
//#Strings
//#None
//#Remarks
// Without flow the energy needed is p2 - p3 exp(-p4 t - p5 t t), t the time since the
// last operation with flow plus the time step (both counted, as the model always has).
// With flow, the heat the flow brings, flow times p1 times the supply less the return
// temperature over the time step, pays off what is still needed; no flow passes until
// it is paid, and in the step that pays it the part of the flow not needed passes. A
// repeated call at the same model time repeats the step from its start with its own
// inputs: from the need and the time of the last flow at the step's start, over the
// step's length. On the first step nothing is needed yet.
//#end
#include "blocks.h"

#include <cmath>

namespace vireo::pp {

void pcsstu_block::step(View& b) {
    auto state = b.rp<0, 6>();
    float& lastCall = state[0];
    float& lastFlow = state[1];
    float& needed = state[2];
    float& neededAtStepStart = state[3];
    float& stepLength = state[4];
    float& lastFlowAtStepStart = state[5];
    const float supply = b.in(0), flow = b.in(1), time = b.in(2), back = b.in(3);

    // A loop's passes and an iteration call the block again at the same time: each call
    // must give what the step gives on its inputs, not what is left after the call before.
    float ts = time - lastCall;
    float e;
    if (ts == 0.0f) {
        ts = stepLength;
        e = neededAtStepStart;
        lastFlow = lastFlowAtStepStart;
    } else {
        stepLength = ts;
        e = needed;
        neededAtStepStart = needed;
        lastFlowAtStepStart = lastFlow;
    }
    const float off = ts + (time - lastFlow);
    float released;
    if (flow <= 0.0f) {
        e = b.par<P::coldEnergy>() -
            b.par<P::decayAmplitude>() * std::exp(-b.par<P::decayLinear>() * off - b.par<P::decayQuadratic>() * off * off);
        released = flow;
    } else {
        if (e <= 0.0f) {
            released = flow;
        } else {
            const float heat = ts * flow * b.par<P::cp>() * (supply - back);
            e -= heat;
            released = 0.0f;
            // Only a heat above 0 makes e negative, so the division has a divisor.
            if (e < 0.0f) released = std::fabs(e) / heat * flow;
        }
        lastFlow = time;
    }
    needed = e;
    lastCall = time;
    b.out(0) = supply;
    b.out(1) = released;
}

}  // namespace vireo::pp
