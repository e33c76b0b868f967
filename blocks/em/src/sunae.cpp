// Sun position by one of three series. All work is in single precision, as the blocks
// and generators that call this expect to the last bit.
#include "solar.h"

#include "Numbers.h"
#include "angles.h"
#include "horizontal.h"
#include "routines.h"
#include "vireo_tools.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>

using namespace vireo::em;
using vireo::block::nearestInt;

namespace {

// Floored remainder into [0, period) as reduce takes it, by the period's inverse. The
// series divide by none of their constants: each division cost more than the last digit
// it kept, and the angles, growing with the days since the epoch, hold no more digits.
float turn(float x, float period) {
    float r = x - std::floor(x * (1.0f / period)) * period;
    if (r < 0.0f) r += period;
    if (r >= period) r -= period;
    return r;
}

// The right ascension (radians, 0 to 2 pi) of ecliptic longitude l with its sine and
// cosine on an ecliptic whose obliquity has the cosine ce: l plus the reduction to the
// equator, whose tangent (ce - 1) sl cl / (cl^2 + ce sl^2) stays below 0.045, so that
// four terms of the arc tangent's series give it to the last digit. l, large in the
// epoch-1980 series, is first brought into one turn in double precision.
float rightAscension(double l, double sl, double cl, double ce) {
    const double t = (ce - 1.0) * sl * cl / (cl * cl + ce * sl * sl);
    const double t2 = t * t;
    const double reduction = t * (1.0 - t2 * (1.0 / 3.0 - t2 * (1.0 / 5.0 - t2 * (1.0 / 7.0))));
    constexpr double kTurn = 6.283185307179586;
    const double turns = std::floor(l * (1.0 / kTurn));
    float alpha = static_cast<float>(l - turns * kTurn + reduction);
    if (alpha < 0.0f) alpha += kTwoPi;
    return alpha;
}

// The sine and cosine of an obliquity eps0 + d from those of eps0: the obliquity moves by
// less than a thousandth of a radian in centuries, so two terms of each series are exact
// in single precision.
SinCos obliquityTrig(double s0, double c0, float d) {
    const float s = static_cast<float>(s0), c = static_cast<float>(c0), half = 0.5f * d * d;
    return {s + c * d - s * half, c - s * d - c * half};
}

// The declination from its sine, below sin(23.5 degrees) in both series: nine terms of the
// arc sine's series reach the last digit there.
float declinationOf(float sinDelta) {
    if (!(std::fabs(sinDelta) <= 0.45f)) return std::asin(sinDelta);
    // Written out: as a loop over a table the compiler copied the table and looped.
    const float x2 = sinDelta * sinDelta;
    const float p = 1.0f + x2 * (0.16666667f + x2 * (0.075f + x2 * (0.044642857f + x2 * (0.030381944f + x2 * (
                        0.022372159f + x2 * (0.017352764f + x2 * (0.013964844f + x2 * 0.011551801f)))))));
    return sinDelta * p;
}

// The ecliptic longitude (radians, in double precision) with its sine and cosine.
struct Longitude {
    double angle, sin, cos;
};

// The longitude g + d0 + e from the mean anomaly g with its sine and cosine, a constant d0
// with its sine and cosine, and a small e (below 0.07 radian to the year 2090, 0.3 far
// beyond): by the sum rule with e's short series, so that the longitude costs no second
// sine and cosine of its own.
Longitude beyondAnomaly(float g, float sg, float cg, double d0, double sd0, double cd0, double e) {
    double se, ce;
    if (std::fabs(e) <= 0.3) {
        const double e2 = e * e;
        se = e * (1.0 + e2 * (-1.0 / 6 + e2 * (1.0 / 120 + e2 * (-1.0 / 5040 + e2 * (1.0 / 362880)))));
        ce = 1.0 + e2 * (-0.5 + e2 * (1.0 / 24 + e2 * (-1.0 / 720 + e2 * (1.0 / 40320 + e2 * (-1.0 / 3628800)))));
    } else {
        se = std::sin(e);
        ce = std::cos(e);
    }
    const double s = sd0 * ce + cd0 * se, c = cd0 * ce - sd0 * se;  // of d0 + e
    return {static_cast<double>(g) + d0 + e, sg * c + cg * s, cg * c - sg * s};
}

// The position on the equator of ecliptic longitude l on an ecliptic of obliquity eps, with
// the local sidereal angle: the hour angle, and cos(declination) times its sine and cosine
// by the sum rule from the right ascension's components cos(delta) cos(alpha) = cos(l) and
// cos(delta) sin(alpha) = cos(eps) sin(l), in double precision.
Equatorial equatorial(const Longitude& l, SinCos eps, float local) {
    const auto sinDelta = static_cast<float>(std::clamp(eps.sin * l.sin, -1.0, 1.0));
    // One call for both: the compiler made two of them here.
    float sinLocal, cosLocal;
    ::sincosf(local, &sinLocal, &cosLocal);
    const double sLocal = sinLocal, cLocal = cosLocal, y = eps.cos * l.sin;
    return {declinationOf(sinDelta), sinDelta, local - rightAscension(l.angle, l.sin, l.cos, eps.cos),
            sLocal * l.cos - cLocal * y, cLocal * l.cos + sLocal * y, cosineOf(sinDelta)};
}

// Walraven's ecliptic series, epoch 1980. n counts days from 1980 January 2.0 UT; the
// Julian-day difference already carries every leap day, so no leap-year correction is
// added on top of it.
Equatorial ecliptic1980(long long jd, int year, float ut, float longitude) {
    const float n = ut * (1.0f / 24.0f) + static_cast<float>(jd - 2444241LL);
    const float y = static_cast<float>(static_cast<long long>(year) - 1980LL);
    const float theta = n * (360.0f / 365.25f * kRad);
    const float g = theta - 0.031271f - 4.53963e-7f * n;
    const float sg = std::sin(g), cg = std::cos(g);
    // The longitude l = theta + 4.900968 + 3.6747e-7 n + the equation of the centre,
    // 4.932239 radians and a small angle beyond the mean anomaly g.
    const float centre = (0.033434f - 2.3e-9f * n) * sg + 0.000349f * (2.0f * sg * cg);
    const Longitude l = beyondAnomaly(g, sg, cg, 4.932239, -0.9759301685173281, 0.21808325515210844,
                                      8.21433e-7 * n + centre);
    // The obliquity 0.40914 - 6.2149e-9 n.
    const SinCos eps = obliquityTrig(0.39782044833367786, 0.9174632913024867, -6.2149e-9f * n);
    const float sidereal = turn(1.759335f + kTwoPi * (n * (1.0f / 365.25f) - y) + 3.694e-7f * n, kTwoPi);
    const float local = turn(sidereal + (15.0f * ut - longitude) * kRad, kTwoPi);
    return equatorial(l, eps, local);
}

// The astronomical almanac's low-precision formulas, epoch 2000.
Equatorial almanac2000(long long jd, float ut, float longitude) {
    const float n = ut * (1.0f / 24.0f) + static_cast<float>(jd - 2451546LL) + 0.5f;
    const float g = turn(357.528f + 0.9856003f * n, 360.0f) * kRad;
    const float sg = std::sin(g), cg = std::cos(g);
    // The longitude, the mean longitude 280.46 + 0.9856474 n degrees and the equation of
    // the centre: -77.068 degrees and a small angle beyond the mean anomaly g.
    const float centre = 1.915f * sg + 0.020f * (2.0f * sg * cg);
    const Longitude l = beyondAnomaly(g, sg, cg, -1.3450903479269907, -0.974636355783382, 0.223794490515939,
                                      (4.71e-5 * n + centre) * kRad);
    // The obliquity (23.439 - 4.0e-7 n) degrees.
    const SinCos eps = obliquityTrig(0.39777248898065537, 0.9174840854260822, -4.0e-7f * n * kRad);
    const float gmst = turn(6.697375f + 0.0657098242f * n + ut, 24.0f);
    const float lst = turn(gmst - longitude * (1.0f / 15.0f), 24.0f);
    return equatorial(l, eps, 15.0f * lst * kRad);
}

}  // namespace

namespace vireo::em {

// Fourier series of the day angle for the declination, and the equation of time. The
// harmonics by the double- and triple-angle rules from the day angle's sine and cosine.
SolarDay solarDay(float dayOfYear) {
    const float g = kTwoPi * (dayOfYear - 1.0f) / 365.0f;
    const float s1 = std::sin(g), c1 = std::cos(g);
    const float s2 = 2.0f * s1 * c1, c2 = c1 * c1 - s1 * s1;
    const float s3 = s2 * c1 + c2 * s1, c3 = c2 * c1 - s2 * s1;
    const float delta = 0.006918f - 0.399912f * c1 + 0.070257f * s1 - 0.006758f * c2 + 0.000907f * s2 -
                        0.002697f * c3 + 0.00148f * s3;
    const float sinDelta = std::sin(delta);
    return {delta, {sinDelta, cosineOf(sinDelta)}, equationOfTime(1, dayOfYear)};
}

int julianDay(const ClockTime& time) {
    const int y = nearestInt(time.year), m = nearestInt(time.month), d = nearestInt(time.day);
    int jd = 0;
    julian(&y, &m, &d, &jd);
    return jd;
}

Equatorial equatorialOnJulianDay(int series, int jd, const ClockTime& time, const Site& site) {
    // An eastern zone written as hours west (23 for one hour east) would put universal
    // time a day late: the clock time less the eastern offset is meant.
    const float ut = zoneWest(site) + time.hour + (time.minute + time.second * (1.0f / 60.0f)) * (1.0f / 60.0f) - time.dst;
    return series == 2 ? ecliptic1980(jd, nearestInt(time.year), ut, site.longitude)
                       : almanac2000(jd, ut, site.longitude);
}

SunPosition sunPosition(int series, bool refraction, const ClockTime& time, const Site& site) {
    const SinCos latitude = sinCosOf(site.latitude);
    if (series == 2 || series == 3)
        return sunFixOnJulianDay(series, julianDay(time), latitude, refraction, time, site).position;
    const int y = nearestInt(time.year), m = nearestInt(time.month), d = nearestInt(time.day);
    return sunFixOnDay(solarDay(static_cast<float>(idoy(&y, &m, &d))), latitude, refraction, time, site).position;
}

}  // namespace vireo::em

extern "C" void sunae(int* mode, const float* year, const float* month, const float* day,
                      const float* hour, const float* minute, const float* second, const float* dst,
                      const float* latitude, const float* longitude, const float* timeZone,
                      float* azimuth, float* elevation, float* declination, float* hourAngle) {
    // A negative mode switches refraction off and is handed back as its absolute value.
    const bool refraction = *mode >= 0;
    if (!refraction) *mode = *mode == INT_MIN ? INT_MAX : -*mode;
    const SunPosition sun =
        sunPosition(*mode, refraction, {*year, *month, *day, *hour, *minute, *second, *dst},
                    {*latitude, *longitude, *timeZone});
    *azimuth = sun.azimuth;
    *elevation = sun.elevation;
    *declination = sun.declination;
    *hourAngle = sun.hourAngle;
}
