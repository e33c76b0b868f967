// AIRHEAT through the block harness against the effectiveness-NTU relations written here
// on their own: the air-side NTU of the nominal point, scaled with the face velocity to
// the power 0.4, the effectiveness 1 - exp(-NTU) against the mean water temperature, and
// the balance of the water's and the air's heat, solved for the water outlet.
#include "block_harness.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using vireo_test::BlockInstance;
using vireo_test::messagesOf;
using Codes = std::vector<int>;

namespace {

enum Out { twout, taout, qh, pel };

// A coil of 20 kW heating 3000 m3/h of air from 10 degC with 1.2 m3/h of water at 70 degC.
struct Coil {
    double q0 = 20, twin0 = 70, vw0 = 1.2, rhow = 980, cpw = 4.19, tain0 = 10, va0 = 3000, fan = 0.8, a = 0.8, b = 1.0;
    std::vector<float> parameters() const {
        return {float(q0), float(twin0), float(vw0), float(rhow), float(cpw), float(tain0), float(va0), float(fan),
                float(a), float(b)};
    }
    double nominalWaterFlow() const { return rhow * vw0 / 3600; }
};

// The air properties of the coil's own model: humid air at 101.3 kPa, J/(kg K) and kg/m3.
double saturationPressure(double t) {
    return 611 * std::exp(-1.91275e-4 + 0.07258 * t - 2.939e-4 * t * t + 9.841e-7 * t * t * t - 1.92e-9 * t * t * t * t);
}
// No air holds vapour at more than its own pressure: beyond it, steam at 101.3 kPa.
double airDensity(double t, double phi) {
    const double pv = std::min(phi * saturationPressure(t), 101300.0);
    return (pv / 462 + (101300 - pv) / 287) / (273.15 + t);
}
double airCp(double t) { return 1006 + 0.05 * t; }

struct Expected {
    double twout, taout, qh;
};

// The operating point: fan share s of full speed, water flow m (kg/s). Without flow, or
// with water not above the floor 1 K over the air, nothing passes the coil.
Expected expected(const Coil& k, double tair, double phi, double twin, double s, double m) {
    if (m <= 0 || !(twin > tair + 1)) return {twin, tair, 0};
    const double area = k.a * k.b;
    // Nominal point, 40 % relative humidity: its effectiveness gives the NTU per face area.
    const double rho0 = airDensity(k.tain0, 0.4), cp0 = airCp(k.tain0);
    const double cair0 = cp0 * k.va0 / 3600 * rho0 / 1000;  // kW/K
    const double twout0 = k.twin0 - k.q0 / (k.cpw * k.nominalWaterFlow());
    const double eps0 = k.q0 / (cair0 * ((k.twin0 + twout0) / 2 - k.tain0));
    const double v0 = k.va0 / 3600 / area;
    const double ua0 = -std::log(1 - eps0) * v0 * rho0 * cp0;  // W/(m2 K)
    // At face velocity v the coefficient is ua0 (v/v0)^0.4.
    const double v = s * v0, rho = airDensity(tair, phi), cp = airCp(tair);
    const double eps = 1 - std::exp(-ua0 * std::pow(v / v0, 0.4) / (v * rho * cp));
    const double cair = cp * s * k.va0 / 3600 * rho / 1000, cw = k.cpw * m;
    // cw (twin - two) = taken ((twin + two)/2 - tair), the air taking no more than the
    // water can give without passing the air's temperature.
    const double taken = std::min(eps * cair, 2 * cw);
    double two = (cw * twin - taken * (twin / 2 - tair)) / (cw + taken / 2);
    // The floor: the water gives less, and the air takes what it gives.
    if (two < tair + 1) {
        two = tair + 1;
        return {two, tair + cw * (twin - two) / cair, cw * (twin - two)};
    }
    return {two, tair + taken / cair * ((twin + two) / 2 - tair), cw * (twin - two)};
}

BlockInstance heater(const std::vector<float>& parameters) {
    return BlockInstance(vireo_test::library("VireoST").block("st0037"), {.inputs = 5, .parameters = parameters});
}

std::vector<float> quietStep(const Coil& k, std::vector<float> inputs) {
    BlockInstance b = heater(k.parameters());
    std::vector<float> out;
    const auto m = messagesOf([&] {
        EXPECT_EQ(b.init(), 0);
        out = b.step(inputs);
    });
    EXPECT_EQ(m.codes, Codes{});
    return out;
}

double relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

}  // namespace

TEST(Airheat, TheNominalPointGivesItsHeatOutput) {
    const Coil k;
    const auto out = quietStep(k, {10, 0.4f, 70, 100, float(k.nominalWaterFlow())});
    EXPECT_LT(relative(out[qh], k.q0), 1e-4);
    EXPECT_NEAR(out[twout], k.twin0 - k.q0 / (k.cpw * k.nominalWaterFlow()), 2e-3);
    EXPECT_FLOAT_EQ(out[pel], 0.8f);
}

TEST(Airheat, OperatingPointsAgainstEffectivenessNtu) {
    const Coil k;
    for (double fan : {100.0, 60.0, 25.0})
        for (double m : {0.05, 0.3, 0.8})
            for (double tair : {-5.0, 10.0, 22.0})
                for (double twin : {45.0, 80.0}) {
                    SCOPED_TRACE(std::to_string(fan) + "% " + std::to_string(m) + " kg/s " + std::to_string(tair) + " " +
                                 std::to_string(twin));
                    const auto out = quietStep(k, {float(tair), 0.5f, float(twin), float(fan), float(m)});
                    const Expected e = expected(k, tair, 0.5, twin, fan / 100, m);
                    EXPECT_NEAR(out[twout], e.twout, 2e-3);
                    EXPECT_NEAR(out[taout], e.taout, 2e-3);
                    EXPECT_NEAR(out[qh], e.qh, 2e-4 * std::fabs(e.qh) + 1e-4);
                    // Without the floor the water gives what the air takes.
                    if (e.twout > tair + 1) {
                        const double cair = airCp(tair) * fan / 100 * k.va0 / 3600 * airDensity(tair, 0.5) / 1000;
                        EXPECT_NEAR(out[qh], cair * (out[taout] - tair), 2e-4 * std::fabs(e.qh) + 1e-3);
                    }
                }
}

// Halving the fan speed: the transfer coefficient falls by 0.5^0.4, read back from the
// effectiveness the outputs show; the fan power to an eighth.
TEST(Airheat, HalvingTheFanSpeed) {
    const Coil k;
    const auto ua = [&](const std::vector<float>& out, double share) {
        const double mean = (70 + out[twout]) / 2, eps = (out[taout] - 15) / (mean - 15);
        return -std::log(1 - eps) * share;  // NTU times the velocity share: UA at equal air properties
    };
    const auto full = quietStep(k, {15, 0.5f, 70, 100, 0.3f}), half = quietStep(k, {15, 0.5f, 70, 50, 0.3f});
    EXPECT_NEAR(ua(half, 0.5) / ua(full, 1.0), std::pow(0.5, 0.4), 2e-4);
    EXPECT_FLOAT_EQ(half[pel], full[pel] / 8);
}

// Without water flow the coil exchanges nothing: the water's outlet is its inlet and the
// air leaves as it came, water warmer or colder than the air (the second the coil of
// 15.87 kW that put out 39.6 degC for water entering at 20.27 degC).
TEST(Airheat, NoWaterFlowExchangesNothing) {
    struct Case {
        std::vector<float> parameters;
        float tair, rfair, twin, fan;
    };
    const std::vector<float> found = {15.87f, 64.13f, 0.726f, 1000, 4.19f, -7.12f, 7400, 1.68f, 1.15f, 1.05f};
    const Case cases[] = {{Coil{}.parameters(), 12, 0.5f, 60, 100}, {found, 29.94f, 0.976f, 20.27f, 41.1f}};
    for (const Case& c : cases) {
        for (const float m : {0.0f, -0.4f}) {
            SCOPED_TRACE(std::to_string(c.twin) + " " + std::to_string(m));
            BlockInstance b = heater(c.parameters);
            std::vector<float> out;
            // A flow below 0, which no stream has, is warned of; it carries nothing.
            EXPECT_EQ(messagesOf([&] {
                          EXPECT_EQ(b.init(), 0);
                          out = b.step({c.tair, c.rfair, c.twin, c.fan, m});
                      }).codes,
                      m < 0 ? Codes{209611} : Codes{});
            EXPECT_EQ(out[twout], c.twin);
            EXPECT_FLOAT_EQ(out[taout], c.tair);
            EXPECT_EQ(out[qh], 0);
            EXPECT_FLOAT_EQ(out[pel], c.parameters[7] * std::pow(c.fan / 100, 3));
        }
    }
}

// Over random nominal points (seeded; flows drawn over more than a decade, so that one in
// five or so cannot be reached) and, for each coil accepted, random air, water and fan states
// with water flows from 0.1 mg/s to 2 kg/s: a point whose effectiveness lies outside 0 to
// 1 is refused at initialisation, by the side that makes it impossible, and every other
// coil's outlets stay within the temperatures of the two inlets, its heat output what the
// water gives and what the air takes (within 1e-4 and the float outputs' rounding). Such
// points sized a coil of negative effectiveness, whose air left far below absolute zero
// (70 degC water and 10 degC air through the 20 kW coil at a tenth of its water flow:
// air out -215 degC, water out 257 degC, -235 kW, no message); the floor lifted water
// colder than the air above its own inlet (25 degC water against 30 degC air: -7.5 kW while
// the air gained 0.6 kW) and water at a trickle above the heat the air took.
TEST(Airheat, RandomNominalPointsAreRefusedOrKeepEveryOutletInPlayAndBalanced) {
    const Coil k;
    const std::vector<float> found = {15.87f, 64.13f, 0.726f, 1000, 4.19f, -7.12f, 7400, 1.68f, 1.15f, 1.05f};
    std::mt19937 random(59);
    std::uniform_real_distribution<double> unit(0, 1);
    auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    auto logBetween = [&](double low, double high) { return std::exp(between(std::log(low), std::log(high))); };
    std::vector<std::string> wrong;
    int refused = 0, accepted = 0;
    for (int n = 0; n < 101; ++n) {
        std::vector<float> p;
        if (n == 0) p = k.parameters();
        else if (n == 1) p = found;
        else if (n == 2) p = Coil{.vw0 = 0.12}.parameters();  // a tenth of the water flow
        else
            p = {float(between(1, 60)), float(between(40, 95)), float(logBetween(0.2, 10)), 1000, 4.19f,
                 float(between(-20, 25)), float(logBetween(1500, 30000)), 1, float(between(0.3, 2)), float(between(0.3, 2))};
        // The effectiveness the point asks for, as the coil's own model has it.
        const double rho0 = airDensity(p[5], 0.4), cair0 = airCp(p[5]) * p[6] / 3600 * rho0 / 1000;
        const double twout0 = p[1] - p[0] / (p[4] * p[3] * p[2] / 3600);
        const double asked = (p[0] / cair0) / ((p[1] + twout0) / 2 - p[5]);
        const int code = asked < 0 ? 305650 : asked > 1 ? 305651 : 0;
        BlockInstance b = heater(p);
        const auto m = messagesOf([&] { EXPECT_EQ(b.init(), code) << n; });
        if (code != 0) {
            EXPECT_EQ(m.codes, Codes{code}) << n;
            ++refused;
            continue;
        }
        ++accepted;
        messagesOf([&] {
            for (int i = 0; i < 60; ++i) {
                const float tair = float(between(-15, 35)), phi = float(between(0.1, 1)), twin = float(between(-5, 95)),
                            fan = float(between(10, 120)), flow = float(logBetween(1e-7, 2));
                const auto& out = b.step({tair, phi, twin, fan, flow});
                const double cw = p[4] * double(flow);
                const double cair = airCp(tair) * fan / 100 * p[6] / 3600 * airDensity(tair, phi) / 1000;
                const double low = std::min(tair, twin) - 1e-4, high = std::max(tair, twin) + 1e-4;
                const double water = cw * (twin - double(out[twout])), air = cair * (double(out[taout]) - tair);
                const double rounding = 1e-4 * std::fabs(out[qh]) + (cw + cair) * 1e-5 * (std::fabs(twin) + std::fabs(tair));
                if (!(out[twout] >= low && out[twout] <= high && out[taout] >= low && out[taout] <= high) ||
                    std::fabs(water - out[qh]) > rounding || std::fabs(air - out[qh]) > rounding)
                    wrong.push_back("coil " + std::to_string(n) + ": " + std::to_string(tair) + " degC air, " +
                                    std::to_string(twin) + " degC water at " + std::to_string(flow) + " kg/s: water out " +
                                    std::to_string(out[twout]) + ", air out " + std::to_string(out[taout]) + ", " +
                                    std::to_string(out[qh]) + " kW, the air takes " + std::to_string(air));
            }
        });  // the warnings of water too cold, gathered as the capture takes standard output
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_GE(refused, 10);
    EXPECT_GE(accepted, 50);
}

// A change during the run is held to the same rule: a water flow or an air flow changed to
// a tenth makes the nominal point impossible, and the block does not step until it is
// changed back.
TEST(Airheat, ANominalPointChangedOutOfReachStopsTheBlock) {
    const Coil k;
    BlockInstance b = heater(k.parameters());
    ASSERT_EQ(b.init(), 0);
    const std::vector<float> in = {10, 0.4f, 70, 100, 0.3f};
    const auto before = b.step(in);
    const auto m = messagesOf([&] {
        b.changeParameter(2, 0.12f);
        EXPECT_EQ(b.step({12, 0.4f, 70, 100, 0.3f}), before);  // refused: the outputs stay
        // The water flow mended, an air flow of a tenth would leave the air at 210 degC,
        // above the water's mean.
        b.changeParameter(2, float(k.vw0));
        b.changeParameter(6, 300);
        EXPECT_EQ(b.step({12, 0.4f, 70, 100, 0.3f}), before);
    });
    EXPECT_EQ(m.codes, (Codes{305650, 305651}));
    b.changeParameter(6, float(k.va0));
    EXPECT_NE(b.step({12, 0.4f, 70, 100, 0.3f}), before);
}

// Water not above the floor 1 K over the air cannot heat it, and the coil is no cooling
// coil: it exchanges nothing (the floor lifted such water above its own inlet, 25 degC
// water against 30 degC air at 0.3 kg/s taking 7.54 kW while the air gained 0.64 kW).
// Every such step with flowing water is counted, the first one reported; without flow
// nothing is exchanged without a word. Water that heats the air at a flow too small to
// stay above the floor leaves at it, the air taking what it gives, without a word.
TEST(Airheat, WaterTooColdToHeatTheAirIsCountedAndExchangesNothing) {
    const Coil k;
    struct Case {
        float tair, twin, m;
        bool tooCold;
    };
    const Case cases[] = {{30, 25, 0.3f, true}, {30, 30.5f, 0.05f, true}, {10, 11, 0.8f, true},
                          {30, 40, 0.3f, false}, {30, 40, 0.001f, false}, {30, 20, 0, false}};
    BlockInstance b = heater(k.parameters());
    int counted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tair) + " " + std::to_string(c.twin) + " " + std::to_string(c.m));
        const Expected e = expected(k, c.tair, 0.5, c.twin, 1, c.m);
        const auto m = messagesOf([&] {
            if (counted == 0) { EXPECT_EQ(b.init(), 0); }
            b.step({c.tair, 0.5f, c.twin, 100, c.m});
        });
        EXPECT_EQ(m.codes, c.tooCold && counted == 0 ? Codes{205445} : Codes{});
        counted += c.tooCold;
        EXPECT_NEAR(b.OUT[twout], e.twout, 2e-3);
        EXPECT_NEAR(b.OUT[taout], e.taout, 2e-3);
        EXPECT_NEAR(b.OUT[qh], e.qh, 2e-4 * std::fabs(e.qh) + 1e-4);
        if (c.tooCold) {
            EXPECT_EQ(b.OUT[twout], c.twin);
            EXPECT_EQ(b.OUT[taout], c.tair);
            EXPECT_EQ(b.OUT[qh], 0);
        }
    }
    EXPECT_EQ(b.OUT[twout], 20.0f);  // no flow
    const auto m = messagesOf([&] { b.last(); });
    ASSERT_EQ(m.codes, Codes{205446});
    EXPECT_EQ(m.records[0]["i8"], std::to_string(counted));
}

// Above 100 degC air at 101.3 kPa holds vapour at no more than that pressure (at 150 degC
// a relative humidity of 0.22 is steam): more is warned about once, counted at the end,
// and taken as steam, which exchanges as the relations give it (its density came out below
// 0, and the coil exchanged nothing, silently). A nominal point where the 40 per cent it
// takes passes the pressure is sized alike (at 170 degC it was refused as giving no
// coefficient).
TEST(Airheat, AirHoldingMoreVapourThanItsPressureIsTakenAsSteam) {
    const Coil k;
    struct Case {
        float tair, phi;
        bool over;
    };
    const Case cases[] = {{150, 1, true}, {120, 0.9f, true}, {150, 0.2f, false}, {130, 1, true}, {60, 1, false}};
    BlockInstance b = heater(k.parameters());
    // Air this hot is beyond what the air inlet's rule expects of outdoor air: that warning
    // (and its count) is the frame's, not the coil's.
    const auto coils = [](vireo_test::Messages m) {
        std::erase_if(m.records, [](const vireo_test::TraceRecord& r) { return r.code() / 10 == 20961; });
        m.codes = vireo_test::codesOf(m.records);
        return m;
    };
    int counted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tair) + " " + std::to_string(c.phi));
        const Expected e = expected(k, c.tair, c.phi, 200, 1, 0.3);
        const auto m = coils(messagesOf([&] {
            if (counted == 0) { EXPECT_LT(b.init(), 300000); }
            b.step({c.tair, c.phi, 200, 100, 0.3f});
        }));
        EXPECT_EQ(m.codes, c.over && counted == 0 ? Codes{200811} : Codes{});
        if (c.over && counted == 0) {
            EXPECT_NEAR(std::stod(m.records[0]["r3"]), 101300 / saturationPressure(c.tair), 1e-5);
        }
        counted += c.over;
        EXPECT_GT(e.qh, 5);
        EXPECT_NEAR(b.OUT[twout], e.twout, 2e-3);
        EXPECT_NEAR(b.OUT[taout], e.taout, 2e-3);
        EXPECT_NEAR(b.OUT[qh], e.qh, 2e-4 * e.qh);
    }
    const auto m = coils(messagesOf([&] { b.last(); }));
    ASSERT_EQ(m.codes, Codes{200812});
    EXPECT_EQ(m.records[0]["i8"], std::to_string(counted));

    Coil hot;
    hot.tain0 = 170, hot.twin0 = 250, hot.q0 = 10;
    BlockInstance sized = heater(hot.parameters());
    const auto nominal = coils(messagesOf([&] {
        EXPECT_LT(sized.init(), 300000);  // air this hot draws the range warning of a slip
        sized.step({170, 0.4f, 250, 100, float(hot.nominalWaterFlow())});
    }));
    EXPECT_EQ(nominal.codes, Codes{200811});
    EXPECT_LT(relative(sized.OUT[qh], hot.q0), 1e-4);
}

TEST(Airheat, AStoppedFanIsReportedEveryStepAndRunsAt20Percent) {
    const Coil k;
    const auto at20 = quietStep(k, {10, 0.5f, 70, 20, 0.3f});
    for (float fan : {0.0f, -30.0f}) {
        BlockInstance b = heater(k.parameters());
        const auto m = messagesOf([&] {
            EXPECT_EQ(b.init(), 0);
            b.step({10, 0.5f, 70, fan, 0.3f});
            b.step({10, 0.5f, 70, fan, 0.3f});
        });
        EXPECT_EQ(m.codes, (Codes{306026, 306026})) << fan;
        EXPECT_EQ(b.OUT, at20) << fan;
    }
}

TEST(Airheat, ParametersAreCheckedAtInitialisation) {
    const Coil k;
    struct Case {
        int parameter;
        float value;
        int code;
    };
    for (const Case c : {Case{2, 0, 305442}, Case{3, -1, 305442}, Case{6, 0, 305442}, Case{8, 0, 305442},
                         Case{9, -2, 305442}, Case{4, 0, 305193}, Case{0, INFINITY, 305189}, Case{5, -INFINITY, 305189}}) {
        auto p = k.parameters();
        p[static_cast<std::size_t>(c.parameter)] = c.value;
        BlockInstance b = heater(p);
        const auto m = messagesOf([&] { EXPECT_EQ(b.init(), c.code); });
        ASSERT_EQ(m.codes, Codes{c.code}) << c.parameter;
        EXPECT_EQ(m.records[0]["i10"], std::to_string(c.parameter + 1));
    }
    // A nominal point whose mean water temperature is the air inlet's, or air below
    // absolute zero, sizes no coil.
    for (const auto& change : {std::vector<float>{0, 10}, std::vector<float>{20, 70, -280}}) {
        auto p = k.parameters();
        p[0] = change[0], p[1] = change[1];
        if (change.size() > 2) p[5] = change[2];
        BlockInstance b = heater(p);
        EXPECT_EQ(messagesOf([&] { EXPECT_EQ(b.init(), 305443); }).codes, Codes{305443});
    }
}
