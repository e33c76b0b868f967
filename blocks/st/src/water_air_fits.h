// The short fits of water and humid air that the absorption chiller, the plate heat
// exchanger and the air heater are defined with (T in degC), in one copy. A relative
// humidity below 0 degC is one over ice, as everywhere in the system.
#ifndef VIREO_ST_WATER_AIR_FITS_H
#define VIREO_ST_WATER_AIR_FITS_H

#include <cmath>

namespace vireo::st::fits {

// Saturation pressure of water vapour over liquid water, Pa: the fit the blocks were made
// with, from 0 degC up.
inline double liquidSaturationPressure(double t) {
    return 611.0 * std::exp(-1.91275e-4 + t * (0.07258 + t * (-2.939e-4 + t * (9.841e-7 + t * -1.92e-9))));
}
// Over ice (IAPWS 2011 sublimation pressure, T in K), Pa.
inline double iceSaturationPressure(double kelvin) {
    constexpr double kTriple = 273.16, kTriplePa = 611.657;
    const double theta = kelvin / kTriple;
    return kTriplePa * std::exp((-21.2144006 * std::pow(theta, 0.00333333333) +
                                 27.3203819 * std::pow(theta, 1.20666667) + -6.1059813 * std::pow(theta, 1.70333333)) /
                                theta);
}
// Saturation pressure of water vapour in air, Pa: over liquid water from 0 degC up and
// over ice below, so that a relative humidity below 0 degC is one over ice, as the humid-air
// functions of the utility library read it. Below 0 the ice pressure is scaled by the 0.04
// per cent that keeps it continuous with the fit at 0 degC, where searches cross.
inline double saturationPressure(double t) {
    if (!(t < 0.0)) return liquidSaturationPressure(t);
    return iceSaturationPressure(273.15 + t) * (liquidSaturationPressure(0.0) / iceSaturationPressure(273.15));
}
// Dry air's specific heat, J/(kg K).
inline double airHeatCapacity(double t) { return 1006.0 + 0.05 * t; }
// Humid air of vapour pressure `vapour` at total pressure p (Pa), kg/m3.
inline double humidAirDensity(double t, double vapour, double p) {
    return (vapour / 462.0 + (p - vapour) / 287.0) / (273.15 + t);
}
// Saturated vapour and saturated liquid water, kJ/kg.
inline double vapourEnthalpy(double t) { return 2501.482 + t * (1.789736 + t * (8.957546e-4 + t * -1.300254e-5)); }
inline double liquidEnthalpy(double t) { return -0.0225 + t * (4.2063437 + t * (-6.014696e-4 + t * 4.381537e-6)); }

}  // namespace vireo::st::fits

#endif
