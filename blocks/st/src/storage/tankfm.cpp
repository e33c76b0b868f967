//#Block TANKFM
//#Description
// A fully mixed hot-water store with a charging loop (from a collector) and a
// discharging loop (to a load) and heat loss through its surface, integrated over the
// time between calls.
//#Layout
//#Inputs 6
//#Outputs 2
//#Parameters 6
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Inlet temperature of the charging loop, the return from the collector ($^\circ$C); a value below -273.15 is warned of
//#IN[1] Mass flow of the charging loop; a negative flow is none (kg/s); a value below 0 is warned of
//#IN[2] Inlet temperature of the discharging loop, the return from the load ($^\circ$C); a value below -273.15 is warned of
//#IN[3] Mass flow of the discharging loop; a negative flow is none (kg/s); a value below 0 is warned of
//#IN[4] Ambient temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[5] Time (s)
//#Outputs
//#OUT[0] Tank temperature ($^\circ$C)
//#OUT[1] Stored energy $c_p m T$, relative to 0 $^\circ$C (J)
//#Parameters
//#BP[0] Volume of the tank, above 0 (m$^3$); a value outside usually 0.01 to 1000000 is warned of
//#BP[1] Inner diameter, above 0 (m); a value outside usually 0.1 to 200 is warned of
//#BP[2] Specific heat capacity of the fluid, above 0 (J/(kg K)); a value outside usually 500 to 20000 is warned of
//#BP[3] Density of the fluid, above 0 (kg/m$^3$); a value outside usually 300 to 15000 is warned of
//#BP[4] Heat-loss coefficient of the surface, mantle and both ends, at least 0 (W/(m$^2$ K))
//#BP[5] Initial temperature ($^\circ$C)
//#Strings
//#None
//#Remarks
// The step is integrated explicitly from the temperature at its start, split into equal
// parts only where one part would take more from the tank than it holds. A call at the
// same time as the one before repeats the current step from its start with the inputs
// it is given; a call at an earlier time returns to the start of the current step and
// integrates nothing. The first call only takes its time and gives the initial state.
// Inputs that are not numbers: a flow is none, a time repeats the current step, a
// temperature keeps the tank at the start of the step.
// A volume and a diameter that make the tank more than 20 times as high as it is wide, or
// less than a twentieth, are warned of at initialisation and after a change (a volume in
// litres, a diameter in mm); the tank is built as given.
//#end
#include "blocks.h"

#include "Stepping.h"
#include "tank.h"
#include "values.h"

namespace vireo::st {
namespace {

// IP[10]: the step-length slot of stepOf. RP[0]: the time of the previous call;
// RP[1]: the tank temperature at the start of the current step. Between steps the
// temperature lives in the block's own output.
struct State {
    int& step;
    float& previousTime;
    float& start;
    explicit State(tankfm_block::View& b) : step(b.ip<10>()), previousTime(b.rp<0>()), start(b.rp<1>()) {}
};

using P = tankfm_block::P;

// One node, which both streams enter and both leave; its mantle and both ends lose heat.
std::optional<tank::Shape> shapeOf(const tankfm_block::View& b) {
    return tank::shapeOf({1, b.par<P::volume>(), b.par<P::diameter>(), b.par<P::cp>(), b.par<P::density>(),
                          b.par<P::lossCoefficient>(), 0.0f});
}

void writeOutputs(tankfm_block::View& b, double t, const tank::Shape& shape) {
    const float kept = b.out(0) = stored(t);
    b.out(1) = stored(tank::storedEnergy(std::span(&kept, 1), shape));
}

}  // namespace

bool tankfm_block::tiesHold(View& b) {
    // A volume in litres beside a diameter in m keeps each row's range: only the shape
    // they make together tells it. A warning: the tank is built as given.
    b.warnImplausible(block::usual::tankShape, P::volume,
                      block::usual::heightOverDiameter(b.par<P::volume>(), b.par<P::diameter>()));
    return true;
}

void tankfm_block::init(View& b) {
    State s(b);
    s.step = 0;
    if (refused(b)) return;
    const auto shape = shapeOf(b);
    if (!shape) return;
    s.start = b.par<P::initial>();
    writeOutputs(b, s.start, *shape);
}

void tankfm_block::step(View& b) {
    State s(b);
    const auto shape = shapeOf(b);
    if (!shape) return;  // no tank: never while every parameter keeps its rule
    const block::Step step = block::stepOf(b.in(5), s.previousTime, s.step);
    if (step.isNew) s.start = b.out(0);
    double t = s.start;
    if (const auto in = tank::streamsOf(b)) tank::advance(std::span(&t, 1), *shape, *in, step.length, 1.0);
    writeOutputs(b, t, *shape);
}

}  // namespace vireo::st
