// The thermocline tank of TCSTOR: fully mixed nodes of equal mass, charged from the top
// by a hot stream and discharged from the bottom by a cold one, integrated explicitly,
// in single precision as the block has always computed it.
#ifndef VIREO_PP_THERMOCLINE_H
#define VIREO_PP_THERMOCLINE_H

#include <span>

namespace vireo::pp::thermocline {

inline constexpr int kMostNodes = 200;

// The streams of one call.
struct Streams {
    float chargeIn;       // entering at the top (degC)
    float chargeFlow;     // kg/s
    float dischargeIn;    // entering at the bottom (degC)
    float dischargeFlow;  // kg/s
    float ambient;        // degC
};

struct Tank {
    int nodes;         // 1 to 200, node 1 at the top
    float nodeMass;    // kg
    float wallFlow;    // a node's wall loss as a mass flow: wall area times U over cp (kg/s)
    float heatCapacity;  // J/(kg K)
    float reference;   // degC, the zero of the stored energy
};
// The node mass is the tank's mass over the node parameter as given (not its whole
// part, which is the count of nodes).
Tank tankOf(float volume, float nodeParameter, float diameter, float heatCapacity, float density, float wallLoss,
            float reference);

// The energy the nodes hold above the reference temperature (J).
float storedEnergy(std::span<const float> nodes, const Tank& tank);
// What the net stream took out of the tank over a step: its mean temperature where it
// left at the bottom (charging) and at the top (discharging); the end node's temperature
// at the step's start where it left at neither, or over no time.
struct Leaving {
    float bottom;
    float top;
};

// Integrates the nodes (top first, as many as the tank's) over `length` seconds. Only the
// net flow passes through the nodes. A step that would move more than one node's mass
// runs in sub-steps, at most so many that the call updates a million nodes; each sub-step
// is explicit from the temperatures at its start, so that the streams carry into the
// nodes what they carry out of them, and what leaves a sub-step leaves at its end node's
// temperature at the sub-step's start. Where it would overshoot (a step cut short, a loss
// too large), each node goes at most onto the mean of the temperatures it is pulled
// towards, which is an explicit sub-step of a fraction of its length: that share of the
// net stream passes the nodes, the rest leaves as it came.
Leaving advance(std::span<float> nodes, const Tank& tank, const Streams& in, float length);

// The outlets of the two streams: the part of one stream that meets the other passes from
// its inlet to the other's outlet (the hot stream charging at the top leaves as the
// discharging stream there, the cold one entering at the bottom as the charging one's
// outlet), and the rest of the larger stream leaves through the nodes at what `left`
// says. An outlet without flow reads the node at its end, `top` or `bottom`.
struct Outlets {
    float charging;     // at the bottom (degC)
    float discharging;  // at the top (degC)
};
Outlets outletsOf(const Streams& in, const Leaving& left, float top, float bottom);

}  // namespace vireo::pp::thermocline

#endif
