//#Block COWV
//#Description
// Precipitable water of the atmosphere from the dew point near the ground, by one of five
// correlations $w = e^{a T_d + b}$.
//#Layout
//#Inputs 1
//#Outputs 1
//#Parameters 0--1
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Dew point $T_d$ ($^\circ$C); a value outside -100 to 70 is warned of
//#Outputs
//#OUT[0] Precipitable water w (cm)
//#Parameters
//#BP[0] Correlation, 0 to 4 (-), a b: 0 0.0691 -0.0592; 1 0.0693 -0.0756; 2 0.0614 0.1101;
// 3 0.0707 -0.0202; 4 0.0707 0.0416; optional, 0 when left out
//#Strings
//#None
//#Remarks
// A correlation other than 0 to 4 is an error at initialisation. A dew point that is not
// a number gives 0.
//#end
#include "blocks.h"

#include "atmosphere.h"

#include <cmath>

namespace vireo::em {
namespace {

// IP[10]: the correlation, 1 to 5 (the parameter counts from 0).
struct State {
    int& correlation;
    explicit State(cowv_block::View& b) : correlation(b.ip<10>()) {}
};


}  // namespace

void cowv_block::init(View& b) {
    State(b).correlation = b.whole<P::correlation>(1);
}

void cowv_block::step(View& b) {
    const float td = b.in(0);
    b.out(0) = std::isnan(td) ? 0.0f : precipitableWater(State(b).correlation, td);
}

}  // namespace vireo::em
