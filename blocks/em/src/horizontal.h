// The sun's hour angle and horizontal coordinates: the common end of the three series of
// sunae.cpp, inline, so that a block stepping through the hours computes them in its own
// step, from the terms it keeps for the day, with nothing handed through memory. Every
// caller gets the same result to the bit, whatever the compiler inlines where.
#ifndef VIREO_EM_HORIZONTAL_H
#define VIREO_EM_HORIZONTAL_H

#include "Numbers.h"
#include "angles.h"
#include "solar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vireo::em {

// Floored remainder into [0, period). The hour angle must land there whatever the sign of
// the longitude or the range of the clock time: the quadrant tests below rely on it.
inline float reduce(float x, float period) {
    if (x >= 0.0f && x < period) [[likely]] return x;  // mostly so already: no floor to call
    // Within a turn below 0 (an hour angle before the right ascension is taken off) the
    // floor is -1: the same sum without the division.
    float r = x < 0.0f && x >= -period ? x + period : x - std::floor(x / period) * period;
    if (r < 0.0f) r += period;
    if (r >= period) r -= period;
    return r;
}

// What a series gives: the declination (radians) and its sine, and the hour angle
// (radians, before its reduction).
struct Equatorial {
    float declination;
    float sinDeclination;
    float hourAngle;
    // Series 2 and 3: cos(declination) times the hour angle's sine and cosine, by the sum
    // rule in double precision, and cos(declination).
    double cdSinHour, cdCosHour;
    float cosDeclination;
};

// The Fourier series' hour angle: local standard time, so the time zone enters only as a
// longitude.
inline float hourAngleOnDay(const SolarDay& day, const ClockTime& time, const Site& site) {
    const float localTime = time.hour + time.minute / 60.0f + time.second / 3600.0f - time.dst;
    const float minutes = 60.0f * localTime + day.equationOfTime + 4.0f * (15.0f * zoneWest(site) - site.longitude);
    return (minutes / 4.0f - 180.0f) * kRad;
}

// The azimuth, the elevation with refraction, and what the caller takes on, from the
// cosine of the zenith angle x, the sun's northward component (its sign), the hour angle
// omega with its sine and cosine, its side of midnight k3 (1 before, -1 after) and
// cos(declination) sin(omega).
[[gnu::always_inline]] inline SunFix horizontalFrom(float x, float north, float delta, SinCos declination,
                                                    float omega, SinCos hour, float cdSin, int k3, bool refraction,
                                                    bool azimuth, bool conditioned = false) {
    // The elevation's arc sine where conditioned (series 2 and 3): the library's arc
    // cosine in single precision took as long as the rest of the position.
    const float elevation = conditioned ? std::asin(x) : kPi / 2.0f - std::acos(x);
    // sin(acos x) without a second trigonometric call; 1 - x is exact near the zenith,
    // where 1 - x * x would lose the digits the azimuth's arc sine needs.
    const float sz = std::sqrt((1.0f - x) * (1.0f + x));
    float az = std::numeric_limits<float>::quiet_NaN();
    if (azimuth) {
        const float ratio = sz != 0.0f ? cdSin / sz : 0.0f;
        // Near due east and west the arc sine turns a rounding of its argument into
        // hundredths of a degree; there the northward component, small, gives the same
        // angle well conditioned (conditioned: series 2 and 3).
        const float a = conditioned && std::fabs(ratio) > 0.7f
                            ? std::copysign(kPi / 2.0f - std::asin(std::min(std::fabs(north) / sz, 1.0f)), ratio)
                            : block::asinClamped(ratio);
        // a is the azimuth from south, folded into [-90, 90] degrees; the sun's side of
        // the east-west line unfolds it. That side is the sign of the sun's northward
        // component, which is what the published rule derives from the hour angles +-w0
        // of the crossing (cos w0 = tan(delta) / tan(phi)); taken directly it stays right
        // where the sun never crosses the line (the tropics in summer, the equator) and
        // where delta and phi agree to single precision.
        const int side = north > 0.0f ? -1 : 1;  // -1: north of the east-west line
        az = a * static_cast<float>(side) + kPi + static_cast<float>(k3 * (1 - side)) * kPi / 2.0f;
    }

    float e = conditioned ? elevation * 57.29578f : elevation / kRad;
    float cosZenith = x;
    if (refraction) {
        const float r = e > -0.56f ? 3.51561f * (0.1594f + 0.0196f * e + 2.0e-5f * e * e) /
                                         (1.0f + 0.505f * e + 0.0845f * e * e)
                                   : 0.56f;
        e += r;
        // The zenith raised by r: cos(z - r) by the sum rule; r is below a hundredth of
        // a radian, so two terms of each series are exact in single precision.
        const float rr = r * kRad;
        cosZenith = x * (1.0f - rr * rr / 2.0f) + sz * rr * (1.0f - rr * rr / 6.0f);
    }
    if (conditioned) {
        // Degrees by the factor rather than four divisions (series 2 and 3).
        constexpr float kDegree = 57.29578f;
        return {{az * kDegree, e, delta * kDegree, omega * kDegree}, declination, hour, cosZenith};
    }
    return {{az / kRad, e, delta / kRad, omega / kRad}, declination, hour, cosZenith};
}

// Zenith, azimuth and refraction from the declination, its sine and cosine, the
// latitude's, and the hour angle before its reduction. Without `azimuth` the azimuth is
// NaN and costs nothing.
[[gnu::always_inline]] inline SunFix horizontal(float delta, SinCos declination, SinCos latitude, float hourAngle,
                                                bool refraction, bool azimuth = true) {
    const float omega = reduce(hourAngle, kTwoPi);
    const float sd = declination.sin, cd = declination.cos;
    const float sp = latitude.sin, cp = latitude.cos;
    const float so = std::sin(omega), co = std::cos(omega);
    const float x = std::clamp(sd * sp + cd * cp * co, -1.0f, 1.0f);
    return horizontalFrom(x, sd * cp - cd * sp * co, delta, declination, omega, {so, co}, cd * so,
                          omega <= kPi ? 1 : -1, refraction, azimuth);
}

// Series 2 and 3 on the Julian day number of the date (out of line: their terms change
// with every call).
Equatorial equatorialOnJulianDay(int series, int julianDay, const ClockTime& time, const Site& site);

[[gnu::always_inline]] inline SunFix sunFixOnDay(const SolarDay& day, SinCos latitude, bool refraction,
                                                 const ClockTime& time, const Site& site, bool azimuth = true) {
    return horizontal(day.declination, day.declinationTrig, latitude, hourAngleOnDay(day, time, site), refraction,
                      azimuth);
}

[[gnu::always_inline]] inline SunFix sunFixOnJulianDay(int series, int julianDay, SinCos latitude, bool refraction,
                                                       const ClockTime& time, const Site& site, bool azimuth = true) {
    // The series give the hour angle's sine and cosine by the sum rule beside the angle:
    // the zenith and the azimuth need not wait for the right ascension and then for the
    // sine and cosine of the hour angle it leaves, one call after the other.
    const Equatorial sun = equatorialOnJulianDay(series, julianDay, time, site);
    const double sd = sun.sinDeclination, sp = latitude.sin, cp = latitude.cos;
    const float cd = sun.cosDeclination;
    const float x = static_cast<float>(std::clamp(sd * sp + cp * sun.cdCosHour, -1.0, 1.0));
    const auto cdSin = static_cast<float>(sun.cdSinHour);
    return horizontalFrom(x, static_cast<float>(sd * cp - sp * sun.cdCosHour), sun.declination,
                          {sun.sinDeclination, cd}, reduce(sun.hourAngle, kTwoPi),
                          {cdSin * (1.0f / cd), static_cast<float>(sun.cdCosHour) * (1.0f / cd)}, cdSin,
                          cdSin >= 0.0f ? 1 : -1,
                          refraction, azimuth, true);
}

}  // namespace vireo::em

#endif
