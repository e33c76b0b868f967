//#Block TDEW
//#Description
// Dew point from the air temperature and the relative humidity, by fits of the dew point
// in degrees Fahrenheit to the logarithm of the vapour pressure in inches of mercury, one
// over water and one over ice.
//#Layout
//#Inputs 2
//#Outputs 1
//#Parameters 0
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Air temperature $T_a$ ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[1] Relative humidity $\varphi$, over ice below 0 $^\circ$C, a fraction 0 to 1, taken as at least
// 0.001 (-); a value outside 0 to 1 is warned of
//#Outputs
//#OUT[0] Dew point ($^\circ$C); below 0 over ice (the frost point), whatever the air
// temperature
//#Parameters
//#None
//#Strings
//#None
//#Remarks
// The relative humidity is over liquid water at and above 0 $^\circ$C and over ice below,
// as every humid-air block reads it. The saturation pressure is
// $p_s = 10^{8.429266 - 1827.1785/T - 71208.27/T^2}$ hPa over water, T the air
// temperature in K, and below 0 $^\circ$C Hyland and Wexler's over ice (ASHRAE Handbook --
// Fundamentals, ch. 1, eq. 5), 0.11 per cent lower to meet the first at 0 $^\circ$C;
// $e = 0.02953\,\varphi\,p_s$ is the vapour pressure in inches of mercury. The dew point
// in degrees Fahrenheit is $79.047 + 30.579 \ln e + 1.8893 (\ln e)^2$ over water and
// $71.98 + 24.83 \ln e + 0.8927 (\ln e)^2$ over ice. The fit follows the vapour pressure,
// not the air temperature: over ice below $\ln e = -1.7761$ (5.733 hPa, where the two fits
// meet at $-0.72$ $^\circ$C), over water above. So the dew point has no jump where the air
// passes 0 $^\circ$C, and below 0 $^\circ$C it is the frost point in warm air too. For air
// from $-30$ to 50 $^\circ$C the result lies within 0.17 K of ASHRAE's dew point where that
// is $-5$ $^\circ$C or above, and within 0.1 K and 0.026 K for every kelvin of a frost
// point below $-5$ $^\circ$C down to $-45$ $^\circ$C (1.1 K there, 3.3 K at
// $-60$ $^\circ$C). Where the vapour pressure is so low that the fit over ice would turn
// back and rise (at about $-74$ $^\circ$C) the dew point stays at its lowest value; air
// below absolute zero is taken at it. An input that is not a number gives 0.
//#end
#include "blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vireo::em {
namespace {

constexpr double kZeroCelsius = 273.15;
constexpr double kLeastHumidity = 0.001;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// t_F = c0 + c1 L + c2 L^2 with L = ln e; its lowest point lies at L = -c1 / (2 c2).
struct Fit {
    double c0, c1, c2;
    double at(double l) const {
        const double lowest = -c1 / (2.0 * c2);
        l = std::max(l, lowest);
        return c0 + l * (c1 + c2 * l);
    }
};
// Saturation pressure over water, hPa (T in K).
double overWater(double t) { return std::pow(10.0, 8.429266 - 1827.1785 / t - 71208.27 / (t * t)); }
// Saturation pressure over ice, hPa (Hyland and Wexler, T in K); 0 at absolute zero.
double overIce(double t) {
    if (!(t > 0.0)) return 0.0;
    return 0.01 * std::exp(-5.6745359e3 / t + 6.3925247 +
                           t * (-9.677843e-3 + t * (6.2215701e-7 + t * (2.0747825e-9 + t * -9.484024e-13))) +
                           4.1635019 * std::log(t));
}

constexpr Fit kOverWater{79.047, 30.579, 1.8893};
constexpr Fit kOverIce{71.98, 24.83, 0.8927};
// ln e (e in inches of mercury) at which the two fits give the same dew point, -0.72 degC:
// handing over there leaves no jump, and a dew point below 0 degC is a frost point whatever
// the air's temperature.
constexpr double kFitsMeet = -1.776103;

}  // namespace

void tdew_block::step(View& b) {
    const float ta = b.in(0), phi = b.in(1);
    b.out(0) = 0.0f;
    if (std::isnan(ta) || std::isnan(phi)) return;
    // Air below absolute zero is taken at it.
    const double t = std::max(ta + kZeroCelsius, 0.0);
    // Over ice scaled by the 0.11 per cent that meets the form over water at 0 degC, so that
    // the dew point of a given humidity has no jump there.
    const double ps =
        t >= kZeroCelsius ? overWater(t) : overIce(t) * (overWater(kZeroCelsius) / overIce(kZeroCelsius));
    // ln 0 has no value: a humidity of 0 is taken as the least the fits know.
    const double e = 0.02953 * std::max(static_cast<double>(phi), kLeastHumidity) * ps;
    // A vapour pressure of 0 (air near absolute zero) leaves the fit at its lowest point.
    const double l = e > 0.0 ? std::log(e) : -kInfinity;
    const double fahrenheit = (l >= kFitsMeet ? kOverWater : kOverIce).at(l);
    b.out(0) = static_cast<float>((fahrenheit - 32.0) * 0.5555556);
}

}  // namespace vireo::em
