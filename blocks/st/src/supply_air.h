// What the two desiccant-cooling loop controllers share: how much of the nominal air flow
// a cooling load needs.
#ifndef VIREO_ST_SUPPLY_AIR_H
#define VIREO_ST_SUPPLY_AIR_H

#include "blocks.h"
#include "finite.h"

#include <algorithm>

namespace vireo::st::supply {

// The least share of the nominal flow the plant is run at: the minimum air flow's share,
// or a trickle when none is given, so that the supply-temperature relation never divides
// by a zero flow.
inline double lowestShare(double minimumFlow, double nominalFlow) {
    return minimumFlow > 0.0 ? std::min(minimumFlow / nominalFlow, 1.0) : 0.001;
}

// The share of the nominal flow that carries `load` with supply air `dt` below the room,
// held within [lowest, 1]: a room no warmer than the supply air can only be given all the
// air there is.
inline double loadShare(double load, double nominalFlow, double dt, double cpair, double lowest) {
    if (!(dt > 0.0)) return 1.0;
    return std::clamp(load / (nominalFlow * dt * cpair), lowest, 1.0);
}

// The supply temperature that carries `load` at a share of the nominal flow.
inline double requiredSupply(double room, double load, double nominalFlow, double share, double cpair) {
    return room - load / (nominalFlow * share * cpair);
}

// A search's step limit as a count the pass sequence can afford: a model's 1e9 would keep
// the engine inside one time step for hours.
inline constexpr int kMostSearchSteps = 1000;
inline int searchLimit(int steps) { return std::clamp(steps, 0, kMostSearchSteps); }

// The cooling load that supply air at `supply` carries at a share of the nominal flow.
inline double carriedLoad(double room, double supply, double nominalFlow, double share, double cpair) {
    return cpair * nominalFlow * share * (room - supply);
}

// What a controller counts over the run of the steps its plant ends: those whose supply
// air lay below the minimum supply temperature (with the lowest), and those that did not
// carry their load (with the largest shortfall).
struct Tally {
    int& belowMinimum;
    float& lowestSupply;
    int& shortSteps;
    float& largestShortfall;
};

// A sequence of passes ends with the commands that made its last pass, so the plant's
// supply of that pass is what the step delivers: judged here, once a step, whatever the
// set value says. A step is short when its supply lies more than the search tolerance
// above the supply the load needs at the air flow commanded. Free cooling's supply below
// the minimum is the outdoor air's, reported on its own.
template <class View>
void judgeStepEnd(View& b, const Tally& t, double cpair, bool freeCooling, float tolerance) {
    const float room = b.in(1), load = b.in(2), supply = b.in(3), minimum = b.par(0), share = b.out(3);
    const double nominal = b.par(3);
    if (!(load > 0.0f)) return;
    if (!freeCooling && supply < minimum) {
        t.lowestSupply = t.belowMinimum > 0 ? std::min(t.lowestSupply, supply) : supply;
        b.countWarning(t.belowMinimum, code::supplyAtMinimum, {.reals = {supply, minimum}});
    }
    const double needed = requiredSupply(room, load, nominal, share, cpair);
    if (supply > needed + std::max(tolerance, 0.0f)) {
        const double carried = carriedLoad(room, supply, nominal, share, cpair);
        const float shortfall = toOutput(load - std::max(carried, 0.0));
        t.largestShortfall = t.shortSteps > 0 ? std::max(t.largestShortfall, shortfall) : shortfall;
        b.countWarning(t.shortSteps, code::loadNotCarried, {.reals = {supply, share, toOutput(carried), load}});
    }
}

// The counts at the end of the run.
template <class View>
void reportBelowMinimum(View& b, const Tally& t) {
    if (t.belowMinimum > 0)
        b.report(code::countedSupplyAtMinimum, {.value = t.belowMinimum, .reals = {t.lowestSupply, b.par(0)}});
}
template <class View>
void reportShortSteps(View& b, const Tally& t) {
    if (t.shortSteps > 0) b.report(code::countedLoadNotCarried, {.value = t.shortSteps, .reals = {t.largestShortfall}});
}

}  // namespace vireo::st::supply

#endif
