//#Block AIRHEAT
//#Description
// Hot-water air-heater coil with a fan, sized from one nominal operating point: the
// air-side transfer coefficient follows from the nominal heat output and scales with the
// face velocity to the power 0.4; each step solves the coil's energy balance in closed
// form for the water and air outlet temperatures at the current fan speed.
//#Layout
//#Inputs 5
//#Outputs 4
//#Parameters 10
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Air inlet temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[1] Air inlet relative humidity (-), 1 at saturation; a value outside 0 to 1 is warned of
//#IN[2] Water inlet temperature ($^\circ$C); a value below -273.15 is warned of
//#IN[3] Fan speed (\%), 100 at full speed; 0 or below runs the step at 20
//#IN[4] Water mass flow (kg/s); below 0 taken as 0; a value below 0 is warned of
//#Outputs
//#OUT[0] Water outlet temperature, at least 1 K above the air inlet temperature; without flow,
// and for water not above that, the water inlet temperature ($^\circ$C)
//#OUT[1] Air outlet temperature ($^\circ$C)
//#OUT[2] Heat output of the coil, given by the water (kW)
//#OUT[3] Fan electric power, parameter 8 times the cube of the fan speed's share (unit of parameter 8)
//#Parameters
//#BP[0] Nominal heat output given to the air (kW)
//#BP[1] Nominal water inlet temperature ($^\circ$C); a value outside usually -50 to 250 is warned of
//#BP[2] Nominal water volume flow, above 0 (m$^3$/h); a value outside usually 0.001 to 1000 is warned of
//#BP[3] Water density, above 0 (kg/m$^3$); a value outside usually 300 to 15000 is warned of
//#BP[4] Water specific heat capacity, above 0 (kJ/(kg K)); a value outside usually 0.5 to 20 is warned of
//#BP[5] Nominal air inlet temperature ($^\circ$C); a value outside usually -100 to 70 is warned of
//#BP[6] Nominal air volume flow at full fan speed, above 0 (m$^3$/h); a value outside usually 10 to 1000000 is warned of
//#BP[7] Fan electric power at full speed (any unit)
//#BP[8] First dimension of the coil's free face, above 0 (m); a value outside usually 0.01 to 20 is warned of
//#BP[9] Second dimension of the coil's free face, above 0 (m); a value outside usually 0.01 to 20 is warned of
//#Strings
//#None
//#Remarks
// At the nominal point the air enters at 40 per cent relative humidity; the air-side
// effectiveness against the mean water temperature, (taout - tain)/(tmean - tain), taken
// below 0.999 and as 0.0001 where it is 0, gives the transfer coefficient per face area by
// the effectiveness relation 1 - exp(-NTU). A nominal point whose effectiveness lies
// outside 0 to 1 is refused, at initialisation and after a change, naming the side that
// makes it impossible: below 0 the water, at its nominal flow and inlet temperature,
// cannot give the nominal output; above 1 the air would leave hotter than the mean water
// temperature. Air properties at 101.3 kPa: the density of humid air from its vapour
// pressure, the relative humidity times the saturation
// pressure 611 exp(-1.91275e-4 + 0.07258 T - 2.939e-4 T$^2$ + 9.841e-7 T$^3$ - 1.92e-9
// T$^4$) Pa, below 0 $^\circ$C IAPWS's over ice met to it (the relative humidity there is
// over ice, as in every humid-air block), the specific heat 1006 + 0.05 T J/(kg K). Above
// 100 $^\circ$C the saturation pressure passes the air's 101.3 kPa, and no air holds vapour
// at more than its own pressure (at 150 $^\circ$C a relative humidity of 0.22 is steam):
// a vapour pressure above 101.3 kPa is taken as 101.3 kPa, steam without air, at the
// nominal point (40 per cent above some 128 $^\circ$C) and at the inputs, where the first
// such step is warned about and the end of the run reports how many there were. The
// water gives cp m (twin -
// twout), the air takes the effectiveness times its capacity flow times the difference
// between the mean water temperature and its inlet, but no more than twice the water's
// capacity flow times that difference, so that a small water flow leaves at the air's
// temperature instead of beyond it. The water leaves at least 1 K above the air inlet
// temperature; where that floor acts, it gives less than the balance would, and the air
// takes what it gives. The heat output is what the water gives and what the air takes,
// and no outlet leaves the temperatures of the two inlets. The block is no cooling coil:
// water not above the floor (1 K over the air inlet) exchanges nothing, its outlet is its
// inlet and the air leaves as it came; the first such step with flow is warned about and
// the end of the run reports how many there were. Without water flow nothing is
// exchanged either. A fan speed of 0 or below is an error in every such step, and the
// step runs at 20 per cent. The nominal point must give a finite coefficient: its mean
// water temperature must differ from its air inlet temperature. A step with an input that
// is not a finite number, or whose results are not, changes no output and is warned about.
//#end
#include "blocks.h"

#include "finite.h"
#include "water_air_fits.h"

#include <algorithm>
#include <cmath>

namespace vireo::st {
namespace {

using P = airheat_block::P;

constexpr double kStandInFan = 0.2;  // share of full speed a stopped fan is run at

// IP[10]: steps whose water was too cold to heat the air; IP[11]: steps whose air held
// more vapour than its pressure.
int& tooCold(airheat_block::View& b) { return b.ip<10>(); }
int& overPressure(airheat_block::View& b) { return b.ip<11>(); }

constexpr double kPressure = 101300.0;  // Pa

// The vapour pressure of air at t (degC) and relative humidity phi. Above 100 degC the
// saturation pressure passes the air's own: such air is steam with at most that pressure
// (at 150 degC a relative humidity of 0.22). Taken as it came, its density came out below
// 0 and the coil exchanged nothing.
double vapourPressure(double t, double phi) { return phi * fits::saturationPressure(t); }

// Humid air at 101 300 Pa, kg/m3.
double density(double t, double phi) {
    return fits::humidAirDensity(t, std::min(vapourPressure(t, phi), kPressure), kPressure);
}
using fits::airHeatCapacity;

// What the nominal point gives: the coefficient of the face velocity's 0.4th power in the
// transfer coefficient per face area, and the face area.
struct Coil {
    double c, area;
    // For the messages when it gives none: the air's inlet and outlet, the water's outlet
    // and mean temperature, and the effectiveness they ask for.
    double tain0, taout0, twout0, th0, asked;
    bool sized() const { return std::isfinite(c) && th0 != tain0; }
};

Coil size(const airheat_block::View& b) {
    const double qcool0 = b.par<P::nominalHeat>(), twin0 = b.par<P::nominalWaterInlet>(),
                 vdotw0 = b.par<P::nominalWaterFlow>(), rohw = b.par<P::waterDensity>(),
                 cpw = b.par<P::waterHeatCapacity>();
    const double tain0 = b.par<P::nominalAirInlet>(), vdota0 = b.par<P::nominalAirFlow>(),
                 area = double(b.par<P::faceHeight>()) * b.par<P::faceWidth>();
    const double mdotw0 = rohw * vdotw0 / 3600.0;
    const double rohl0 = density(tain0, 0.4), cpl0 = airHeatCapacity(tain0);
    const double taout0 = tain0 + qcool0 / (cpl0 * (vdota0 / 3600.0) * rohl0 / 1000.0);
    const double twout0 = twin0 - qcool0 / (cpw * mdotw0);
    const double th0 = 0.5 * (twout0 + twin0);
    const double asked = (taout0 - tain0) / (th0 - tain0);
    // Where the point asks for no more than 1 (the ties refuse the rest), 1 itself and 0
    // are taken just inside, where the logarithm below is finite and the coil exchanges.
    double phi0 = asked;
    if (phi0 >= 1.0) phi0 = 0.999;
    if (phi0 == 0.0) phi0 = 0.0001;
    const double vair0 = vdota0 / (3600.0 * area);
    const double ua0 = vair0 * -std::log(1.0 - phi0) * rohl0 * cpl0;
    // An air density of 0 or below (air below absolute zero) sizes nothing either.
    const double c = rohl0 > 0.0 ? ua0 / std::pow(vair0, 0.4) : NAN;
    return {c, area, tain0, taout0, twout0, th0, asked};
}

}  // namespace

bool airheat_block::tiesHold(View& b) {
    const Coil coil = size(b);
    if (!coil.sized()) {
        b.report(code::coilNotSized, {.reals = {float(coil.tain0), float(coil.th0)}});
        return false;
    }
    // The air takes the share `asked` of the way from its inlet to the water's mean
    // temperature. Below 0 the water's mean lies on the other side of the air's inlet from
    // where the nominal output sends the air: the water, at its nominal flow and inlet,
    // cannot give that output. Above 1 the air would leave beyond the water's mean: its
    // nominal flow is too small to take the output. Either gave a coil whose effectiveness
    // at the operating point was negative or beyond 1, sending the air below absolute zero.
    if (coil.asked >= 0.0 && coil.asked <= 1.0) return true;
    const float reals[] = {float(coil.asked), float(coil.twout0), float(coil.th0), float(coil.tain0),
                           float(coil.taout0)};
    if (coil.asked < 0.0)
        b.report(code::coilWaterSideImpossible, {.reals = {reals[0], reals[1], reals[2], reals[3], reals[4]}});
    else
        b.report(code::coilAirSideImpossible, {.reals = {reals[0], reals[4], reals[2], reals[3]}});
    return false;
}

void airheat_block::init(View& b) { tooCold(b) = overPressure(b) = 0; }

void airheat_block::step(View& b) {
    if (!inputsFinite(b)) return;
    const double tair = b.in(0), rfair = b.in(1), twin = b.in(2);
    double pnvent = b.in(3) / 100.0;
    // A fan turning backwards moves no air through the coil either.
    if (!(pnvent > 0.0)) {
        b.report(code::fanStopped);
        pnvent = kStandInFan;
    }
    const double mdotw = b.in(4) > 0.0f ? b.in(4) : 0.0;
    const double cpw = b.par<P::waterHeatCapacity>(), vdota0 = b.par<P::nominalAirFlow>();
    const Coil coil = size(b);

    const double rohl = density(tair, rfair), cpl = airHeatCapacity(tair);
    const double vair = pnvent * vdota0 / (3600.0 * coil.area);
    const double ua = coil.c * std::pow(vair, 0.4);
    // Between 0 and 1 for any air above absolute zero, the nominal point's being so.
    const double phi = std::clamp(1.0 - std::exp(-ua / (vair * rohl * cpl)), 0.0, 1.0);
    const double cair = cpl * (vdota0 / 3600.0) * pnvent * rohl / 1000.0;  // kW/K
    // Without flow no water passes the coil to give or take heat: the water's outlet is
    // its inlet and the air passes unchanged. Nor does water that is not above the floor
    // the coil keeps its water at, 1 K above the air inlet: the coil heats, it is no
    // cooling coil, and the floor lifted such water above its own inlet, the block
    // reporting heat its two sides did not balance.
    double twout = twin, taout = tair;
    const bool tooColdToHeat = mdotw > 0.0 && !(twin > tair + 1.0);
    if (mdotw > 0.0 && !tooColdToHeat) {
        // The air takes phi of its capacity flow times its difference to the water's mean
        // temperature. Water whose capacity flow is below half of that would have to
        // leave beyond the air's temperature to pay for it (2 t_air - t_water for a
        // trickle): the air takes at most twice the water's capacity flow, and such
        // water leaves at the air's temperature.
        const double cw = cpw * mdotw, taken = std::min(phi * cair, 2.0 * cw);
        if (taken > 0.0) {
            const double z1 = cw / taken;
            twout = (tair - twin * (0.5 - z1)) / (0.5 + z1);
            const double share = taken / cair;
            taout = tair * (1.0 - share) + share * 0.5 * (twout + twin);
            // The water leaves at least 1 K above the air inlet, as the coil is defined: it
            // then gives less than the balance would, and the air takes what it gives.
            if (tair + 1.0 > twout) {
                twout = tair + 1.0;
                taout = tair + cw * (twin - twout) / cair;
            }
        }
    }
    const double qh = (twin - twout) * mdotw * cpw;
    const double pel = b.par<P::fanPower>() * pnvent * pnvent * pnvent;

    if (!fitFloats({twout, taout, qh, pel})) {
        b.report(code::noFiniteResult, {.reals = {b.in(0), b.in(1)}});
        return;
    }
    if (tooColdToHeat) b.countWarning(tooCold(b), code::waterTooCold, {.reals = {b.in(2), b.in(0)}});
    if (const double vapour = vapourPressure(tair, rfair); vapour > kPressure)
        b.countWarning(overPressure(b), code::vapourAbovePressure,
                       {.reals = {b.in(0), b.in(1), float(vapour / 1000.0), float(kPressure / vapour * rfair)}});
    b.out(0) = static_cast<float>(twout);
    b.out(1) = static_cast<float>(taout);
    b.out(2) = static_cast<float>(qh);
    b.out(3) = static_cast<float>(pel);
}

void airheat_block::last(View& b) {
    b.reportCount(tooCold(b), code::countedWaterTooCold);
    b.reportCount(overPressure(b), code::countedVapourAbovePressure);
}

}  // namespace vireo::st
