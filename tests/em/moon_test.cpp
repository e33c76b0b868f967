// MOONAE2 against an independent ephemeris (the committed tables of PyEphem places that
// make_moon_reference.py writes), its day number against an independent calendar, its
// time zones and its conduct on the equator and below the horizon; and the degree
// trigonometry under it.
#include "../tools/calendar_reference.h"
#include "block_harness.h"
#include "exact_degrees.h"
#include "message_capture.h"
#include "moon.h"
#include "reference_sun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace calendar_reference;
using reference::angleBetween;
using reference::rad;
using vireo_test::BlockInstance;

namespace {

struct MoonPlace {
    int year, month, day, hour, minute;
    double latitude, longitudeEast, zoneEast;
    double azimuth, elevation, declination, hourAngle, phaseAngle;
};
#include "moon_reference.inc"

vireo_test::BlockFunction moonae2() { return vireo_test::library("VireoEM").block("em0040"); }

BlockInstance moon(float latitude, float longitudeEast, float zoneEast, int inputs = 5) {
    return BlockInstance(moonae2(), {.inputs = inputs, .parameters = {latitude, longitudeEast, zoneEast}});
}

// The refraction of the block's own formula (arc minutes, Saemundsson's form) on the
// geometric elevation, so that the comparison is of the position alone.
double refraction(double e) { return 1.02 / std::tan(rad(e + 10.3 / (e + 5.11))) / 60.0; }

}  // namespace

TEST(Moonae2, AgreesWithAnIndependentEphemerisOverFortyYearsAndEightSites) {
    // Tolerances: the method claims a few tenths of a degree; its elevation is taken with
    // the geocentric latitude (up to 0.19 degree off at mid latitudes) and its phase angle
    // with the sun's mean longitude (up to the equation of the centre, 1.9 degrees).
    double azimuthArc = 0, elevation = 0, declination = 0, hourAngle = 0, phase = 0;
    int compared = 0;
    for (const MoonPlace& p : kMoonPlaces) {
        BlockInstance b = moon(static_cast<float>(p.latitude), static_cast<float>(p.longitudeEast),
                               static_cast<float>(p.zoneEast));
        int status = -1;
        vireo_test::messagesOf([&] { status = b.init(); });
        ASSERT_EQ(status, 0);
        const auto out = b.step({float(p.year), float(p.month), float(p.day), float(p.hour), float(p.minute)});
        for (float v : out) ASSERT_TRUE(std::isfinite(v));
        declination = std::max(declination, std::fabs(out[2] - p.declination));
        hourAngle = std::max(hourAngle, std::fabs(angleBetween(out[3], p.hourAngle)) * std::cos(rad(p.declination)));
        phase = std::max(phase, std::fabs(out[4] - p.phaseAngle));
        if (p.elevation < 5.0) continue;
        ++compared;
        azimuthArc = std::max(azimuthArc, std::fabs(angleBetween(out[0], p.azimuth)) * std::cos(rad(p.elevation)));
        elevation = std::max(elevation, std::fabs(out[1] - (p.elevation + refraction(p.elevation))));
    }
    EXPECT_GT(compared, 400);
    EXPECT_LE(azimuthArc, 0.3);
    EXPECT_LE(elevation, 0.3);
    EXPECT_LE(declination, 0.1);
    EXPECT_LE(hourAngle, 0.3);
    EXPECT_LE(phase, 2.0);
}

TEST(Moonae2, AgreesWithAnIndependentEphemerisFrom1800To2300) {
    // The same from 1800 to 2300 at three sites, with the clock times of the faults seen at
    // Berlin (15 June 2100 and 2200, 22:00 on UTC+1) first and the instants where a random
    // sweep found the method farthest off last. From 1900 to 2099 the tolerances of the
    // forty years hold; beyond, the page's wider ones (the worst of the sweep: 0.29 degree
    // in azimuth, 0.32 in elevation, 0.124 in declination).
    struct Tolerance {
        double azimuthArc, elevation, declination, hourAngle, phase;
    };
    constexpr Tolerance kWithin{0.3, 0.3, 0.1, 0.3, 2.0}, kBeyond{0.35, 0.35, 0.13, 0.3, 2.2};
    Tolerance worst[2] = {};
    int compared = 0;
    for (const MoonPlace& p : kMoonCenturies) {
        BlockInstance b = moon(float(p.latitude), float(p.longitudeEast), float(p.zoneEast));
        vireo_test::messagesOf([&] { ASSERT_EQ(b.init(), 0); });
        const auto out = b.step({float(p.year), float(p.month), float(p.day), float(p.hour), float(p.minute)});
        SCOPED_TRACE(testing::Message() << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute
                                        << " at " << p.latitude);
        Tolerance& w = worst[p.year >= 1900 && p.year <= 2099 ? 0 : 1];
        w.declination = std::max(w.declination, std::fabs(out[2] - p.declination));
        w.hourAngle = std::max(w.hourAngle, std::fabs(angleBetween(out[3], p.hourAngle)) * std::cos(rad(p.declination)));
        w.phase = std::max(w.phase, std::fabs(out[4] - p.phaseAngle));
        if (p.elevation < 5.0) continue;
        ++compared;
        w.azimuthArc = std::max(w.azimuthArc, std::fabs(angleBetween(out[0], p.azimuth)) * std::cos(rad(p.elevation)));
        w.elevation = std::max(w.elevation, std::fabs(out[1] - (p.elevation + refraction(p.elevation))));
    }
    EXPECT_GT(compared, 100);
    for (int k = 0; k < 2; ++k) {
        const Tolerance& t = k == 0 ? kWithin : kBeyond;
        SCOPED_TRACE(k == 0 ? "1900 to 2099" : "1800 to 1899 and 2100 to 2300");
        EXPECT_LE(worst[k].azimuthArc, t.azimuthArc);
        EXPECT_LE(worst[k].elevation, t.elevation);
        EXPECT_LE(worst[k].declination, t.declination);
        EXPECT_LE(worst[k].hourAngle, t.hourAngle);
        EXPECT_LE(worst[k].phase, t.phase);
    }
    // The worst instants lie beyond the forty years' declination tolerance: the page's
    // wider one is needed, not a margin.
    EXPECT_GT(worst[1].declination, kWithin.declination);
}

TEST(Moonae2, BelowMinusOneDegreeRefractionHoldsItsValueThere) {
    // Where the ephemeris puts the moon well below the horizon, the block's elevation is
    // the geometric one raised by the refraction at -1 degree (0.65 degree), within the
    // method's error; never the formula's pole near -5.11 degrees.
    int below = 0;
    for (const MoonPlace& p : kMoonPlaces) {
        if (p.elevation > -2.0) continue;
        BlockInstance b = moon(float(p.latitude), float(p.longitudeEast), float(p.zoneEast));
        vireo_test::messagesOf([&] { b.init(); });
        const auto out = b.step({float(p.year), float(p.month), float(p.day), float(p.hour), float(p.minute)});
        EXPECT_NEAR(out[1], p.elevation + refraction(-1.0), 0.3) << p.year << "-" << p.month << "-" << p.day;
        ++below;
    }
    EXPECT_GT(below, 400);
}

TEST(Moonae2, MovesSmoothlyFromMinuteToMinuteAcrossTheCenturies) {
    // The moon's topocentric declination changes by at most about 0.6 degree an hour (its
    // orbit and the parallax turning with the earth), and that rate itself barely changes
    // within a minute: the second difference of minute-by-minute declinations is of the
    // order of 1e-5 degree. A day number carried in single precision holds the orbit still
    // for 11 minutes at a time two centuries from 2000 and then jumps (0.04 degree).
    struct Case {
        int year;
        float latitude, longitudeEast, zoneEast;
    };
    for (const Case c : {Case{1800, 52.52f, 13.4f, 1}, Case{1850, -33.87f, 151.21f, 10}, Case{2000, 0, 32.6f, 3},
                         Case{2250, 40.71f, -74.01f, -5}, Case{2299, 69.65f, 18.96f, 1}}) {
        SCOPED_TRACE(c.year);
        BlockInstance b = moon(c.latitude, c.longitudeEast, c.zoneEast);
        vireo_test::messagesOf([&] { ASSERT_EQ(b.init(), 0); });
        std::vector<double> declination;
        for (int minute = 0; minute <= 180; ++minute)
            declination.push_back(b.step({float(c.year), 6, 15, float(21 + minute / 60), float(minute % 60)})[2]);
        double worst = 0;
        for (std::size_t k = 1; k + 1 < declination.size(); ++k) {
            const double step = declination[k] - declination[k - 1];
            EXPECT_LE(std::fabs(step), 0.6 / 60) << k;
            worst = std::max(worst, std::fabs(declination[k + 1] - 2 * declination[k] + declination[k - 1]));
        }
        EXPECT_LE(worst, 2e-4);
    }
}

TEST(Moonae2, DayNumberCountsFromTheStartOf2000From1800To2300) {
    // Against Python's datetime (the committed table of tests/tools): every year's 1
    // January, end of February, 1 March and 31 December, and every 97th day. The method's
    // own count, without the Gregorian rule of the centuries, was a day off before March
    // 1900 and from March 2100, two from March 2200.
    const auto dayNumber = [](long long julianDay) { return julianDay - 2451544; };  // 1 January 2000 is 1
    EXPECT_EQ(vireo::em::moonDayNumber(2000, 1, 1), 1);
    for (const CalendarYear& c : kCalendarYears) {
        ASSERT_EQ(vireo::em::moonDayNumber(c.year, 1, 1), dayNumber(c.january1)) << c.year;
        ASSERT_EQ(vireo::em::moonDayNumber(c.year, 2, c.march1 - c.january1 - 31), dayNumber(c.march1 - 1)) << c.year;
        ASSERT_EQ(vireo::em::moonDayNumber(c.year, 3, 1), dayNumber(c.march1)) << c.year;
        ASSERT_EQ(vireo::em::moonDayNumber(c.year, 12, 31), dayNumber(c.december31)) << c.year;
    }
    for (const CalendarDate& c : kCalendarDates)
        ASSERT_EQ(vireo::em::moonDayNumber(c.year, c.month, c.day), dayNumber(c.julianDay))
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Moonae2, ClockTimeAndZoneMeetInUniversalTime) {
    auto at = [](float zone, float hour, std::vector<float> extra = {}) {
        BlockInstance b = moon(48.2f, 16.4f, zone, 4 + static_cast<int>(extra.size()));
        vireo_test::messagesOf([&] { b.init(); });
        std::vector<float> in{2024, 3, 10, hour};
        in.insert(in.end(), extra.begin(), extra.end());
        return b.step(in);
    };
    EXPECT_EQ(at(1, 1), at(0, 0));
    // A western zone is not carried a day back: 7 h at 5 hours west is noon at Greenwich.
    EXPECT_EQ(at(-5, 7), at(0, 12));
    EXPECT_EQ(at(-9.5f, 2.5f), at(0, 12));
    // Minute and second not connected count as 0.
    EXPECT_EQ(at(0, 12), at(0, 12, {0, 0}));
    EXPECT_EQ(at(0, 11, {59, 60}), at(0, 12));
}

TEST(Moonae2, ContinuousAcrossTheEquator) {
    for (float hour = 0; hour < 48; hour += 1.5f) {
        std::vector<float> outs[3];
        int k = 0;
        for (float latitude : {-1e-3f, 0.0f, 1e-3f}) {
            BlockInstance b = moon(latitude, -78.5f, -5, 4);
            vireo_test::messagesOf([&] { b.init(); });
            outs[k++] = b.step({2021, 6, 1, hour});
        }
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(std::isfinite(outs[1][i]));
            EXPECT_NEAR(angleBetween(outs[0][i], outs[1][i]), 0.0, 0.01) << hour << " output " << i;
            EXPECT_NEAR(angleBetween(outs[2][i], outs[1][i]), 0.0, 0.01) << hour << " output " << i;
        }
    }
}

TEST(Moonae2, SiteChecksAndInputsThatAreNoNumber) {
    BlockInstance far = moon(95, 400, 1);
    EXPECT_EQ(vireo_test::messagesOf([&] { far.init(); }).codes, (std::vector<int>{305033, 305082}));
    // The zone is checked as hours west within a day: -5 east is 5 west, and passes.
    BlockInstance west = moon(40.7f, -74.0f, -5);
    EXPECT_EQ(vireo_test::messagesOf([&] { west.init(); }).codes, std::vector<int>{});
    BlockInstance zoneless = moon(40.7f, -74.0f, NAN);
    EXPECT_EQ(vireo_test::messagesOf([&] { zoneless.init(); }).codes, std::vector<int>{305034});

    EXPECT_EQ(west.step({2024, 1, 1, NAN, 0}), std::vector<float>(5, 0.0f));
    EXPECT_EQ(west.step({2024, INFINITY, 1, 3, 0}), std::vector<float>(5, 0.0f));
    for (float year : {-1.0e9f, 3.0e9f, 1.0e30f})
        for (float v : west.step({year, 14, -40, 1.0e7f, -3})) EXPECT_TRUE(std::isfinite(v)) << year;
}

TEST(ExactDegrees, ReductionIsExactAndQuadrantsGiveExactValues) {
    using namespace vireo::em::degrees;
    EXPECT_EQ(sine(180.0), 0.0);
    EXPECT_EQ(sine(-360.0), 0.0);
    EXPECT_EQ(cosine(90.0), 0.0);
    EXPECT_EQ(cosine(270.0), 0.0);
    EXPECT_EQ(sine(90.0), 1.0);
    EXPECT_EQ(cosine(180.0), -1.0);
    EXPECT_EQ(sine(30.0 + 360.0 * 1.0e9), sine(30.0));  // whole turns cost no digits
    EXPECT_EQ(sine(-30.0), -sine(30.0));
    EXPECT_EQ(reduced(-30.0), 330.0);
    EXPECT_EQ(reduced(720.0), 0.0);
    EXPECT_GE(reduced(-1e-300), 0.0);
    EXPECT_LT(reduced(-1e-300), 360.0);
    EXPECT_TRUE(std::isnan(sine(INFINITY)));
    // Against long double, one rounding of the conversion apart.
    for (double x = -7200.0; x <= 7200.0; x += 0.37) {
        const long double r = static_cast<long double>(x) * 3.14159265358979323846264338327950288L / 180.0L;
        EXPECT_NEAR(sine(x), static_cast<double>(std::sin(r)), 4e-16) << x;
        EXPECT_NEAR(cosine(x), static_cast<double>(std::cos(r)), 4e-16) << x;
    }
    EXPECT_NEAR(tangent(45.0), 1.0, 2e-16);
    EXPECT_NEAR(arcTangent2(1.0, -1.0), 135.0, 1e-13);
    EXPECT_EQ(arcSine(1.0 + 1e-15), 90.0);  // clamped, never NaN
}
