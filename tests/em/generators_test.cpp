// The weather generators GENGD, GENG, GENGH, GENGT and TMEAN. Their statistics are held
// against the published forms written out here: the bounded distribution of the daily
// clearness index and its standard deviation (Aguiar and Collares-Pereira), the Markov
// matrices' class bounds (Aguiar, Collares-Pereira and Conde 1988), the hourly mean,
// spread and clear-sky limit (Graham and Hollands 1990), the temperature course and the
// dew point by Clausius and Clapeyron, and Erbs et al.'s daily course. The
// extraterrestrial irradiance comes from the library's sun routines, which have tests of
// their own.
#include "../tools/calendar_reference.h"
#include "block_harness.h"
#include "message_capture.h"
#include "reference_sun.h"
#include "routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

using namespace calendar_reference;

using vireo_test::BlockInstance;

namespace {

vireo_test::BlockFunction em(const char* routine) { return vireo_test::library("VireoEM").block(routine); }

// Sites in the first convention (longitude and zone positive west): Munich and a site in
// Tocantins, Brazil.
struct Site {
    float latitude, longitude, zone;
};
constexpr Site kMunich{48.1f, -11.6f, 23.0f};
constexpr Site kTocantins{-10.0f, 48.0f, 3.0f};

constexpr int kDays2023[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct HourSun {
    float g0, zenith, fromNoon;
};
// The sun of a clock hour, as the generators take it for the hour's value: at the middle
// of the hour; the extraterrestrial irradiance on the horizontal by the geometric sun
// (goh given the sun's incidence and the elevation without refraction), the zenith angle
// with refraction and the hours of the hour angle from solar noon.
HourSun hourSun(const Site& s, int year, int month, int day, float hour) {
    int series = 2, fit = 1;
    float y = float(year), m = float(month), d = float(day), zero = 0, half = 30, lat = s.latitude, lon = s.longitude,
          zone = s.zone, azimuth, elevation, declination, hourAngle, g0;
    sunae(&series, &y, &m, &d, &hour, &half, &zero, &zero, &lat, &lon, &zone, &azimuth, &elevation, &declination,
          &hourAngle);
    // goh takes the sun's incidence on the horizontal, which tells day from night.
    int equatorial = 1;
    float flat = 0, south = 180, incidence, lit;
    inang(&equatorial, &lat, &flat, &south, &declination, &hourAngle, &incidence, &lit);
    float geometric = 90.0f - incidence;
    goh(&fit, &year, &month, &day, &incidence, &geometric, &g0);
    return {g0, 90.0f - elevation, (hourAngle > 180.0f ? hourAngle - 360.0f : hourAngle) / 15.0f};
}

// Graham and Hollands' clear-sky limit of the hourly index, 0.88 cos(pi (n - 12.5) / 30)
// for hour n of the solar day (n - 12.5 the hours of the hour's middle from solar noon),
// never below 0.88 cos(pi z / 450) for the zenith angle z.
double clearSkyLimit(const HourSun& sun) {
    return 0.88 * std::max(std::cos(M_PI * sun.fromNoon / 30), std::cos(M_PI * sun.zenith / 450));
}

// The daily mean of the extraterrestrial irradiance over the clock hours of a day.
double dailyG0(const Site& s, int year, int month, int day) {
    double sum = 0;
    for (int h = 0; h < 24; ++h) sum += hourSun(s, year, month, day, float(h)).g0;
    return sum / 24;
}

// A day's extraterrestrial mean, and the clearest daily index its sun allows an hourly
// generator to make: every hour whose sun stands less than 89 degrees from the zenith at
// its clear-sky limit, weighed by its extraterrestrial irradiance; 1 where no hour is so
// bounded.
struct DaySun {
    double g0, clearest;
};
DaySun daySun(const Site& s, int year, int month, int day) {
    double sum = 0, bounded = 0, limits = 0;
    for (int h = 0; h < 24; ++h) {
        const HourSun sun = hourSun(s, year, month, day, float(h));
        sum += sun.g0;
        if (sun.g0 <= 0 || sun.zenith >= 89) continue;
        bounded += sun.g0;
        limits += sun.g0 * clearSkyLimit(sun);
    }
    return {sum / 24, bounded > 0 ? limits / bounded : 1.0};
}

// A year's monthly clearness indices, dull in winter and bright in summer of each
// hemisphere, and the monthly means of irradiance that give them.
float clearness(const Site& s, int month) {
    const float summer = s.latitude > 0 ? 0.5f : 0.6f, winter = s.latitude > 0 ? 0.38f : 0.45f;
    const float phase = std::cos(0.5236f * float(month - (s.latitude > 0 ? 7 : 1)));
    return winter + (summer - winter) * 0.5f * (1 + phase);
}
std::array<double, 12> monthlyG0(const Site& s, int year) {
    std::array<double, 12> g{};
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= kDays2023[m - 1]; ++d) g[m - 1] += dailyG0(s, year, m, d);
        g[m - 1] /= kDays2023[m - 1];
    }
    return g;
}

// The standard deviation of the daily clearness index for a monthly index (Aguiar and
// Collares-Pereira), its variance times a factor and at least 0.01.
double sigmaOf(double ktm, double factor) {
    const double variance = ktm > 0.2 ? 0.269 - 0.382 * ktm : 0.1926;
    return ktm * std::sqrt(std::max(variance * factor, 0.01));
}

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }
double deviation(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / double(v.size()));
}

// FNV-1a over the bits of floats: a year of outputs in one number.
std::uint64_t hashBits(std::uint64_t hash, float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 0x100000001b3u;
    return hash;
}
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325u;

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A year of a block's hourly outputs; inputs(m, d, h) gives the step's inputs.
template <class Inputs>
std::vector<std::vector<float>> hours(BlockInstance& b, Inputs inputs, int year = 2023) {
    std::vector<std::vector<float>> out;
    const bool leap = year % 4 == 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kDays2023[m - 1] + (leap && m == 2); ++d)
            for (int h = 0; h < 24; ++h) out.push_back(b.step(inputs(m, d, h)));
    return out;
}

// GENGT's monthly inputs for Munich: irradiance, mean, minimum and maximum temperature.
constexpr float kGlobal[12] = {35, 60, 110, 160, 200, 220, 225, 190, 135, 80, 40, 28};
constexpr float kMean[12] = {-1, 0.5f, 4.5f, 8.5f, 13, 16, 18, 17.5f, 14, 9, 4, 0.5f};
float annualSum() { return std::accumulate(std::begin(kMean), std::end(kMean), 0.0f); }
std::vector<float> gengtInputs(int m, int d, int h, int count, int year = 2023) {
    std::vector<float> in = {kGlobal[m - 1], kMean[m - 1], kMean[m - 1] - 4.5f, kMean[m - 1] + 4.5f, annualSum(),
                             19.0f, float(year), float(m), float(d), float(h), 0.75f, 0};
    in.resize(std::size_t(count));
    return in;
}
std::vector<float> gengtParameters(float seed, float yearFactor = 0) {
    return {kMunich.latitude, kMunich.longitude, kMunich.zone, 1, yearFactor, 0.3f, 0.1f, seed};
}

}  // namespace

// ---- daily clearness indices ------------------------------------------------------

TEST(DailyClearness, DistributionHasMeanOneAndTheWantedSpread) {
    // The bounded density a x^b (1 - x/xm) on 0..xm of the normalised index, integrated
    // here in double precision: trans inverts its distribution function, and its mean is
    // 1 and its coefficient of variation cv. Tolerance: trans stops within 0.001 of u.
    for (double cv : {0.1, 0.2, 0.3, 0.45}) {
        const double b = 0.5 * std::sqrt(9 + 8 / (cv * cv)) - 2.5, xm = (3 + b) / (1 + b);
        const double a = (1 + b) * (2 + b) / std::pow(xm, 1 + b);
        const int n = 20000;
        double m1 = 0, m2 = 0, cdf = 0;
        std::vector<double> cumulative(n + 1);
        for (int i = 0; i < n; ++i) {
            const double x = (i + 0.5) * xm / n, f = a * std::pow(x, b) * (1 - x / xm) * xm / n;
            cdf += f, m1 += x * f, m2 += x * x * f;
            cumulative[i + 1] = cdf;
        }
        EXPECT_NEAR(cdf, 1.0, 1e-6);
        EXPECT_NEAR(m1, 1.0, 1e-6);
        EXPECT_NEAR(std::sqrt(m2 - m1 * m1), cv, 1e-6);
        for (float u : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
            const float fa = float(a), fb = float(b), fxm = float(xm);
            float x = 0;
            trans(&u, &fa, &fb, &fxm, &x);
            const double at = cumulative[std::size_t(std::clamp(double(x) / xm * n, 0.0, double(n)))];
            EXPECT_NEAR(at, u, 0.0012) << "cv " << cv << " u " << u;
        }
    }
}

TEST(DailyClearness, EveryMonthOfAYearMeetsItsTargetsAtBothSites) {
    // GENGD over 2023: the daily index is the output over the day's extraterrestrial mean
    // (hours 1 to 24). Method 0: each month's index within 0.005 of its own and its
    // deviation within 0.01 of the published one; method 1: each day within its
    // matrix's published class bounds and each month's index within 0.005. A month's index
    // is its mean irradiance over its extraterrestrial mean: days of more extraterrestrial
    // irradiance weigh more.
    const float kLow[10] = {0.031f, 0.058f, 0.051f, 0.052f, 0.028f, 0.053f, 0.044f, 0.085f, 0.010f, 0.319f};
    const float kHigh[10] = {0.705f, 0.694f, 0.753f, 0.753f, 0.807f, 0.856f, 0.818f, 0.846f, 0.842f, 0.865f};
    for (const Site& site : {kMunich, kTocantins}) {
        const auto g0m = monthlyG0(site, 2023);
        for (float method : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << site.latitude << " method " << method);
            BlockInstance b(em("em0016"), {.inputs = 4, .parameters = {method, site.latitude, site.longitude,
                                                                       site.zone, 1, 0, 0.3f, 0.1f, 7}});
            std::vector<std::vector<double>> months;
            std::array<double, 12> index{};
            const auto codes = vireo_test::messagesOf([&] {
                ASSERT_EQ(b.init(), 0);
                for (int m = 1; m <= 12; ++m) {
                    months.emplace_back();
                    double g = 0, g0 = 0;
                    for (int d = 1; d <= kDays2023[m - 1]; ++d) {
                        g += b.step({float(clearness(site, m) * g0m[m - 1]), 2023, float(m), float(d)})[0];
                        g0 += dailyG0(site, 2023, m, d);
                        months.back().push_back(b.OUT[0] / dailyG0(site, 2023, m, d));
                    }
                    index[m - 1] = g / g0;
                }
            }).codes;
            EXPECT_EQ(codes, std::vector<int>{});
            for (int m = 1; m <= 12; ++m) {
                const double ktm = clearness(site, m);
                const auto& kt = months[m - 1];
                // The ratio of single-precision sums: 1e-4 beyond the method's own bound.
                EXPECT_NEAR(index[m - 1], ktm, 0.005 + 1e-4) << m;
                if (method == 0) {
                    EXPECT_NEAR(deviation(kt), sigmaOf(ktm, 1), 0.01 + 1e-4) << m;
                    continue;
                }
                const int k = ktm <= 0.3 ? 1 : std::min(10, int(std::ceil((ktm - 0.3) / 0.05)) + 1);
                for (double x : kt) {
                    EXPECT_GE(x, kLow[k - 1] - 1e-4) << m;
                    EXPECT_LE(x, kHigh[k - 1] + 1e-4) << m;
                }
            }
        }
    }
}

TEST(DailyClearness, MarkovChainFollowsThePublishedTransitions) {
    // Matrix 5 (monthly index 0.45 to 0.5) over many months: the class of a day is its
    // tenth of the matrix's range, and the transitions out of class 5 follow the
    // published row (0.024, 0.030, 0.098, ...). Months are kept only near their mean
    // (here the chain's own), which tilts the counts a little: 0.04 on each probability.
    const double published[10] = {0.024, 0.030, 0.098, 0.098, 0.165, 0.195, 0.195, 0.140, 0.043, 0.012};
    float table[97] = {};
    int seed[2] = {-99, 0}, state = -1, ip[1] = {0}, days = 30;
    std::vector<float> kt(30);
    const float ktm = 0.475f, lo = 0.028f, hi = 0.807f;
    std::array<double, 10> counts{};
    double from5 = 0;
    int previous = 0;
    for (int month = 0; month < 3000; ++month) {
        genktd2(&ktm, &days, table, seed, &state, kt.data(), ip);
        for (float x : kt) {
            const int c = std::clamp(int(10 * (x - lo) / (hi - lo)) + 1, 1, 10);
            if (previous == 5) ++counts[c - 1], ++from5;
            previous = c;
        }
    }
    ASSERT_GT(from5, 5000);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(counts[i] / from5, published[i], 0.04) << "class " << i + 1;
}

// ---- hourly clearness indices and irradiance -----------------------------------------

TEST(HourlyIrradiance, DaysKeepTheClearSkyLimitAndTheirDailyIndex) {
    // GENGD's days into GENGH, and GENG from the monthly means, for 2023 at both sites:
    // 0 without extraterrestrial irradiance; where the sun stands less than 89 degrees
    // from the zenith between 0.02 and the clear-sky limit times it: 0.88 cos(pi (n - 12.5)
    // / 30) of hour n - 1 of the solar day, or where the sun stands higher than that hour
    // says, 0.88 cos(pi z / 450) of its zenith angle z (the hour from noon at which the sun
    // stands as high at the equator at the equinox); GENGH's days within 3 % of their index, and
    // GENG's months within 4 % of their mean (the month's index is held to 0.005 and each
    // day's hours to 3 %).
    for (const Site& site : {kMunich, kTocantins}) {
        const auto g0m = monthlyG0(site, 2023);
        std::vector<float> p = {site.latitude, site.longitude, site.zone};
        BlockInstance daily(em("em0016"), {.inputs = 4, .parameters = {0, p[0], p[1], p[2], 1, 0, 0.3f, 0.1f, 3}});
        BlockInstance fromDays(em("em0017"), {.inputs = 5, .parameters = {p[0], p[1], p[2], 5}});
        BlockInstance fromMonths(em("em0015"), {.inputs = 5, .parameters = {p[0], p[1], p[2], 1, 0, 0.3f, 0.1f, 9}});
        const auto codes = vireo_test::messagesOf([&] {
            ASSERT_EQ(daily.init() + fromDays.init() + fromMonths.init(), 0);
            for (int m = 1; m <= 12; ++m) {
                double monthSum = 0;
                for (int d = 1; d <= kDays2023[m - 1]; ++d) {
                    const float g = daily.step({float(clearness(site, m) * g0m[m - 1]), 2023, float(m), float(d)})[0];
                    double dayG = 0, dayG0 = 0;
                    for (int h = 0; h < 24; ++h) {
                        const HourSun sun = hourSun(site, 2023, m, d, float(h));
                        const float gh = fromDays.step({g, 2023, float(m), float(d), float(h)})[0];
                        const float monthly = float(clearness(site, m) * g0m[m - 1]);
                        const float gm = fromMonths.step({monthly, 2023, float(m), float(d), float(h)})[0];
                        dayG += gh, dayG0 += sun.g0, monthSum += gm;
                        if (sun.g0 == 0) {
                            ASSERT_EQ(gh, 0.0f);
                            ASSERT_EQ(gm, 0.0f);
                        } else if (sun.zenith < 89) {
                            const float limit = float(clearSkyLimit(sun)) * sun.g0;
                            for (float x : {gh, gm}) {
                                ASSERT_GE(x, 0.02f * sun.g0 * (1 - 1e-5f)) << m << " " << d << " " << h;
                                ASSERT_LE(x, limit * (1 + 1e-5f)) << m << " " << d << " " << h;
                            }
                        }
                    }
                    const double kt = std::max(double(g) / (dayG0 / 24), 0.03);
                    EXPECT_NEAR(dayG / dayG0 / kt, 1.0, 0.03 + 1e-4) << m << " " << d;
                }
                const double monthly = monthSum / (24.0 * kDays2023[m - 1]);
                EXPECT_NEAR(monthly / (clearness(site, m) * g0m[m - 1]), 1.0, 0.04) << site.latitude << " " << m;
            }
        }).codes;
        EXPECT_EQ(codes, std::vector<int>{});
    }
}

TEST(HourlyIrradiance, HourlyIndicesScatterAroundThePublishedMean) {
    // Graham and Hollands' mean hourly index and its spread, written out here: over the
    // hours of many accepted days the standardised deviation (k - km) / s keeps a mean
    // near 0 and a spread near 1, and hours whose clear-sky limit lies below the mean
    // take the limit. Days are kept only near their daily index, and the limits cut the
    // tails: 0.3 on the mean and 0.7 to 1.2 on the spread.
    const Site site = kMunich;
    float table[97] = {};
    int seed[2] = {-5, 0}, ip[1] = {0};
    std::vector<double> z;
    for (int day = 1; day <= 28; ++day)
        for (float kt : {0.25f, 0.45f, 0.65f}) {
            float g0h[24], zenith[24], g0d = 0, kth[24], ktMean = 0;
            for (int h = 0; h < 24; ++h) {
                const HourSun s = hourSun(site, 2023, 4, day, float(h));
                g0h[h] = s.g0, zenith[h] = s.zenith, g0d += s.g0 / 24;
            }
            genkth(&kt, g0h, &g0d, zenith, table, seed, kth, &ktMean, ip);
            ASSERT_EQ(ip[0], 0);
            for (int n = 1; n <= 24; ++n) {
                if (zenith[n - 1] >= 89) {
                    EXPECT_EQ(kth[n - 1], kt);
                    continue;
                }
                const double k = kt, c = std::cos(zenith[n - 1] * M_PI / 180);
                const double km = 1.12 * k - 0.19 + 0.24 * std::exp(-8 * k) +
                                  (0.32 - 1.6 * (k - 0.5) * (k - 0.5)) *
                                      std::exp(-(0.19 + 2.27 * k * k - 2.51 * k * k * k) / c);
                const double s = 0.14 * std::exp(-20 * (k - 0.35) * (k - 0.35)) *
                                 std::exp((3 * (k - 0.45) * (k - 0.45) + 16 * std::pow(k, 5)) * (1 - c));
                const double limit = 0.88 * std::cos(M_PI * (n - 12.5) / 30);
                if (limit <= km) {
                    EXPECT_NEAR(kth[n - 1], limit, 1e-5);
                } else {
                    z.push_back((kth[n - 1] - km) / s);
                }
            }
        }
    ASSERT_GT(z.size(), 500u);
    EXPECT_NEAR(mean(z), 0.0, 0.3);
    EXPECT_GT(deviation(z), 0.7);
    EXPECT_LT(deviation(z), 1.2);
}

TEST(HourlyIrradiance, WithinTheHour) {
    // Five inputs never interpolate; with a minute, minute 30 is the hour's value and
    // other minutes move along a monotone run by at most half the smaller step, so the
    // value stays between its neighbours whatever the minute.
    const std::vector<float> p = {kMunich.latitude, kMunich.longitude, kMunich.zone, 1, 0, 0.3f, 0.1f, 4};
    BlockInstance five(em("em0015"), {.inputs = 5, .parameters = p, .number = 1});
    BlockInstance six(em("em0015"), {.inputs = 6, .parameters = p, .number = 2});
    ASSERT_EQ(five.init() + six.init(), 0);
    int shifted = 0;
    for (int h = 1; h < 23; ++h) {
        const float c = five.step({160, 2023, 4, 12, float(h)})[0];
        const float prev = five.step({160, 2023, 4, 12, float(h - 1)})[0];
        const float next = five.step({160, 2023, 4, 12, float(h + 1)})[0];
        EXPECT_EQ(six.step({160, 2023, 4, 12, float(h), 30})[0], c);
        for (float minute : {0.0f, 59.0f, -1000.0f, 1e9f}) {
            const float x = six.step({160, 2023, 4, 12, float(h), minute})[0];
            EXPECT_GE(x, std::min({prev, c, next})) << h << " " << minute;
            EXPECT_LE(x, std::max({prev, c, next})) << h << " " << minute;
            shifted += x != c;
        }
        const float early = six.step({160, 2023, 4, 12, float(h), 0})[0];
        if (prev < c && c < next) {
            EXPECT_NEAR(early, c - 0.5f * std::min(c - prev, next - c), 1e-3f);
        } else if (prev > c && c > next) {
            EXPECT_NEAR(early, c + 0.5f * std::min(prev - c, c - next), 1e-3f);
        }
    }
    EXPECT_GT(shifted, 10);
}

namespace {

// The extraterrestrial irradiance on the horizontal over each clock hour [h, h + 1) of
// a year at a site (longitude and zone east), by the independent sun of reference_sun.h:
// the mean of the geometric sun's 1367 W/m2 sin(elevation) / r^2 at the middles of
// twenty three-minute parts of the hour.
std::vector<double> clockHourG0(double latitude, double longitudeEast, double zoneEast, int year) {
    std::vector<double> g;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kDays2023[m - 1] + (leap && m == 2); ++d)
            for (int h = 0; h < 24; ++h) {
                double sum = 0;
                for (int k = 0; k < 20; ++k) {
                    const double jd = reference::julianDate(year, m, d, h + (k + 0.5) / 20.0 - zoneEast);
                    const reference::Sun sun = reference::sunAt(jd);
                    const reference::Position p = reference::positionAt(jd, latitude, longitudeEast);
                    sum += std::max(0.0, 1367.0 * std::sin(reference::rad(p.elevation))) / (sun.distance * sun.distance);
                }
                g.push_back(sum / 20);
            }
    return g;
}

// The mean extraterrestrial irradiance on the horizontal over each clock hour [h, h + 1) of
// a year by the library's sun, which the generators take (held against reference_sun.h
// within its ephemeris below): its declination and hour angle at the hour's middle, read
// in universal time so that no zone rule of the library enters, the hour angle swept over
// the hour's 15 degrees in 1000 steps and the sun's cos z summed where above the horizon,
// times 1367 W/m2 and the eccentricity of the clock's date (goh). Hours whose sun stays
// below the horizon throughout are 0 without being swept.
std::vector<double> libraryHourG0(double latitude, double longitudeEast, double zoneEast, int year) {
    const auto daysOf = [](int y, int m) {
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        return kDays2023[m - 1] + (leap && m == 2);
    };
    std::vector<double> g;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= daysOf(year, m); ++d)
            for (int h = 0; h < 24; ++h) {
                double ut = h + 0.5 - zoneEast;
                int uy = year, um = m, ud = d;
                if (ut < 0) {
                    ut += 24;
                    if (--ud == 0 && --um == 0) um = 12, --uy;
                    if (ud == 0) ud = daysOf(uy, um);
                } else if (ut >= 24) {
                    ut -= 24;
                    if (++ud > daysOf(uy, um)) ud = 1, ++um;
                    if (um == 13) um = 1, ++uy;
                }
                int series = -2, fit = 1, lm = m, ld = d, ly = year;
                float fy = float(uy), fm = float(um), fd = float(ud), fh = float(ut), zero = 0, lat = float(latitude),
                      lon = float(-longitudeEast), azimuth, elevation, declination, hourAngle, normal, angle = 0,
                      zenith = 90;
                sunae(&series, &fy, &fm, &fd, &fh, &zero, &zero, &zero, &lat, &lon, &zero, &azimuth, &elevation,
                      &declination, &hourAngle);
                goh(&fit, &ly, &lm, &ld, &angle, &zenith, &normal);
                const double phi = reference::rad(lat), delta = reference::rad(declination);
                const double a = std::sin(phi) * std::sin(delta), b = std::cos(phi) * std::cos(delta);
                const double from = reference::rad(hourAngle - 7.5), to = reference::rad(hourAngle + 7.5);
                // No sampling where the sun stays down: the highest it stands within the hour.
                const double turn = 2 * reference::kPi;
                const bool spansNoon = std::floor(to / turn) > std::floor(from / turn);
                if (a + b * (spansNoon ? 1.0 : std::max(std::cos(from), std::cos(to))) <= 0) {
                    g.push_back(0);
                    continue;
                }
                constexpr int kSteps = 1000;
                double sum = 0;
                for (int k = 0; k < kSteps; ++k)
                    sum += std::max(0.0, a + b * std::cos(from + (to - from) * (k + 0.5) / kSteps));
                g.push_back(normal * sum / kSteps);
            }
    return g;
}

// The irradiance-weighted clock hour of a year of hourly values, each hour at its middle.
double weightedHour(const std::vector<double>& g) {
    double sum = 0, weighted = 0;
    for (std::size_t k = 0; k < g.size(); ++k) sum += g[k], weighted += g[k] * (double(k % 24) + 0.5);
    return sum > 0 ? weighted / sum : 12.0;
}

}  // namespace

TEST(HourlyIrradiance, EveryHourBelongsToTheSunOfItsClockHour) {
    // A generated hour is the value of its clock hour [h, h + 1): never above the
    // extraterrestrial irradiance of that hour, and over a year centred where the
    // extraterrestrial irradiance of the same clock hours is, within 0.1 h. Madrid (40.45 N,
    // 3.72 W on UTC+1, its sun 1.25 h behind the clock) and 70.254 N, 3.275 W on UTC+1.5,
    // whose noon sun of 20 November grazes the horizon at 13:30, by GENGT2, then GENG, GENGH
    // and GENGT at 32 latitudes from pole to pole in both conventions, at sites on every
    // zone from 12 hours west to 14 east and up to 25 degrees of longitude off their zone's
    // meridian. The months are half as clear as their extraterrestrial irradiance; GENGH
    // takes days of that index. An hour's extraterrestrial irradiance is the library's sun
    // swept over the hour here, held to a relative 1e-4 and 1e-4 W/m2 for single precision;
    // it lies within 1 % + 0.5 W/m2 of the independent sun's, whose ephemeris moves a
    // grazing sun's hour by a quarter. The hour at 13:00 that day gave 0.83 W/m2 of 0.54.
    // Near the poles the sun's day has no centre to speak of (it circles at one height): the
    // weighted hour is held there only where the extraterrestrial day has a daily course
    // (its centre weighed by a course at least a tenth of its mean).
    struct Case {
        const char* routine;
        double latitude, longitudeEast, zoneEast;
        bool east;
    };
    std::vector<Case> cases = {{"em0122", 40.45, -3.72, 1, true}, {"em0122", 70.254, -3.275, 1.5, true}};
    const char* routines[3][2] = {{"em0015", "em0115"}, {"em0017", "em0117"}, {"em0022", "em0122"}};
    for (int k = 0; k < 32; ++k) {
        const double latitude = -89.0 + 178.0 * k / 31.0;
        const int zone = -12 + (k * 7) % 27;
        const double offset = ((k * 11) % 51 - 25);  // degrees off the zone's meridian
        const bool east = k % 2 == 0;
        cases.push_back({routines[k % 3][east], latitude, 15.0 * zone + offset, double(zone), east});
    }
    int above = 0, hours = 0;
    double worstOffset = 0;
    for (const Case& c : cases) {
        const std::string routine = c.routine;
        SCOPED_TRACE(testing::Message() << routine << " at " << c.latitude << ", " << c.longitudeEast << " east, zone "
                                        << c.zoneEast << " east");
        const auto g0 = clockHourG0(c.latitude, c.longitudeEast, c.zoneEast, 2023);
        const auto hourG0 = libraryHourG0(c.latitude, c.longitudeEast, c.zoneEast, 2023);
        // The site in the block's convention; the west zone of an eastern site beyond 12
        // hours east is written negative.
        const float lon = float(c.east ? c.longitudeEast : -c.longitudeEast);
        const float zone = float(c.east ? c.zoneEast : -c.zoneEast);
        const bool gengt = routine.ends_with("22"), gengh = routine.ends_with("17");
        std::vector<float> p = {float(c.latitude), lon, zone, 1, 0, 0.3f, 0.1f, 7};
        if (gengh) p = {float(c.latitude), lon, zone, 7};
        if (gengt) p.insert(p.end(), {5, 200});  // a wide temperature tolerance: quick months
        BlockInstance b(em(c.routine), {.inputs = gengt ? 10 : 5, .parameters = p, .number = 5});
        std::vector<double> out;
        vireo_test::messagesOf([&] {
            ASSERT_EQ(b.init(), 0);
            std::size_t hour = 0;
            for (int m = 1; m <= 12; ++m) {
                double monthG0 = 0;
                for (int k = 0; k < 24 * kDays2023[m - 1]; ++k) monthG0 += g0[hour + std::size_t(k)];
                const float mean = float(0.5 * monthG0 / (24.0 * kDays2023[m - 1]));
                for (int d = 1; d <= kDays2023[m - 1]; ++d) {
                    double dayG0 = 0;
                    for (int h = 0; h < 24; ++h) dayG0 += g0[hour + std::size_t(h)];
                    for (int h = 0; h < 24; ++h, ++hour) {
                        const float fm = float(m), fd = float(d), fh = float(h);
                        std::vector<float> in = {mean, 2023, fm, fd, fh};
                        if (gengh) in[0] = float(0.5 * dayG0 / 24);
                        if (gengt) in = {mean, 2, 0, 4, -120, 30, 2023, fm, fd, fh};
                        out.push_back(b.step(in)[0]);
                    }
                }
            }
        });
        ASSERT_EQ(out.size(), g0.size());
        const int aboveBefore = above;
        for (std::size_t k = 0; k < out.size(); ++k) {
            hours += hourG0[k] > 0;
            ASSERT_NEAR(hourG0[k], g0[k], 0.01 * g0[k] + 0.5) << "the library's sun in hour " << k;
            if (out[k] > hourG0[k] * (1 + 1e-4) + 1e-4) {
                if (++above <= 5)
                    ADD_FAILURE() << "hour " << k << " (day " << k / 24 + 1 << ", " << k % 24 << ":00) gives " << out[k]
                                  << " W/m2 against " << hourG0[k] << " extraterrestrial";
            }
        }
        // How much the extraterrestrial day has a course: the mean over the year of each
        // day's range against its mean.
        double course = 0, days = 0;
        for (std::size_t d = 0; d < g0.size() / 24; ++d) {
            const auto first = g0.begin() + std::ptrdiff_t(24 * d);
            const double high = *std::max_element(first, first + 24), low = *std::min_element(first, first + 24);
            const double mean = std::accumulate(first, first + 24, 0.0) / 24;
            if (mean > 0) course += (high - low) / mean, days += 1;
        }
        if (days > 0 && course / days >= 0.1) {
            const double offset = weightedHour(out) - weightedHour(g0);
            worstOffset = std::max(worstOffset, std::fabs(offset));
            EXPECT_NEAR(offset, 0.0, 0.1) << "weighted hours " << weightedHour(out) << " against " << weightedHour(g0);
        }
        if (&c == &cases[0])
            std::printf("%s at Madrid: %d hours above the extraterrestrial; weighted hour %.3f h against %.3f h\n",
                        c.routine, above - aboveBefore, weightedHour(out), weightedHour(g0));
    }
    std::printf("hours above the extraterrestrial: %d of %d with sun; worst offset of the weighted hour %.3f h\n",
                above, hours, worstOffset);
    EXPECT_EQ(above, 0);

    // GENGD2's days at the grazing site by either method and four seeds: none above the
    // mean of its hours' extraterrestrial irradiance, to the same tolerance. 20 November
    // gave up to 0.045 W/m2 of 0.023.
    const auto hourG0 = libraryHourG0(70.254, -3.275, 1.5, 2023);
    int daysAbove = 0;
    for (float method : {0.0f, 1.0f})
        for (float seed : {1.0f, 2.0f, 3.0f, 4.0f}) {
            BlockInstance b(em("em0116"),
                            {.inputs = 4, .parameters = {method, 70.254f, -3.275f, 1.5f, 1, 0, 0.3f, 0.1f, seed}, .number = 6});
            std::vector<float> out;
            int started = -1;
            vireo_test::messagesOf([&] {
                started = b.init();
                std::size_t hour = 0;
                for (int m = 1; m <= 12; ++m) {
                    const auto first = hourG0.begin() + std::ptrdiff_t(hour);
                    const double month = std::accumulate(first, first + 24 * kDays2023[m - 1], 0.0);
                    const float mean = float(0.5 * month / (24.0 * kDays2023[m - 1]));
                    for (int d = 1; d <= kDays2023[m - 1]; ++d, hour += 24)
                        out.push_back(b.step({mean, 2023, float(m), float(d)})[0]);
                }
            });
            ASSERT_EQ(started, 0);
            for (std::size_t day = 0; day < out.size(); ++day) {
                const auto first = hourG0.begin() + std::ptrdiff_t(24 * day);
                const double g0 = std::accumulate(first, first + 24, 0.0) / 24;
                if (out[day] > g0 * (1 + 1e-4) + 1e-4 && ++daysAbove <= 5)
                    ADD_FAILURE() << "GENGD2 method " << method << " seed " << seed << ", day " << day + 1 << " gives "
                                  << out[day] << " W/m2 against " << g0;
            }
        }
    EXPECT_EQ(daysAbove, 0);
}

// ---- temperature and humidity -----------------------------------------------------

TEST(Temperature, CourseAmplitudeAndHumidityAsPublished) {
    // The normalised daily course at 48 degrees north in June, written out here with the
    // model's pi of 3.1415: sunrise hour R = 5 (from the sunset hour angle), lag 2; the
    // night a parabola from hour sr = 4 before sunrise. Tolerance: single precision.
    const double pi = 3.1415, phi = 48 * pi / 180, delta = 0.403159;
    const int lag = 2, r = int(12 * (1 - std::acos(-std::tan(phi) * std::tan(delta)) / pi)) + 1;
    ASSERT_EQ(r, 5);
    double c[24];
    for (int h = 0; h < 24; ++h)
        c[h] = (-0.3883 - 0.106 * std::cos(delta - phi)) * std::cos(2 * pi * (h - lag) / 24) +
               (0.03725 * r - 0.1112) * std::cos(4 * pi * h / 24 + 0.84 * (std::exp(-(r - 4)) - 1)) +
               (0.07788 / (std::exp(2.31 * (r - 6.5)) + 1) - 0.03457) * std::cos(6 * pi * h / 24 - 1.205) -
               0.0161 * std::cos(8 * pi * h / 24 - 1.0558);
    const int hMax = int(std::max_element(c, c + 24) - c), hMin = int(std::min_element(c, c + 24) - c);
    const int sr = 4, ss = 20;
    c[sr] = c[hMax] - 1;
    const double curve = std::sqrt(c[ss] - c[sr]) / 2 / sr;
    for (int h = 0; h < sr; ++h) c[h] = c[sr] + std::pow(curve * (sr - h), 2);
    for (int h = ss + 1; h < 24; ++h) c[h] = c[sr] + std::pow(curve * (sr + 24 - h), 2);
    float course[24];
    int hourOfMax = -1, hourOfMin = -1;
    const float fdelta = float(delta), fphi = float(phi);
    nrmmonth(course, &hourOfMax, &hourOfMin, &fdelta, &fphi, &lag);
    EXPECT_EQ(hourOfMax, hMax);
    EXPECT_EQ(hourOfMin, hMin);
    for (int h = 0; h < 24; ++h) EXPECT_NEAR(course[h], c[h], 1e-5) << h;

    // Where the sun neither rises nor sets the course stays finite, with a night of at
    // least one hour.
    for (float latitude : {-89.9f, -75.0f, 66.5f, 70.0f, 89.9f})
        for (float declination : {-0.402112f, 0.0f, 0.403159f}) {
            const float l = latitude * 3.1415f / 180;
            nrmmonth(course, &hourOfMax, &hourOfMin, &declination, &l, &lag);
            for (float v : course) ASSERT_TRUE(std::isfinite(v)) << latitude << " " << declination;
        }

    // The amplitude by continentality and by the range of the extremes' means.
    const float cphi = 0.5f, ktm = 0.4f, cdp = 0.9f, k1 = 8, k2 = 30, range1 = 5, range2 = 12, low = 2;
    const double sky = 0.57 * 0.4 + 0.136 * 0.9;
    EXPECT_NEAR(ampl1(&cphi, &ktm, &cdp, &k1), (15.54 + 17.49 * std::sqrt(1 - 0.25)) * sky - 3.79, 1e-4);
    EXPECT_NEAR(ampl1(&cphi, &ktm, &cdp, &k2), (11.26 * 0.5 + 0.083 * 30 + 17.94) * sky - 3.79, 1e-4);
    EXPECT_NEAR(ampl2(&range1), 1.5 * 5 - 5.54, 1e-5);
    EXPECT_NEAR(ampl2(&range2), 0.93 * 12 - 2.26, 1e-5);
    EXPECT_EQ(ampl2(&low), 0.0f);

    // Humidity: the dew point of the early morning by Clausius and Clapeyron,
    // 1/Td = 1/T6 + (R_v/L) ln(e_s/e) with R_v/L = 461.5 / 2.5e6 per kelvin and the
    // logarithm carried as log10((23 + 790 f)/100); Magnus' saturation pressure, over ice
    // below 0 degC with Sonntag's coefficients; the month rescaled to its mean. Two days
    // of 24 temperatures, the second warmer.
    const auto magnus = [](double x) {
        return x < 0 ? std::exp(22.46 * x / (272.62 + x)) : std::exp(17.1 * x / (234.2 + x));
    };
    std::vector<float> t(48), rh(48);
    for (int h = 0; h < 48; ++h) t[h] = 8 + (h >= 24 ? 6 : 0) - 5 * std::cos(2 * 3.14159f * (h % 24 - 4) / 24);
    const float f = 0.7f;
    const int days = 2;
    genhum(&f, &days, t.data(), rh.data());
    const double g = std::log10((23 + 790 * f) / 100.0);
    std::vector<double> expected(48);
    for (int d = 0; d < 2; ++d) {
        const double t6 = t[24 * d + 5] + 273.15, td = 1 / (1 / t6 + 461.5 / 2.5e6 * g) - 273.15;
        EXPECT_LT(td, t6 - 273.15 - 1);  // the morning is not saturated before rescaling
        for (int h = 24 * d; h < 24 * d + 24; ++h)
            expected[h] = magnus(td) / magnus(t[h]);
        EXPECT_LT(expected[24 * d + 5], 0.95);
    }
    double factor = 999;
    for (int round = 0; round < 11 && std::fabs(factor) > 1.01; ++round) {
        factor = mean(expected) / f;
        for (double& x : expected) x = std::min(x / factor, 1.0);
    }
    // Tolerance: R_v/L rounded to 0.000185, single precision.
    for (int h = 0; h < 48; ++h) EXPECT_NEAR(rh[h], expected[h], 2e-3) << h;
}

TEST(Temperature, GengtYearMeetsItsMonthlyMeans) {
    // With no year-to-year factor every month's mean temperature lies within the
    // tolerance (0.1 K by default) of its input; the irradiance's months come near their
    // means; the relative humidity lies in (0, 1] with a monthly mean near the input's;
    // without the humidity input it is 0.
    BlockInstance b(em("em0022"), {.inputs = 11, .parameters = gengtParameters(21), .number = 3});
    BlockInstance dry(em("em0022"), {.inputs = 10, .parameters = gengtParameters(21), .number = 4});
    const auto codes = vireo_test::messagesOf([&] {
        ASSERT_EQ(b.init() + dry.init(), 0);
        std::size_t hour = 0;
        const auto year = hours(b, [](int m, int d, int h) { return gengtInputs(m, d, h, 11); });
        for (int m = 1; m <= 12; ++m) {
            double g = 0, t = 0, rh = 0, lowest = 99, highest = -99;
            const int n = 24 * kDays2023[m - 1];
            for (int k = 0; k < n; ++k, ++hour) {
                const auto& o = year[hour];
                ASSERT_GT(o[2], 0.0f);
                ASSERT_LE(o[2], 1.0f);
                g += o[0], t += o[1], rh += o[2];
                lowest = std::min(lowest, double(o[1])), highest = std::max(highest, double(o[1]));
            }
            EXPECT_NEAR(t / n, kMean[m - 1], 0.1 + 1e-4) << m;
            EXPECT_NEAR(g / n / kGlobal[m - 1], 1.0, 0.04) << m;
            EXPECT_NEAR(rh / n, 0.75, 0.02) << m;
            EXPECT_GT(highest - lowest, 4.0) << m;  // a daily course, not a flat line
        }
        for (int h = 0; h < 24; ++h) EXPECT_EQ(dry.step(gengtInputs(7, 3, h, 10))[2], 0.0f);
    }).codes;
    EXPECT_EQ(codes, std::vector<int>{});
}

TEST(Temperature, AMonthBrighterThanItsSkyKeepsAPlausibleCourse) {
    // At 70 N Munich's irradiance is more than the sky gives from October to March (35 W/m2
    // in January under an extraterrestrial mean of 1 W/m2, an index of 33): GENG limits such
    // months to 0.81 (205462), and the temperatures follow the irradiance so generated, not
    // the index asked for, whose amplitude swung January's hours by 270 K, and by 32 K with a
    // tenth of the irradiance. Each such month meets its mean within GENGT's tolerance (0.1 K,
    // 1e-4 for single precision) and every hour lies within 25 K of it, which months within
    // the limit reach at 55 to 80 degrees too (up to 23 K over eight seeds). GENGT2, given
    // the tenth, the same; no run stops.
    for (const char* routine : {"em0022", "em0122"}) {
        const float share = routine == std::string("em0022") ? 1.0f : 0.1f;
        SCOPED_TRACE(testing::Message() << routine << ", irradiance times " << share);
        const bool east = routine == std::string("em0122");
        const Site site{70, -11.6f, 23};
        BlockInstance b(em(routine), {.inputs = 11,
                                      .parameters = {site.latitude, east ? 11.6f : site.longitude,
                                                     east ? 1.0f : site.zone, 1, 0, 0.3f, 0.1f, 5}});
        std::vector<std::vector<float>> year;
        bool stopped = false;
        vireo_test::messagesOf([&] {
            ASSERT_EQ(b.init(), 0);
            year = hours(b, [&](int m, int d, int h) {
                auto in = gengtInputs(m, d, h, 11);
                in[0] *= share;
                stopped |= b.IP[1] == 2;
                return in;
            });
            stopped |= b.IP[1] == 2;
        });
        EXPECT_FALSE(stopped);
        const auto g0m = monthlyG0(site, 2023);
        int bright = 0;
        for (std::size_t m = 1, hour = 0; m <= 12; ++m) {
            const std::size_t n = 24 * std::size_t(kDays2023[m - 1]);
            double sum = 0, farthest = 0;
            for (std::size_t k = 0; k < n; ++k, ++hour) {
                sum += year[hour][1];
                farthest = std::max(farthest, std::fabs(double(year[hour][1]) - kMean[m - 1]));
            }
            if (!(g0m[m - 1] > 0 && kGlobal[m - 1] * share / g0m[m - 1] >= 0.82)) continue;
            ++bright;
            EXPECT_NEAR(sum / double(n), kMean[m - 1], 0.1 + 1e-4) << "month " << m;
            EXPECT_LE(farthest, 25.0) << "month " << m;
        }
        EXPECT_EQ(bright, share == 1.0f ? 5 : 1);
    }
}

TEST(Temperature, MonthlyHumidityIsMetWhereverItCanBe) {
    // A month's relative humidity meets its mean within GENGT's 1 % wherever hours of 0 to 1
    // can meet it, from below as from above, every hour within 0 to 1: from pole to pole, in
    // every month, at monthly temperatures of -40 to +35 degC (a year's level drawn, the
    // months swinging about it), targets drawn within 0.2 to 0.99, seeded, by GENGT and
    // GENGT2 in turn. First 70 N at -20 degC and 0.85 in January, which came out at 0.822:
    // the hours cut at 1 were not made up. A target of 0 or 1 is met by hours all 0 or 1;
    // one outside 0 to 1 gives those with a counted warning (205790) naming the month, the
    // target and the mean given. No run stops; besides these the only messages are the land
    // mask's (202129) and the temperature's closest month moved onto its mean (205310).
    // Tolerance: 1 % of the target, and 1e-4 for the single-precision sums.
    std::uint32_t state = 20240611u;
    const auto draw = [&state](double low, double high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * double(state >> 8) / double(1u << 24);
    };
    struct Year {
        float latitude;
        std::array<float, 12> temperature, humidity;
    };
    std::vector<Year> years;
    Year first{70, {}, {}};
    for (int m = 0; m < 12; ++m) first.temperature[m] = -20 + 12 * float(m > 3 && m < 9), first.humidity[m] = 0.85f;
    years.push_back(first);
    for (float latitude : {-90.0f, -70.0f, -45.0f, -10.0f, 0.0f, 30.0f, 60.0f, 67.0f, 80.0f, 90.0f})
        for (int k = 0; k < 2; ++k) {
            Year y{latitude, {}, {}};
            const double level = draw(-30, 25), swing = draw(0, 10);
            for (int m = 0; m < 12; ++m) {
                const double season = std::cos(2 * M_PI * (m - (latitude >= 0 ? 6.5 : 0.5)) / 12);
                y.temperature[m] = float(std::clamp(level + swing * season, -40.0, 35.0));
                y.humidity[m] = float(draw(0.2, 0.99));
            }
            years.push_back(y);
        }
    // Targets at and beyond the ends, in the first months of a last year.
    Year ends{45, {}, {}};
    ends.temperature.fill(-5);
    ends.humidity = {0, 1, -0.1f, 1.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
    years.push_back(ends);
    int months = 0, warned = 0;
    for (std::size_t n = 0; n < years.size(); ++n) {
        const Year& y = years[n];
        const bool east = n % 2 == 1;
        const Site site{y.latitude, 0, 0};
        const auto g0m = monthlyG0(site, 2023);
        const float sum = std::accumulate(y.temperature.begin(), y.temperature.end(), 0.0f);
        const auto [low, high] = std::minmax_element(y.temperature.begin(), y.temperature.end());
        const float range = std::max(*high - *low, 1.0f);
        BlockInstance b(em(east ? "em0122" : "em0022"),
                        {.inputs = 11, .parameters = {y.latitude, 0, 0, 1, 0, 0.3f, 0.1f, float(n + 1)}, .number = 8});
        std::vector<std::vector<float>> out;
        bool stopped = false;
        const auto msgs = vireo_test::messagesOf([&] {
            ASSERT_EQ(b.init(), 0);
            out = hours(b, [&](int m, int d, int h) {
                const float t = y.temperature[m - 1];
                return std::vector<float>{float(0.5 * g0m[m - 1]), t, t - 4.5f, t + 4.5f, sum, range, 2023,
                                          float(m), float(d), float(h), y.humidity[m - 1]};
            });
            stopped = b.IP[1] == 2;
        });
        EXPECT_FALSE(stopped);
        std::vector<int> warnings;
        std::size_t record = 0;
        for (int code : msgs.codes) {
            if (code == 205790) {
                warnings.push_back(code);
                const auto& said = msgs.records[record];
                EXPECT_EQ(said["s0"], "2023-0" + std::to_string(int(warnings.size()) + 2));
                EXPECT_NEAR(std::stod(said["r0"]), y.humidity[warnings.size() + 1], 1e-6);
                EXPECT_EQ(std::stod(said["r1"]), warnings.size() == 1 ? 0.0 : 1.0);
            } else if (code != 202129 && code != 205310) {
                ADD_FAILURE() << "message " << code;
            }
            ++record;
        }
        warned += int(warnings.size());
        std::size_t hour = 0;
        for (int m = 1; m <= 12; ++m, ++months) {
            SCOPED_TRACE(testing::Message() << (east ? "GENGT2" : "GENGT") << " at " << y.latitude << " in month " << m
                                            << ", " << y.temperature[m - 1] << " degC");
            const int count = 24 * kDays2023[m - 1];
            double mean = 0;
            for (int k = 0; k < count; ++k, ++hour) {
                const float rh = out[hour][2];
                ASSERT_TRUE(rh >= 0 && rh <= 1) << rh;
                mean += rh / count;
            }
            const double target = std::clamp(double(y.humidity[m - 1]), 0.0, 1.0);
            EXPECT_NEAR(mean, target, 0.01 * target + 1e-4);
        }
    }
    EXPECT_EQ(warned, 2);
    EXPECT_EQ(months, 12 * int(years.size()));
}

TEST(Tmean, ErbsCourseWithTheBlocksOwnWeightAndClock) {
    // Erbs, Klein and Beckman (1983) with the block's two deliberate differences: the
    // third harmonic weighs 0.0158 (not 0.0168) and the clock runs from hour 0 (not 1).
    // Over 24 hours the harmonics cancel; at a clearness index of 5.21/25.8 the amplitude
    // is 0; hour 24 is hour 0. Tolerance: single precision.
    BlockInstance b(em("em0014"), {.inputs = 5});
    b.init();
    EXPECT_EQ(b.OUT[0], 0.0f);
    for (float kt : {0.1f, 0.45f, 0.7f}) {
        double sum = 0;
        for (int h = 0; h < 24; ++h) {
            const double t = 2 * M_PI * (h + 30.0 / 60 + 15.0 / 3600) / 24, a = 25.8 * kt - 5.21;
            const double erbs = 12 + a * (0.4632 * std::cos(t - 3.805) + 0.0984 * std::cos(2 * t - 0.36) +
                                          0.0158 * std::cos(3 * t - 0.822) + 0.0138 * std::cos(4 * t - 3.513));
            const float x = b.step({12, kt, float(h), 30, 15})[0];
            EXPECT_NEAR(x, erbs, 2e-5 * 15) << kt << " " << h;
            sum += b.step({12, kt, float(h), 0, 0})[0];
        }
        EXPECT_NEAR(sum / 24, 12.0, 1e-4);
        EXPECT_NEAR(b.step({12, kt, 24, 0, 0})[0], b.step({12, kt, 0, 0, 0})[0], 1e-4);
    }
    BlockInstance three(em("em0014"), {.inputs = 3});
    three.init();
    for (float h = 0; h < 24; h += 1.5f) EXPECT_NEAR(three.step({-3, 5.21f / 25.8f, h})[0], -3.0f, 1e-5f);
    EXPECT_EQ(three.step({NAN, 0.5f, 3})[0], 0.0f);
    EXPECT_EQ(three.step({10, INFINITY, 3})[0], 0.0f);
}

// ---- sequences, seasons and calendars ---------------------------------------------

TEST(Generators, SeedsCalendarAndMonthsGeneratedOnDemand) {
    const vireo_test::MessageCapture quiet(vireo_test::MessageCapture::StandardOutput::captured);
    // One seed gives the same year to the bit in another block; seed 0 is seed 1536;
    // another seed gives another year.
    const auto year = [](float seed, int number) {
        BlockInstance b(em("em0022"), {.inputs = 11, .parameters = gengtParameters(seed), .number = number});
        EXPECT_EQ(b.init(), 0);
        std::vector<float> all;
        for (const auto& o : hours(b, [](int m, int d, int h) { return gengtInputs(m, d, h, 11); }))
            all.insert(all.end(), o.begin(), o.end());
        return all;
    };
    const auto first = year(0, 40);
    EXPECT_TRUE(sameBits(year(1536, 41), first));
    EXPECT_FALSE(sameBits(year(77, 42), first));
    // Seeds beyond the int range are limited, in either generator.
    for (float seed : {3e9f, -3e9f, 2147483520.0f}) {
        BlockInstance b(em("em0022"), {.inputs = 10, .parameters = gengtParameters(seed), .number = 43});
        EXPECT_EQ(b.init(), 0);
        EXPECT_TRUE(std::isfinite(b.step(gengtInputs(1, 1, 12, 10))[1]));
    }

    // A first step in July generates July only; January follows when a step reaches it.
    const std::vector<float> p = {kMunich.latitude, kMunich.longitude, kMunich.zone, 1, 0, 0.3f, 0.1f, 4};
    BlockInstance g(em("em0015"), {.inputs = 5, .parameters = p});
    ASSERT_EQ(g.init(), 0);
    g.step({225, 2023, 7, 15, 12});
    const int july = 24 * 181, august = 24 * 212;
    const auto nonzero = [&](int from, int to) {
        return std::any_of(&g.RP[from], &g.RP[to], [](float x) { return x != 0; });
    };
    EXPECT_FALSE(nonzero(0, july));
    EXPECT_TRUE(nonzero(july, august));
    EXPECT_FALSE(nonzero(august, 8784));
    g.step({35, 2023, 1, 15, 12});
    EXPECT_TRUE(nonzero(0, 24 * 31));

    // A leap year has 29 February, and 31 December at hour 8784 and day 366; a common
    // year's 29 February is no day.
    BlockInstance d(em("em0016"), {.inputs = 4, .parameters = {0, p[0], p[1], p[2], 1, 0, 0.3f, 0.1f, 4}});
    ASSERT_EQ(d.init(), 0);
    EXPECT_GT(d.step({60, 2024, 2, 29})[0], 0.0f);
    EXPECT_GT(d.step({28, 2024, 12, 31})[0], 0.0f);
    EXPECT_EQ(d.RP[365], d.OUT[0]);
    g.step({28, 2024, 12, 31, 12});
    EXPECT_GT(g.RP[8784 - 12], 0.0f);
    d.step({60, 2023, 2, 29});
    EXPECT_EQ(d.IP[1], 2);  // asks the run to stop
}

TEST(Generators, TwoGengtBlocksKeepTheirOwnMonths) {
    // Interleaved step by step, two GENGT blocks give what each gives alone: neither
    // feeds the other's trend or start temperature.
    const vireo_test::MessageCapture quiet(vireo_test::MessageCapture::StandardOutput::captured);
    const auto warm = [](int m, int d, int h) {
        auto in = gengtInputs(m, d, h, 10);
        in[1] += 10, in[2] += 10, in[3] += 10, in[4] += 120;
        return in;
    };
    const auto cold = [](int m, int d, int h) { return gengtInputs(m, d, h, 10); };
    BlockInstance aloneA(em("em0022"), {.inputs = 10, .parameters = gengtParameters(5), .number = 50});
    BlockInstance aloneB(em("em0022"), {.inputs = 10, .parameters = gengtParameters(6), .number = 51});
    ASSERT_EQ(aloneA.init(), 0);
    const auto a = hours(aloneA, warm);
    ASSERT_EQ(aloneB.init(), 0);
    const auto b = hours(aloneB, cold);
    // The same block number (two models in one process): each keeps its months in its own arrays.
    BlockInstance togetherA(em("em0022"), {.inputs = 10, .parameters = gengtParameters(5), .number = 52});
    BlockInstance togetherB(em("em0022"), {.inputs = 10, .parameters = gengtParameters(6), .number = 52});
    ASSERT_EQ(togetherA.init() + togetherB.init(), 0);
    std::size_t k = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kDays2023[m - 1]; ++d)
            for (int h = 0; h < 24; ++h, ++k) {
                ASSERT_TRUE(sameBits(togetherB.step(cold(m, d, h)), b[k])) << m << " " << d << " " << h;
                ASSERT_TRUE(sameBits(togetherA.step(warm(m, d, h)), a[k])) << m << " " << d << " " << h;
            }
}

// ---- mends: polar night, limits, checks -------------------------------------------

TEST(Generators, MonthsWithoutRadiationAndDaysThatMissTheirIndex) {
    // On the ice of Greenland at 80 degrees north December has no sun: both daily methods
    // give 0 and the run goes on, and so does a month whose mean is 0 or less where the
    // sun shines; GENGT's temperatures stay finite and meet their mean.
    for (float method : {0.0f, 1.0f}) {
        BlockInstance d(em("em0016"), {.inputs = 4, .parameters = {method, 80.0f, 40.0f, 3.0f, 1, 0, 0.3f, 0.1f, 0}});
        const auto m = vireo_test::messagesOf([&] {
            d.init();
            for (int day = 1; day <= 31; ++day) EXPECT_EQ(d.step({5, 2023, 12, float(day)})[0], 0.0f);
            for (int day = 1; day <= 30; ++day) EXPECT_EQ(d.step({-5, 2023, 6, float(day)})[0], 0.0f);
        });
        EXPECT_EQ(m.codes, std::vector<int>{});
        EXPECT_EQ(d.IP[1], 0);
    }
    BlockInstance t(em("em0022"), {.inputs = 11, .parameters = {80.0f, 40.0f, 3.0f, 1, 0, 0.3f, 0.1f, 0}});
    auto m = vireo_test::messagesOf([&] {
        t.init();
        double sum = 0;
        for (int day = 1; day <= 31; ++day)
            for (int h = 0; h < 24; ++h) {
                const auto& o = t.step({5, -15, -19, -11, -40, 22, 2023, 12, float(day), float(h), 0.8f});
                ASSERT_EQ(o[0], 0.0f);
                ASSERT_TRUE(std::isfinite(o[1]) && o[2] > 0 && o[2] <= 1);
                sum += o[1];
            }
        EXPECT_NEAR(sum / (31 * 24), -15.0, 0.1 + 1e-4);
    });
    EXPECT_EQ(m.codes, std::vector<int>{});

    // Under the midnight sun at 70 degrees north no attempt of hours meets a day as dull
    // as 0.03 in 1500: the last is shifted within the floor and the limits until it does,
    // and GENGH goes on without a word. A day clearer than any sun allows is kept as near
    // as the limits let it, with an error, and the run goes on.
    BlockInstance h(em("em0017"), {.inputs = 5, .parameters = {70.0f, -23.3f, 23.0f, 0}});
    m = vireo_test::messagesOf([&] {
        h.init();
        h.step({0, 2023, 7, 27, 12});
    });
    ASSERT_EQ(m.codes, (std::vector<int>{}));
    const Site north{70.0f, -23.3f, 23.0f};
    double dayG = 0, dayG0 = 0;
    for (int hour = 0; hour < 24; ++hour) {
        const float g = h.RP[std::size_t(24 * 207 + hour)], g0 = hourSun(north, 2023, 7, 27, float(hour)).g0;
        EXPECT_EQ(g > 0, g0 > 0) << hour;
        EXPECT_TRUE(std::isfinite(g));
        dayG += g, dayG0 += g0;
    }
    EXPECT_NEAR(dayG / dayG0, 0.03, 0.03 * 0.03 + 1e-6);
    m = vireo_test::messagesOf([&] { h.step({1000, 2023, 7, 28, 12}); });
    ASSERT_EQ(m.codes, (std::vector<int>{305038}));
    EXPECT_EQ(m.records[0]["s0"], "2023-07-28");
    EXPECT_EQ(h.IP[1], 0);

    // A temperature course whose minimum falls at midnight has no night to join across:
    // so at 70 degrees north in April with an annual range of 2 K (a lag of 1 hour).
    float course[24];
    int hourOfMax = 0, hourOfMin = -1, lag = 1;
    const float declination = 0.176448f, latitude = 70 * 3.1415f / 180;
    nrmmonth(course, &hourOfMax, &hourOfMin, &declination, &latitude, &lag);
    ASSERT_EQ(hourOfMin, 0);
    BlockInstance mild(em("em0022"), {.inputs = 10, .parameters = {70.0f, -23.3f, 23.0f, 1, 0, 0.3f, 0.1f, 3}});
    m = vireo_test::messagesOf([&] {
        mild.init();
        double sum = 0;
        for (int day = 1; day <= 30; ++day)
            for (int hour = 0; hour < 24; ++hour) {
                const auto& o = mild.step({123, 0.5f, -0.5f, 1.5f, 6, 2, 2023, 4, float(day), float(hour)});
                ASSERT_TRUE(std::isfinite(o[0]) && std::isfinite(o[1]));
                sum += o[1];
            }
        EXPECT_NEAR(sum / (30 * 24), 0.5, 0.1 + 1e-4);
    });
    EXPECT_EQ(m.codes, std::vector<int>{});
}

TEST(Generators, FebruaryHasItsDaysFrom1800To2300) {
    // The generators take the days of February from the calendar: the 29th is refused
    // (305160, the run stops) exactly in the years whose February Python's calendar (the
    // committed table of tests/tools) gives 28 days, the century years 1800, 1900, 2100,
    // 2200 and 2300 among them; its last day gives a value.
    for (const CalendarYear& c : kCalendarYears) {
        if (c.year % 4 != 0) continue;
        const int february = c.march1 - c.january1 - 31;
        BlockInstance b(em("em0016"), {.inputs = 4, .parameters = {0, 45, 0, 0, 1, 0, 0.3f, 0.1f, 0}, .number = 1});
        const auto codes = vireo_test::messagesOf([&] {
            ASSERT_EQ(b.init(), 0);
            EXPECT_GT(b.step({150, float(c.year), 2, float(february)})[0], 0.0f) << c.year;
            b.step({150, float(c.year), 2, 29});
        }).codes;
        EXPECT_EQ(codes, february == 29 ? std::vector<int>{} : std::vector<int>{305160}) << c.year;
    }
}

TEST(Generators, MonthlyMeansFromPoleToPole) {
    // Every generator meets the month's mean at any latitude: the poles and 0.01 degree
    // from them, 85 degrees, 78 and 80 degrees (Svalbard) and their southern mirror, and
    // ordinary ones, in the months of polar day, polar night and the sun's coming and
    // going. The month's clearness index is 0.5, which is 259.5 W/m2 at the north pole in
    // June; a month without sun is given 50 W/m2 and yields 0. Tolerance: the generators'
    // own, the month's index within 0.005 (0.005 times the extraterrestrial mean in
    // irradiance) and for the hourly ones each day's hours within 3 % of the day, and 1e-3
    // for single precision. GENGT's month of 2 degC (annual mean -10, range 30 K) within its
    // default tolerance of 0.1 K: near 85 degrees the published spread of the days' changes
    // passes through 0, and the closest attempt is moved onto the mean with a warning
    // (205310). No run is stopped, and no other message is sent but the land mask's (at 0
    // degrees of longitude most of these sites lie at sea). GENGH takes GENGD's days.
    // Every other latitude goes through the blocks of the second sign convention, whose
    // site at longitude and zone 0 is the same.
    struct Generator {
        const char *name, *first, *second;
        bool hourly;
    };
    const Generator generators[] = {{"GENGD", "em0016", "em0116", false}, {"GENG", "em0015", "em0115", true},
                                    {"GENGH", "em0017", "em0117", true}, {"GENGT", "em0022", "em0122", true}};
    const float latitudes[] = {90, 89.99f, 85, 80, 78, 45, 0, -45, -78, -80, -85, -89.99f, -90};
    for (std::size_t row = 0; row < std::size(latitudes); ++row) {
        const float lat = latitudes[row];
        const bool east = row % 2 == 1;
        const auto g0m = monthlyG0({lat, 0, 0}, 2023);
        // The sun comes (north) or goes (south) in March; June and December bring polar
        // day and night.
        for (int m : {3, 6, 12}) {
            const int days = kDays2023[m - 1];
            const bool dark = g0m[m - 1] == 0;
            const float mean = dark ? 50.0f : float(0.5 * g0m[m - 1]);
            for (const Generator& g : generators) {
                SCOPED_TRACE(testing::Message() << g.name << (east ? "2" : "") << " at " << lat << " in month " << m);
                const std::vector<float> daily = {0, lat, 0, 0, 1, 0, 0.3f, 0.1f, 0};
                const bool fed = g.first == std::string("em0017");
                const char* routine = east ? g.second : g.first;
                std::vector<float> p = {lat, 0, 0, 1, 0, 0.3f, 0.1f, 0};
                if (!g.hourly) p = daily;
                if (fed) p = {lat, 0, 0, 0};
                const auto id = vireo_test::identify(em(routine));
                BlockInstance b(em(routine), {.inputs = id.minInputs(), .parameters = p, .number = 1});
                BlockInstance source(em(east ? "em0116" : "em0016"), {.inputs = 4, .parameters = daily, .number = 2});
                double sum = 0, temperature = 0;
                bool stopped = false;
                const auto msgs = vireo_test::messagesOf([&] {
                    ASSERT_EQ(b.init() + source.init(), 0);
                    for (int d = 1; d <= days; ++d) {
                        if (!g.hourly) {
                            sum += 24 * b.step({mean, 2023, float(m), float(d)})[0];
                            stopped |= b.IP[1] == 2;
                            continue;
                        }
                        const float day = fed ? source.step({mean, 2023, float(m), float(d)})[0] : mean;
                        for (int h = 0; h < 24; ++h) {
                            if (g.first == std::string("em0022")) {
                                const auto& o = b.step({mean, 2, 0, 4, -120, 30, 2023, float(m), float(d), float(h)});
                                sum += o[0], temperature += o[1];
                            } else {
                                sum += b.step({day, 2023, float(m), float(d), float(h)})[0];
                            }
                            stopped |= b.IP[1] == 2 || source.IP[1] == 2;
                        }
                    }
                });
                EXPECT_FALSE(stopped);
                const bool gengt = g.first == std::string("em0022");
                for (int code : msgs.codes) {
                    if (code != 205310 || !gengt) {
                        EXPECT_EQ(code, 202129);
                    }
                }
                if (gengt) {
                    EXPECT_NEAR(temperature / (24.0 * days), 2.0, 0.1 + 1e-4);
                }
                const double out = sum / (24.0 * days);
                if (dark) {
                    EXPECT_EQ(out, 0.0);
                    continue;
                }
                const double tolerance = 0.005 * g0m[m - 1] + (g.hourly ? 0.03 * mean : 0.0) + 1e-3 * mean;
                EXPECT_NEAR(out, mean, tolerance);
            }
        }
    }

    // GENGD's Markov chain in every month at these latitudes, at indices beyond the
    // chain's reach (its matrices give months of about 0.175 to 0.75) and a middle one:
    // where an attempt meets the month's index within 0.005 it stands without a word;
    // where none of the 100 does, the closest is scaled onto the index with a counted
    // warning (205311) that names the closest attempt's mean, which missed, and the index
    // reached. Where even a month of days each at the clearest its sun allows (as computed
    // here) is duller than the index, the month is that. No day leaves 0..its clearest, a
    // day or month without sun is 0 without a word, and no run is stopped. Tolerance: the
    // chain's 0.005, and 1e-4 for the ratio of single-precision sums. Months that an attempt
    // meets are untouched by the scaling, to the bit: the middle index's years hash as the
    // generator makes them on the sun of the hours' middles.
    // The middle index, 0.475, lies inside one matrix's class (0.45 to 0.5): at a class's
    // bound the month's index, a quotient of sums, falls on either side by its last digit,
    // and with it the matrix and every later draw. Within its reach the chain misses too, by
    // chance, where the month's sun falls on a day or two (at 85 S it sets on 2 April, and
    // that month's index is the first day's draw): over 1000 seeds 11 % of such Aprils, and
    // 0.26 months a year over these latitudes, miss in all 100 attempts, the closest at most
    // 0.02 from the index. So the middle index warns in few months, each scaled from an
    // attempt within 0.04 of it.
    constexpr std::uint64_t kMiddleYears[std::size(latitudes)] = {
        0x5dc4926bf930fed9, 0x8d46889d98d17bf8, 0x2563d1aa7a2bd175, 0x019ed02d244a50e7, 0x99b92311519ca61b,
        0x0995353dae7ad457, 0x44dfcd06aacfefdb, 0xb16529d342a56dfc, 0x38b6c38f66c9a98c, 0xf4849211a01f7c90,
        0x56c0928666d68f2d, 0xbaccc56182929c42, 0x86862375a2ab5c78};
    int warned[4] = {};
    const float indices[4] = {0.12f, 0.15f, 0.475f, 0.8f};
    for (std::size_t row = 0; row < std::size(latitudes); ++row) {
        const Site site{latitudes[row], 0, 0};
        const bool east = row % 2 == 1;
        std::array<std::vector<DaySun>, 12> sun;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= kDays2023[m - 1]; ++d) sun[m - 1].push_back(daySun(site, 2023, m, d));
        for (int i = 0; i < 4; ++i) {
            const float kt = indices[i];
            std::uint64_t year = kHashStart;
            BlockInstance b(em(east ? "em0116" : "em0016"),
                            {.inputs = 4, .parameters = {1, site.latitude, 0, 0, 1, 0, 0.3f, 0.1f, 0}, .number = 1});
            for (int c : vireo_test::messagesOf([&] { EXPECT_EQ(b.init(), 0); }).codes) EXPECT_EQ(c, 202129);
            for (int m = 1; m <= 12; ++m) {
                SCOPED_TRACE(testing::Message() << "Markov chain at " << site.latitude << " in month " << m
                                                << ", index " << kt);
                double g = 0, g0 = 0, clearest = 0;
                for (const DaySun& day : sun[m - 1]) g0 += day.g0, clearest += day.clearest * day.g0;
                const float mean = g0 == 0 ? 50.0f : float(kt * g0 / kDays2023[m - 1]);
                bool stopped = false, held = true;
                const auto msgs = vireo_test::messagesOf([&] {
                    for (int d = 1; d <= kDays2023[m - 1]; ++d) {
                        const DaySun& day = sun[m - 1][std::size_t(d - 1)];
                        const float out = b.step({mean, 2023, float(m), float(d)})[0];
                        stopped |= b.IP[1] == 2;
                        held &= day.g0 == 0 ? out == 0 : out >= 0 && out / day.g0 <= day.clearest * (1 + 1e-4);
                        g += out;
                        year = hashBits(year, out);
                    }
                });
                EXPECT_FALSE(stopped);
                EXPECT_TRUE(held);
                if (g0 == 0) {
                    EXPECT_EQ(msgs.codes, std::vector<int>{});
                    continue;
                }
                const double index = g / g0, reach = std::min(double(kt), clearest / g0);
                EXPECT_NEAR(index, reach, 0.005 + 1e-4);
                std::vector<int> codes;
                for (int c : msgs.codes)
                    if (c != 202129) codes.push_back(c);
                if (codes.empty()) {
                    EXPECT_NEAR(index, kt, 0.005 + 1e-4);
                    continue;
                }
                ASSERT_EQ(codes, std::vector<int>{205311});
                ++warned[i];
                const auto& said = msgs.records.back();
                EXPECT_EQ(said["s0"], "2023-" + std::string(m < 10 ? "0" : "") + std::to_string(m));
                EXPECT_GT(std::fabs(std::stod(said["r1"]) - kt), 0.005);
                if (i == 2) EXPECT_LT(std::fabs(std::stod(said["r1"]) - kt), 0.04);
                EXPECT_NEAR(std::stod(said["r2"]), index, 1e-4);
                // Scaled onto the index, or every day at its clearest.
                EXPECT_NEAR(index, reach, 1e-4);
            }
            if (i == 2) {
                EXPECT_EQ(year, kMiddleYears[row]) << site.latitude << std::hex << " 0x" << year;
            }
        }
    }
    // Indices beyond the chain's reach warn in most months; the middle one in few.
    EXPECT_LE(warned[2], 3);
    for (int i : {0, 1, 3}) EXPECT_GT(warned[i], 0) << indices[i];
}

TEST(Generators, DullMonthsMeetTheirMeans) {
    // GENG draws no day duller than a clearness index of 0.1, and GENGT's irradiance is
    // GENG's: every month of dull years (indices 0.15 and 0.2, as northern winters have
    // them) at both sites, for two seeds, meets its mean within the generators' own
    // tolerance as in MonthlyMeansFromPoleToPole (0.005 on the month's index, 3 % on each
    // day's hours, 1e-3 for single precision), and no message is sent. The days held at
    // 0.1 after the month was drawn once made such months up to 11 % too bright.
    for (const char* routine : {"em0015", "em0022"})
        for (const Site& site : {kMunich, kTocantins})
            for (float kt : {0.15f, 0.2f})
                for (float seed : {1.0f, 2.0f}) {
                    const bool gengt = routine == std::string("em0022");
                    const auto g0m = monthlyG0(site, 2023);
                    BlockInstance b(em(routine), {.inputs = gengt ? 10 : 5,
                                                  .parameters = {site.latitude, site.longitude, site.zone, 1, 0,
                                                                 0.3f, 0.1f, seed}});
                    std::array<double, 12> sum{};
                    const auto codes = vireo_test::messagesOf([&] {
                        b.init();
                        for (int m = 1; m <= 12; ++m)
                            for (int d = 1; d <= kDays2023[m - 1]; ++d)
                                for (int h = 0; h < 24; ++h) {
                                    auto in = gengtInputs(m, d, h, 10);
                                    in[0] = float(kt * g0m[m - 1]);
                                    if (!gengt) in = {in[0], 2023, float(m), float(d), float(h)};
                                    sum[m - 1] += b.step(in)[0];
                                }
                    }).codes;
                    EXPECT_EQ(codes, std::vector<int>{}) << routine;
                    for (int m = 1; m <= 12; ++m) {
                        const double mean = float(kt * g0m[m - 1]);
                        EXPECT_NEAR(sum[m - 1] / (24.0 * kDays2023[m - 1]), mean,
                                    0.005 * g0m[m - 1] + 0.03 * mean + 1e-3 * mean)
                            << routine << " at " << site.latitude << " index " << kt << " seed " << seed << " month "
                            << m;
                    }
                }
}

TEST(Generators, UnreachableTargetsAreLimitedWithAWarning) {
    // A monthly clearness index of 0.82 or more is taken as 0.81 (205462); daily
    // autocorrelations so strong that no month meets its targets keep the closest after
    // the attempts allowed (205461). Both are shown, not counted, and the run goes on.
    const auto g0m = monthlyG0(kMunich, 2023);
    const auto gengd = [](float r1, float r2) {
        return BlockInstance(em("em0016"), {.inputs = 4, .parameters = {0, kMunich.latitude, kMunich.longitude,
                                                                        kMunich.zone, 1, 0, r1, r2, 0}});
    };
    BlockInstance bright = gengd(0.3f, 0.1f);
    auto m = vireo_test::messagesOf([&] {
        bright.init();
        bright.step({float(0.9 * g0m[5]), 2023, 6, 1});
    });
    ASSERT_EQ(m.codes, (std::vector<int>{205462}));
    EXPECT_EQ(m.records[0]["s0"], "2023-06");
    EXPECT_EQ(bright.IP[0], 0);
    std::vector<double> kt;
    for (int d = 1; d <= 30; ++d)
        kt.push_back(bright.step({0, 2023, 6, float(d)})[0] / dailyG0(kMunich, 2023, 6, d));
    EXPECT_NEAR(mean(kt), 0.81, 0.005 + 1e-4);
    for (double x : kt) EXPECT_LE(x, 0.82 + 1e-4);

    BlockInstance stubborn = gengd(0.99f, 0.98f);
    m = vireo_test::messagesOf([&] {
        stubborn.init();
        stubborn.step({float(0.5 * g0m[1]), 2023, 2, 1});
    });
    ASSERT_EQ(m.codes, (std::vector<int>{205461}));
    EXPECT_EQ(m.records[0]["i8"], "50000");
    EXPECT_EQ(stubborn.IP[1], 0);

    // GENGT's repeats of a month's temperatures are bounded like the daily attempts, at
    // about a second's work: a billion asked for is 20000 made, with a warning at
    // initialisation; a tolerance no month meets then has the closest of them moved onto
    // the mean (single precision: 1e-4 K), with a warning, and the run goes on.
    auto p = gengtParameters(0);
    p.insert(p.end(), {1e-7f, 1e9f});
    BlockInstance patient(em("em0022"), {.inputs = 10, .parameters = p});
    m = vireo_test::messagesOf([&] { EXPECT_EQ(patient.init(), 205300); });
    ASSERT_EQ(m.codes, (std::vector<int>{205300}));
    EXPECT_EQ(m.records[0]["i10"], "10");
    EXPECT_EQ(m.records[0]["r2"], "20000");
    m = vireo_test::messagesOf([&] { patient.step(gengtInputs(4, 1, 3, 10)); });
    ASSERT_EQ(m.codes, (std::vector<int>{205310}));
    EXPECT_EQ(m.records[0]["i8"], "20001");
    EXPECT_EQ(patient.IP[1], 0);
    double april = 0;
    for (int d = 1; d <= 30; ++d)
        for (int h = 0; h < 24; ++h) april += patient.step(gengtInputs(4, d, h, 10))[1];
    EXPECT_NEAR(april / (30 * 24), kMean[3], 1e-4);
}

TEST(Generators, BadParametersAndInputsAreReported) {
    // The autocorrelations must belong to a stationary series (GENGD, GENG and GENGT),
    // each refusal naming its parameters; a day beyond its month, a month or an hour out
    // of range and a monthly input that is no number stop the run without an output.
    struct Case {
        const char* routine;
        std::vector<float> parameters;
        std::vector<int> codes;
        std::vector<std::string> numbers;  // i10 of each message
    };
    const float lat = kMunich.latitude, lon = kMunich.longitude, zone = kMunich.zone;
    const Case cases[] = {
        {"em0016", {0, lat, lon, zone, 1, 0, 1.0f, 0.5f, 0}, {305035}, {"7"}},
        {"em0016", {0, lat, lon, zone, 11, 2, 0.5f, -0.5f, 0}, {305136, 305120}, {"5", "6"}},
        {"em0016", {2, lat, lon, zone, 1, 0, 0.0f, 1.0f, 0}, {305011}, {"1"}},
        {"em0015", {lat, lon, zone, 1, 0, 0.9f, 0.5f, 0}, {305125}, {"6"}},
        {"em0015", {lat, lon, zone, 1, 0, NAN, 0, 0}, {305035}, {"6"}},
        {"em0022", {lat, lon, zone, 1, 0, 0.3f, -1.0f, 0}, {305125}, {"6"}},
        {"em0022", {lat, lon, zone, NAN, 0, -1.0f, 0.5f, 0}, {305299, 305035}, {"4", "6"}},
    };
    for (const Case& c : cases) {
        const auto id = vireo_test::identify(em(c.routine));
        BlockInstance b(em(c.routine), {.inputs = id.minInputs(), .parameters = c.parameters, .number = 12});
        const auto m = vireo_test::messagesOf([&] { b.init(); });
        EXPECT_EQ(m.codes, c.codes) << c.routine;
        for (std::size_t i = 0; i < m.records.size() && i < c.numbers.size(); ++i) {
            EXPECT_EQ(m.records[i]["i10"], c.numbers[i]) << c.routine;
            EXPECT_EQ(m.records[i]["i3"], "12");
        }
    }

    struct Step {
        const char* routine;
        std::vector<float> inputs;
        int code;
    };
    const Step steps[] = {
        {"em0016", {60, 2023, 4, 31}, 305160},  {"em0016", {60, 2023, 13, 1}, 305159},
        {"em0016", {NAN, 2023, 4, 1}, 305463},  {"em0015", {60, 2023, 4, 30, 24}, 305305},
        {"em0017", {INFINITY, 2023, 4, 30, 3}, 305463}, {"em0017", {60, 2023, 2, 29, 3}, 305160},
        {"em0022", {60, 5, 1, 9, NAN, 19, 2023, 4, 1, 3}, 305463},
        {"em0022", {60, 5, 1, 9, 100, 19, 2023, 4, 1, 3, NAN}, 305463},
        // A date that is no number, which would round to year or hour 0.
        {"em0015", {60, 2023, 4, 30, NAN}, 305463}, {"em0016", {60, NAN, 4, 1}, 305463},
        {"em0022", {60, 5, 1, 9, 100, 19, INFINITY, 4, 1, 3}, 305463},
    };
    for (const Step& s : steps) {
        const auto id = vireo_test::identify(em(s.routine));
        std::vector<float> p(std::size_t(id.minParameters()), 0.0f);
        const int siteAt = id.minParameters() == 9 ? 1 : 0;
        p[siteAt] = lat, p[siteAt + 1] = lon, p[siteAt + 2] = zone;
        BlockInstance b(em(s.routine), {.inputs = int(s.inputs.size()), .parameters = p});
        const auto m = vireo_test::messagesOf([&] {
            ASSERT_EQ(b.init(), 0);
            std::fill(b.OUT.begin(), b.OUT.end(), -7.0f);
            b.step(s.inputs);
        });
        EXPECT_EQ(m.codes, std::vector<int>{s.code}) << s.routine;
        EXPECT_EQ(b.IP[1], 2) << s.routine;
        for (float o : b.OUT) EXPECT_EQ(o, -7.0f) << s.routine;
    }
}

TEST(Generators, EveryMessageSaysWhetherTheRunGoesOn) {
    // What a generator's message says comes after it is what does: "the run stops" where
    // the block asks the engine to end the run, never where the run goes on, and never a
    // word of going on where it ends. Each case's steps, in order, on a fresh block (site
    // parameters at their place, Munich unless given); a clock of half hours is told how
    // to feed the generator.
    struct Case {
        const char* routine;
        std::vector<std::vector<float>> steps;
        std::vector<int> codes;
        std::vector<float> parameters = {};
        const char* fix = "";  // what the messages name
    };
    const auto g0m = monthlyG0(kMunich, 2023);
    const float bright = float(0.9 * g0m[5]);
    const auto gengtAt = [](float hour) {
        auto in = gengtInputs(4, 12, 0, 10);
        in[9] = hour;
        return in;
    };
    const auto humidAt = [](float humidity) {
        auto in = gengtInputs(4, 12, 0, 11);
        in[10] = humidity;
        return in;
    };
    const std::vector<float> markov = {1, kMunich.latitude, kMunich.longitude, kMunich.zone, 1, 0, 0.3f, 0.1f, 0};
    auto strict = gengtParameters(0);
    strict.insert(strict.end(), {1e-7f, 1});
    const Case cases[] = {
        // A clock of half hours: the first step warns, and 23.5 rounds to 24.
        {"em0015", {{160, 2023, 4, 12, 0.5f}, {160, 2023, 4, 12, 1.5f}}, {205309}, {}, "minute input"},
        {"em0017", {{160, 2023, 4, 12, 10.5f}, {160, 2023, 4, 12, 11.5f}}, {205309}, {}, "minute input"},
        {"em0022", {gengtAt(0.5f), gengtAt(1.5f)}, {205309}, {}, "minute input"},
        {"em0115", {{160, 2023, 4, 12, 22.5f}, {160, 2023, 4, 12, 23.5f}}, {205309, 305305}, {}, "whole hours"},
        {"em0015", {{160, 2023, 4, 12, 23.5f}}, {305305}, {}, "whole hours"},
        // A half hour in a step that stops the run for another fault: no word of going on.
        {"em0015", {{NAN, 2023, 4, 12, 0.5f}}, {305463}},
        // A day clearer than its sun allows (GENGH goes on), a month the Markov chain
        // cannot reach (scaled: GENGD goes on), a month beyond the daily model (GENGD goes
        // on), a negative daily mean, a month's temperatures that miss their tolerance
        // (moved onto the mean: GENGT goes on).
        {"em0017", {{1000, 2023, 7, 28, 12}}, {305038}, {70.0f, -23.3f, 23.0f, 0}},
        {"em0016", {{bright, 2023, 6, 1}}, {205311}, markov, "the run goes on"},
        {"em0016", {{bright, 2023, 6, 1}}, {205462}},
        {"em0017", {{-20, 2023, 4, 11, 12}}, {205302}},
        {"em0022", {gengtInputs(4, 1, 3, 10)}, {205310}, strict},
        // A monthly humidity beyond 1, which no hours meet (GENGT goes on with them at 1).
        {"em0022", {humidAt(1.2f)}, {205790}, {}, "the run goes on"},
        // A date out of range.
        {"em0016", {{60, 2023, 13, 1}}, {305159}},
        {"em0017", {{60, 2023, 2, 29, 3}}, {305160}},
    };
    for (const Case& c : cases) {
        const auto id = vireo_test::identify(em(c.routine));
        std::vector<float> p = c.parameters;
        if (p.empty()) {
            p.assign(std::size_t(id.minParameters()), 0.0f);
            const int siteAt = id.minParameters() == 9 ? 1 : 0;
            p[siteAt] = kMunich.latitude, p[siteAt + 1] = kMunich.longitude, p[siteAt + 2] = kMunich.zone;
            // The second sign convention: Munich east of Greenwich.
            if (c.routine[3] == '1') p[siteAt + 1] = -p[siteAt + 1], p[siteAt + 2] = 1;
        }
        BlockInstance b(em(c.routine), {.inputs = int(c.steps[0].size()), .parameters = p});
        ASSERT_EQ(vireo_test::messagesOf([&] { EXPECT_EQ(b.init(), 0); }).codes, std::vector<int>{}) << c.routine;
        std::vector<int> codes;
        std::string said;
        for (const auto& in : c.steps) {
            const auto m = vireo_test::messagesOf([&] { b.step(in); });
            codes.insert(codes.end(), m.codes.begin(), m.codes.end());
            said += m.out;
            const bool stops = b.IP[1] == 2, says = m.out.find("the run stops") != std::string::npos;
            EXPECT_EQ(stops, says) << c.routine << ": " << m.out;
            if (stops) {
                EXPECT_EQ(m.out.find("goes on"), std::string::npos) << c.routine << ": " << m.out;
            }
        }
        EXPECT_EQ(codes, c.codes) << c.routine;
        EXPECT_NE(said.find(c.fix), std::string::npos) << c.routine << ": " << said;
    }
}

// A daily mean below 0 is said in plain words, once and then counted to the end of the
// run, instead of as hours that missed their index: the day is the one a mean of 0 gives.
TEST(Generators, GenghSaysSoWhenADailyMeanIsBelowZero) {
    const std::vector<float> p = {kMunich.latitude, kMunich.longitude, kMunich.zone, 5};
    BlockInstance dark(em("em0017"), {.inputs = 5, .parameters = p}), zero(em("em0017"), {.inputs = 5, .parameters = p});
    std::vector<float> a, z;
    auto m = vireo_test::messagesOf([&] {
        dark.init();
        zero.init();
        for (int h = 0; h < 24; ++h) a.push_back(dark.step({-50, 2023, 4, 10, float(h)})[0]);
        dark.step({-20, 2023, 4, 11, 12});
    });
    ASSERT_EQ(m.codes, std::vector<int>{205302});
    EXPECT_EQ(m.records[0]["s0"], "2023-04-10");
    EXPECT_EQ(m.records[0]["r0"], "-50");
    vireo_test::messagesOf([&] {
        for (int h = 0; h < 24; ++h) z.push_back(zero.step({0, 2023, 4, 10, float(h)})[0]);
    });
    EXPECT_EQ(a, z);
    m = vireo_test::messagesOf([&] { dark.last(); });
    ASSERT_EQ(m.codes, std::vector<int>{205303});
    EXPECT_EQ(m.records[0]["i8"], "2");
}

TEST(SecondSignConvention, GeneratorWrappersGiveTheirBlocksOutputsOnTheSameSite) {
    // Munich, 11.6 E and one hour east of Greenwich, is longitude -11.6 and zone 23 of the
    // first convention.
    struct Wrapper {
        const char* routine;
        const char* wrapped;
        std::vector<float> east;
        int longitude, zone;
        std::vector<float> inputs;
    };
    const Wrapper wrappers[] = {
        {"em0115", "em0015", {48.1f, 11.6f, 1, 1, 0, 0.3f, 0.1f, 2}, 1, 2, {160, 2023, 4, 12, 0}},
        {"em0116", "em0016", {1, 48.1f, 11.6f, 1, 1, 0, 0.3f, 0.1f, 2}, 2, 3, {160, 2023, 4, 1}},
        {"em0117", "em0017", {48.1f, 11.6f, 1, 2}, 1, 2, {160, 2023, 4, 12, 0}},
        {"em0122", "em0022", {48.1f, 11.6f, 1, 1, 0, 0.3f, 0.1f, 2}, 1, 2, gengtInputs(4, 12, 0, 11)},
    };
    for (const Wrapper& w : wrappers) {
        const int inputs = int(w.inputs.size());
        BlockInstance east(em(w.routine), {.inputs = inputs, .parameters = w.east, .number = 60});
        ASSERT_EQ(vireo_test::messagesOf([&] { EXPECT_EQ(east.init(), 0); }).codes, std::vector<int>{}) << w.routine;
        EXPECT_TRUE(std::equal(w.east.begin(), w.east.end(), east.BP.begin())) << w.routine;  // as given
        std::vector<float> westSite = w.east;
        westSite[std::size_t(w.longitude)] = -11.6f;
        westSite[std::size_t(w.zone)] = 23.0f;
        BlockInstance west(em(w.wrapped), {.inputs = inputs, .parameters = westSite, .number = 61});
        ASSERT_EQ(west.init(), 0);
        for (int day : {12, 13})
            for (float hour : {0.0f, 9.0f, 13.0f}) {
                std::vector<float> in = w.inputs;
                const std::size_t first = inputs >= 10 ? 6 : 1;
                in[first + 2] = float(day);
                if (in.size() > first + 3) in[first + 3] = hour;
                EXPECT_TRUE(sameBits(east.step(in), west.step(in))) << w.routine << " " << day << " " << hour;
            }
    }
}
