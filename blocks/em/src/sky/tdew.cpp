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
//#OUT[0] Dew point ($^\circ$C); below 0 over ice (the frost point) when the air is below
// 0 $^\circ$C
//#Parameters
//#None
//#Strings
//#None
//#Remarks
// The relative humidity is over liquid water at and above 0 $^\circ$C and over ice below,
// as every humid-air block reads it. The saturation pressure is
// $p_s = 10^{8.429266 - 1827.1785/T - 71208.27/T^2}$ hPa over water, T the air
// temperature in K, and below 0 $^\circ$C Hyland and Wexler's over ice (ASHRAE Handbook --
// Fundamentals, ch. 1, eq. 5); $e = 0.02953\,\varphi\,p_s$ is the vapour pressure in
// inches of mercury. The dew point in degrees Fahrenheit is
// $79.047 + 30.579 \ln e + 1.8893 (\ln e)^2$ for air at 0 $^\circ$C or above,
// $71.98 + 24.83 \ln e + 0.8927 (\ln e)^2$ below.
// The fit over water or ice follows the air temperature, not the dew point: for a frost
// point in air above 0 $^\circ$C the result can lie up to 1.6 K too low. From $-30$ to
// 50 $^\circ$C the result lies within 0.12 K of ASHRAE's dew point where dew point and air
// are at or above 0 $^\circ$C and within 0.1 K and 0.025 K for every kelvin of a frost
// point below $-5$ $^\circ$C where both are below (1.1 K at $-45$ $^\circ$C). Where the vapour
// pressure is so low that a fit would turn back and rise (at about -43 $^\circ$C over water,
// -74 $^\circ$C over ice) the dew point stays at the fit's lowest value; air below absolute
// zero is taken at it. An input that is not a number gives 0.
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
// Saturation pressure over ice, hPa (Hyland and Wexler, T in K); 0 at absolute zero.
double overIce(double t) {
    if (!(t > 0.0)) return 0.0;
    return 0.01 * std::exp(-5.6745359e3 / t + 6.3925247 +
                           t * (-9.677843e-3 + t * (6.2215701e-7 + t * (2.0747825e-9 + t * -9.484024e-13))) +
                           4.1635019 * std::log(t));
}

constexpr Fit kOverWater{79.047, 30.579, 1.8893};
constexpr Fit kOverIce{71.98, 24.83, 0.8927};

}  // namespace

void tdew_block::step(View& b) {
    const float ta = b.in(0), phi = b.in(1);
    b.out(0) = 0.0f;
    if (std::isnan(ta) || std::isnan(phi)) return;
    // Air below absolute zero is taken at it.
    const double t = std::max(ta + kZeroCelsius, 0.0);
    const double ps = t >= kZeroCelsius ? std::pow(10.0, 8.429266 - 1827.1785 / t - 71208.27 / (t * t)) : overIce(t);
    // ln 0 has no value: a humidity of 0 is taken as the least the fits know.
    const double e = 0.02953 * std::max(static_cast<double>(phi), kLeastHumidity) * ps;
    // A vapour pressure of 0 (air near absolute zero) leaves the fit at its lowest point.
    const double fahrenheit = (t >= kZeroCelsius ? kOverWater : kOverIce).at(e > 0.0 ? std::log(e) : -kInfinity);
    b.out(0) = static_cast<float>((fahrenheit - 32.0) * 0.5555556);
}

}  // namespace vireo::em
