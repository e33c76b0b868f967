// The solar air collectors through the block harness. SCAIRC against the flat-plate
// theory it rests on (Duffie and Beckman, Solar Engineering of Thermal Processes, 6.14:
// F_R = m c_p / (A U_L) (1 - exp(-A U_L F' / (m c_p))), Q_u = A F_R (G tau-alpha -
// U_L (t_i - t_a))) with the air properties of the utility library at its mean air
// temperature; the gap convection against Hollands et al. (1976) written here. SCAIRCD
// against the energy balance of one segment's sub-step, its sub-steps, its bounds, the
// segment's equations integrated in fine steps and SCAIRC's steady state. Then bad
// parameters and inputs.
#include "block_harness.h"
#include "message_capture.h"
#include "vireo_tools.h"

#include "../../blocks/st/src/air_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using vireo_test::BlockInstance;
using vireo_test::messagesOf;

namespace {

vireo_test::BlockFunction block(const char* routine) { return vireo_test::library("VireoST").block(routine); }

// A field of two collectors of 2 m by 1 m in series, square channels of 5 cm.
struct Collector {
    float ns = 2, np = 1, tilt = 45, length = 2, width = 1, height = 0.05f, channelWidth = 0.05f, channels = 19,
          fin = 0.001f, tauAlpha = 0.8f, insulation = 0.05f, insulationLambda = 0.04f, finLambda = 200,
          coverE = 0.88f, absorberE = 0.9f, underE = 0.9f, backE = 0.9f, gap = 0.025f;
    // SCAIRCD's back plate and absorber: thickness, density, heat capacity.
    float backThickness = 0.001f, backDensity = 7800, backCp = 500, absorberDensity = 2700, absorberCp = 900;

    std::vector<float> list() const {
        return {ns, np, tilt, length, width, height, channelWidth, channels, fin, tauAlpha, insulation,
                insulationLambda, finLambda, coverE, absorberE, underE, backE, gap};
    }
    std::vector<float> dynamic() const {
        std::vector<float> p = list();
        p.insert(p.end(), {backThickness, backDensity, backCp, absorberDensity, absorberCp});
        return p;
    }
    double area() const { return double(length) * width * ns * np; }
};

BlockInstance scairc(const Collector& c, int inputs = 6) {
    BlockInstance b(block("st0001"), {.inputs = inputs, .parameters = c.list()});
    EXPECT_EQ(b.init(), 0);
    return b;
}
BlockInstance scaircd(const Collector& c, int inputs = 7) {
    BlockInstance b(block("st0029"), {.inputs = inputs, .parameters = c.dynamic()});
    EXPECT_EQ(b.init(), 0);
    return b;
}

// Capacity flow (W/K) of a volume flow of air by the utility library.
double capacityFlow(double t, double flow, float p) {
    const float x = static_cast<float>(t);
    return double(airrho(&x, &p)) * flow * aircp(&x);
}

int initStatus(const char* routine, const std::vector<float>& parameters, int inputs) {
    BlockInstance b(block(routine), {.inputs = inputs, .parameters = parameters});
    return b.init();
}

}  // namespace

TEST(Scairc, FlatPlateIdentitiesHoldOnItsOwnOutputs) {
    const Collector c;
    struct Case {
        float flow, inlet, g, ambient, wind;
    };
    // Laminar and turbulent channels, gain and loss, a warm inlet at night.
    for (const Case k : {Case{0.03f, 20, 800, 15, 2}, Case{0.12f, 30, 600, 10, 4}, Case{0.05f, 40, 0, 5, 1},
                         Case{0.01f, 10, 1000, 25, 0}}) {
        BlockInstance b = scairc(c);
        const std::vector<float>& out = b.step({k.flow, k.inlet, k.g, k.ambient, k.wind, 95000});
        const double a = c.area(), ul = out[5], fdash = out[6], mcp = capacityFlow(out[4], k.flow, 95000);
        const double fr = mcp / (a * ul) * -std::expm1(-a * ul * fdash / mcp);
        const double qu = a * out[7] * (k.g * c.tauAlpha - ul * (k.inlet - k.ambient));
        SCOPED_TRACE(testing::Message() << "flow " << k.flow << " g " << k.g);
        EXPECT_NEAR(out[7], fr, 2e-3 * fr);
        EXPECT_NEAR(out[1], qu, 1e-3 * std::fabs(qu) + 0.05);
        EXPECT_NEAR(out[0], k.inlet + out[1] / mcp, 0.01);
        EXPECT_NEAR(out[2], k.g > 0 ? out[1] / (a * k.g) : 0.0, 1e-4);
        EXPECT_TRUE(fdash > 0.3 && fdash < 1 && ul > 2 && ul < 15);
    }
}

TEST(Scairc, NullStatePressureTiltAndFlowFloor) {
    const Collector c;
    BlockInstance b = scairc(c);
    std::vector<float> out = b.step({0.05f, 12, 0, 12, 3, 100000});
    EXPECT_NEAR(out[1], 0, 1e-3);
    EXPECT_NEAR(out[0], 12, 1e-4);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_NEAR(out[3], 12, 1e-3);

    // Five inputs: 100 000 Pa, not the standard atmosphere.
    BlockInstance five = scairc(c, 5);
    const std::vector<float> in = {0.05f, 20, 700, 10, 2};
    out = five.step(in);
    EXPECT_EQ(b.step({0.05f, 20, 700, 10, 2, 100000}), out);
    EXPECT_NE(b.step({0.05f, 20, 700, 10, 2, 101325}), out);
    EXPECT_EQ(five.RP[0], 100000.0f);

    Collector steep = c, steeper = c;
    steep.tilt = 75;
    steeper.tilt = 80;
    BlockInstance s75 = scairc(steep), s80 = scairc(steeper);
    EXPECT_EQ(s75.step({0.05f, 20, 700, 10, 2, 100000}), s80.step({0.05f, 20, 700, 10, 2, 100000}));

    // No flow: coefficients at the least flow, the outlet is the inlet.
    for (float flow : {0.0f, -1.0f}) {
        out = b.step({flow, 20, 700, 10, 2, 100000});
        EXPECT_EQ(out[0], 20.0f);
        EXPECT_GT(out[3], 40.0f);  // the absorber stagnates hot
        EXPECT_TRUE(std::isfinite(out[1]));
    }
}

TEST(AirCollectorCoefficients, HollandsGapConvectionAndTheSkyLimit) {
    namespace ac = vireo::st::aircollector;
    // Hollands, Unny, Raithby and Konicek (1976), tilt up to 75 degrees.
    const auto hollands = [](double ra, double tiltDegrees) {
        const double b = tiltDegrees * std::numbers::pi / 180, rc = ra * std::cos(b);
        const double x1 = std::max(0.0, 1 - 1708 / rc), x2 = std::max(0.0, std::cbrt(rc / 5830) - 1);
        return 1 + 1.44 * x1 * (1 - 1708 * std::pow(std::sin(1.8 * b), 1.6) / rc) + x2;
    };
    for (double tilt : {0.0, 30.0, 60.0, 75.0}) {
        // Below the critical Rayleigh number the gap only conducts.
        EXPECT_NEAR(ac::gapNusselt(1700 / std::cos(tilt * std::numbers::pi / 180), tilt), 1.0, 1e-12);
        EXPECT_EQ(ac::gapNusselt(0, tilt), 1.0);
        for (double ra : {5e3, 3e4, 2e5, 1e6}) EXPECT_NEAR(ac::gapNusselt(ra, tilt), hollands(ra, tilt), 1e-6 * ra);
    }
    // Cover to sky: singular where the cover meets the ambient, held at 50 W/(m2 K);
    // 4 where they are equal; never below 0.
    const double sky = ac::skyTemperature(10);
    EXPECT_EQ(ac::skyRadiation(0.88, 10, sky, 10), 4.0);
    EXPECT_LE(ac::skyRadiation(0.88, 10 + 1e-9, sky, 10), 50.0);
    EXPECT_GE(ac::skyRadiation(0.88, 10 - 1e-9, sky, 10), 0.0);
    const double kc = 40 + 273.15, ks = sky + 273.15;
    EXPECT_NEAR(ac::skyRadiation(0.88, 40, sky, 10),
                5.6703e-8 * 0.88 * (kc * kc + ks * ks) * (kc + ks) * (40 - sky) / 30, 1e-9);
}

TEST(Scairc, UnsettledStepsAreWarnedOnceAndCountedAtTheEnd) {
    // Near Reynolds number 3100 the channel correlation switches; some flows there
    // flip between the two branches from pass to pass.
    const Collector c;
    BlockInstance b = scairc(c);
    int unsettled = 0;
    const auto m = messagesOf([&] {
        for (int i = 0; i < 2500; ++i) {
            const float flow = 0.03f + 0.00002f * static_cast<float>(i);
            b.step({flow, 20, 900, 10, 1, 100000});
            unsettled = b.IP[10];
        }
        b.last();
    });
    ASSERT_GE(unsettled, 2);
    EXPECT_EQ(std::count(m.codes.begin(), m.codes.end(), 205098), 1);
    EXPECT_EQ(m.codes.back(), 205062);
    EXPECT_EQ(m.codes.size(), 2u);
}

TEST(AirCollectors, ParametersAreRefusedAtInitialisation) {
    const Collector c;
    struct Case {
        int parameter;
        float value;
        int code;
    };
    for (const char* routine : {"st0001", "st0029"}) {
        const int inputs = routine[5] == '1' ? 6 : 7;
        const auto parameters = [&](int i, float v) {
            std::vector<float> p = routine[5] == '1' ? c.list() : c.dynamic();
            p[static_cast<std::size_t>(i)] = v;
            return p;
        };
        for (const Case k : {Case{3, 0.1f, 305176}, Case{4, 0, 305168}, Case{7, 0.4f, 305169},
                             Case{0, 0.4f, 305170}, Case{1, 0.49f, 305170}, Case{9, 0, 305171},
                             Case{10, -0.01f, 305172}, Case{11, 0, 305173}, Case{12, 0, 305173},
                             Case{13, 1.1f, 305112}, Case{16, -0.1f, 305112}, Case{8, 0, 305169},
                             Case{17, 0, 308001}, Case{2, -5, 305214}}) {
            SCOPED_TRACE(testing::Message() << routine << " parameter " << k.parameter);
            const auto m = messagesOf([&] { EXPECT_EQ(initStatus(routine, parameters(k.parameter, k.value), inputs), k.code); });
            EXPECT_EQ(m.codes, std::vector<int>{k.code});
        }
        // The wide-channel warnings do not hide an error: a length of 0.1 m with channels
        // twice as wide as high starts no run.
        std::vector<float> p = parameters(3, 0.1f);
        p[6] = 0.1f;
        const auto m = messagesOf([&] { EXPECT_EQ(initStatus(routine, p, inputs), 305176); });
        EXPECT_EQ(m.codes, (std::vector<int>{305176, 205174, 205175}));
        p[3] = 2;
        EXPECT_EQ(initStatus(routine, p, inputs), 205174);
    }
    // SCAIRCD: capacities and a row of at most 999 segments.
    for (int i = 18; i <= 22; ++i) EXPECT_NE(initStatus("st0029", [&] { auto p = c.dynamic(); p[i] = 0; return p; }(), 7), 0);
    Collector longRow = c;
    longRow.ns = 50;  // 100 m
    BlockInstance b(block("st0029"), {.inputs = 7, .parameters = longRow.dynamic()});
    EXPECT_EQ(b.init(), 306028);
    EXPECT_EQ(b.IP[10], 0);
    longRow.ns = 49;  // 98 m: 981 nodes
    BlockInstance fits(block("st0029"), {.inputs = 7, .parameters = longRow.dynamic()});
    EXPECT_EQ(fits.init(), 0);
    EXPECT_EQ(fits.IP[10], 981);
    fits.step({0.3f, 20, 800, 10, 2, 0, 100000});
    const std::vector<float>& out = fits.step({0.3f, 20, 800, 10, 2, 3600, 100000});
    for (float x : out) EXPECT_TRUE(std::isfinite(x));
}

TEST(Scaircd, OneSegmentConservesTheEnergyOfItsSubStep) {
    // A collector of 0.15 m is one segment. From the ambient start nothing is lost in the
    // first sub-step, so what the sun brings is what absorber, back plate and air take up.
    // At the least flow, hot air meeting the cold plates would leave colder than all of
    // them as the mean halfway between its inlet and outlet has it; it leaves at the
    // coldest surface's temperature, and the balance still holds.
    Collector c;
    c.ns = 1;
    c.length = 0.15f;
    struct Case {
        float flow, inlet, dt;
    };
    for (const Case k : {Case{0.005f, 18, 60}, Case{0.005f, 18, 25}, Case{0, 80, 60}, Case{0.0003f, 60, 60}}) {
        SCOPED_TRACE(testing::Message() << "flow " << k.flow << ", inlet " << k.inlet << ", " << k.dt << " s");
        BlockInstance b = scaircd(c);
        EXPECT_EQ(b.IP[10], 2);
        b.step({k.flow, k.inlet, 700, 10, 3, 0, 100000});
        const std::vector<float>& out = b.step({k.flow, k.inlet, 700, 10, 3, k.dt, 100000});
        const double a = c.area();
        const double absorber = double(c.absorberDensity) * c.absorberCp *
                                (c.fin * a + 2 * (1 + c.channels) * c.fin * c.height * c.np * c.length);
        const double back = a * c.backThickness * c.backDensity * c.backCp;
        const double air = capacityFlow(k.inlet, std::max(k.flow, 0.0001f), 100000) * k.dt;
        const double sun = 700.0 * c.tauAlpha * a * k.dt;
        const double taken = absorber * (out[1] - 10) + back * (out[2] - 10) + air * (out[0] - k.inlet);
        EXPECT_NEAR(taken, sun, 2e-4 * sun);
        EXPECT_GT(out[1], 10.0f);
        EXPECT_GE(out[0], std::min({k.inlet, 10.0f, out[1], out[2]}) - 1e-4f);
        EXPECT_LE(out[0], std::max({k.inlet, 10.0f, out[1], out[2]}) + 1e-4f);
    }
}

// A row of 40 segments carries one mass flow, the air's density at the inlet times the
// volume flow: in the first sub-step from the ambient start nothing is lost, so the sun
// on the row and what the air brings at that mass flow (its heat capacity at the mean of
// inlet and outlet) is what the plates of all segments take up. Hot air through a cold
// row shows it most: with each segment's volume flow taken at its own air, the air gained
// mass as it cooled and the row took up 5 % more than came in at 0.02 m3/s, 17 % at 0.08.
TEST(Scaircd, ARowCarriesOneMassFlowAndConservesTheEnergyOfItsSubStep) {
    const Collector c;  // two collectors of 2 m in series: 40 segments
    for (const float flow : {0.005f, 0.02f, 0.08f})
        for (const float inlet : {10.0f, 80.0f}) {
            SCOPED_TRACE(testing::Message() << "flow " << flow << ", inlet " << inlet);
            BlockInstance b = scaircd(c);
            const int segments = b.IP[10] - 1;
            ASSERT_EQ(segments, 40);
            b.step({flow, inlet, 700, 10, 3, 0, 100000});
            const std::vector<float>& out = b.step({flow, inlet, 700, 10, 3, 20, 100000});
            double absorber = 0, back = 0;  // mean rise of the segments' plates
            for (int j = 0; j < segments; ++j) {
                absorber += (b.RP[std::size_t(8 + 3 * j)] - 10.0) / segments;
                back += (b.RP[std::size_t(9 + 3 * j)] - 10.0) / segments;
            }
            const double a = c.area(), length = double(c.length) * c.ns;
            const double plates =
                double(c.absorberDensity) * c.absorberCp *
                    (c.fin * a + 2 * (1 + c.channels) * c.fin * c.height * c.np * length) * absorber +
                a * c.backThickness * c.backDensity * c.backCp * back;
            float p = 100000, at = inlet, mean = (inlet + out[0]) / 2;
            const double air = double(airrho(&at, &p)) * flow * aircp(&mean) * (out[0] - inlet) * 20;
            const double sun = 700.0 * c.tauAlpha * a * 20;
            EXPECT_NEAR(plates + air, sun, 3e-4 * std::max(sun, std::fabs(air)));
        }
}

TEST(Scaircd, SubStepsNullStateAndRepeatedCalls) {
    const Collector c;
    const std::vector<float> in = {0.05f, 20, 750, 12, 2};
    const auto at = [&](float t) {
        std::vector<float> x = in;
        x.insert(x.end(), {t, 100000});
        return x;
    };
    BlockInstance once = scaircd(c), thrice = scaircd(c);
    EXPECT_EQ(once.step(at(0)), std::vector<float>(4, 12.0f));
    once.step(at(600));
    thrice.step(at(0));
    thrice.step(at(600));
    const std::vector<float> a = once.step(at(750));
    thrice.step(at(660));
    thrice.step(at(720));
    const std::vector<float> b = thrice.step(at(750));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 1e-4);
    // Same time or earlier: the last outputs, no temperature changes.
    const std::vector<float> rp = thrice.RP;
    EXPECT_EQ(thrice.step({1, 60, 0, -5, 9, 750, 100000}), b);
    EXPECT_EQ(thrice.step({1, 60, 0, -5, 9, 700, 100000}), b);
    EXPECT_TRUE(std::equal(rp.begin() + 7, rp.end(), thrice.RP.begin() + 7));

    // No sun, inlet and surroundings at one temperature: nothing moves.
    BlockInstance still = scaircd(c, 6);
    still.step({0.05f, 8, 0, 8, 2, 0});
    for (int h = 1; h <= 4; ++h) {
        const std::vector<float>& out = still.step({0.05f, 8, 0, 8, 2, 900.0f * h});
        for (float x : out) EXPECT_NEAR(x, 8, 1e-3);
    }
}

TEST(Scaircd, LightAbsorberStaysBoundedAndFollowsTheSteadyField) {
    // Foil of 0.1 mm: far lighter than the 60 s sub-step can carry explicitly.
    Collector light;
    light.fin = 0.0001f;
    light.absorberDensity = 100;
    light.backThickness = 0.0001f;
    BlockInstance b = scaircd(light);
    b.step({0.05f, 15, 0, 10, 2, 0, 100000});
    for (int hour = 1; hour <= 24; ++hour) {
        const double g = std::max(0.0, 900 * std::sin((hour - 6) * std::numbers::pi / 12));
        const std::vector<float>& out = b.step({0.05f, 15, static_cast<float>(g), 10, 2, 3600.0f * hour, 100000});
        for (float x : out) {
            EXPECT_GT(x, -20.0f);
            EXPECT_LT(x, 150.0f);
        }
    }

    // Settled under steady weather, the outlet rise of SCAIRCD follows SCAIRC's: the two
    // differ in how they average along the flow, not in the physics.
    const Collector c;
    for (float flow : {0.03f, 0.08f}) {
        BlockInstance dyn = scaircd(c), steady = scairc(c);
        std::vector<float> out;
        for (int s = 0; s <= 20; ++s) out = dyn.step({flow, 20, 800, 12, 2, 600.0f * s, 100000});
        const float rise = steady.step({flow, 20, 800, 12, 2, 100000})[0] - 20;
        SCOPED_TRACE(flow);
        EXPECT_GT(rise, 5.0f);
        EXPECT_NEAR(out[0] - 20, rise, 0.15 * rise);
    }
}

namespace {

namespace ac = vireo::st::aircollector;

ac::Build buildOf(const Collector& c) {
    ac::Build b;
    b.series = c.ns;
    b.rows = c.np;
    b.tilt = c.tilt;
    b.length = c.length;
    b.width = c.width;
    b.height = c.height;
    b.channelWidth = c.channelWidth;
    b.channels = c.channels;
    b.finThickness = c.fin;
    b.tauAlpha = c.tauAlpha;
    b.insulationThickness = c.insulation;
    b.insulationConductivity = c.insulationLambda;
    b.finConductivity = c.finLambda;
    b.coverEmissivity = c.coverE;
    b.absorberEmissivity = c.absorberE;
    b.underEmissivity = c.underE;
    b.backEmissivity = c.backE;
    b.gap = c.gap;
    return b;
}

// A row of the collector's segments from 10 degC, stepped `parts` times over `length`
// seconds of sun at 700 W/m2 on an inlet; what each step took.
struct Stepped {
    std::vector<ac::Segment> row;
    std::vector<ac::RowStep> steps;
};
Stepped stepRow(const Collector& c, double inlet, double length, int parts = 1) {
    const auto segments = static_cast<std::size_t>(std::trunc(1.0f + c.ns * c.length / 0.1f) - 1);
    Stepped s{std::vector<ac::Segment>(segments, {10, 10, 10}), {}};
    const ac::Plates plates{double(c.absorberDensity) * c.absorberCp, double(c.backThickness) * c.backDensity * c.backCp};
    for (int k = 0; k < parts; ++k)
        s.steps.push_back(ac::advanceRow(s.row, buildOf(c), plates, {0.05, inlet, 700, 10, 2, 100000}, length / parts));
    return s;
}

// One segment's equations, integrated here in classical Runge-Kutta steps of a quarter of
// either plate's shortest time constant: absorber and back plate with their capacities
// (J/K), the air without one, exchanging heat at its mean halfway between inlet and
// outlet. The coefficients are the module's, taken anew at each step's start.
struct Settled {
    double outlet, absorber, back;
};
Settled integrateSegment(const ac::Build& c, double area, double absorber, double back, const ac::Weather& w,
                         ac::Segment s, double length) {
    const ac::Channel k = ac::channel(c, w.inlet, w.flow, w.pressure, 0);
    const double air = capacityFlow(w.inlet, w.flow, w.pressure), toP = k.hcpf * area, toB = k.hcbf * area;
    const double sun = w.irradiance * c.tauAlpha * area, sky = ac::skyTemperature(w.ambient);
    const double down = area / (0.04 + c.insulationThickness / c.insulationConductivity);
    const auto outlet = [&](double p, double b) {
        return (air * w.inlet + toP * (p - w.inlet / 2) + toB * (b - w.inlet / 2)) / (air + (toP + toB) / 2);
    };
    for (double t = 0; t < length;) {
        const ac::Losses l = ac::losses(c, s.absorber, s.cover, s.back, w.ambient, sky, w.wind, w.pressure);
        const double up = l.uf * area, between = l.hrpb * area;
        const auto rate = [&](double p, double b) {
            const double mean = (w.inlet + outlet(p, b)) / 2;
            return std::array<double, 2>{
                (sun - up * (p - w.ambient) - between * (p - b) - toP * (p - mean)) / absorber,
                (between * (p - b) - down * (b - w.ambient) - toB * (b - mean)) / back};
        };
        const double d =
            std::min({length - t, absorber / (up + between + toP) / 4, back / (between + down + toB) / 4});
        const double p = s.absorber, b = s.back;
        const auto k1 = rate(p, b), k2 = rate(p + d / 2 * k1[0], b + d / 2 * k1[1]),
                   k3 = rate(p + d / 2 * k2[0], b + d / 2 * k2[1]), k4 = rate(p + d * k3[0], b + d * k3[1]);
        s.absorber += d / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]);
        s.back += d / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]);
        s.cover = l.cover(s.absorber, w.ambient);
        t += d;
    }
    return {outlet(s.absorber, s.back), s.absorber, s.back};
}

}  // namespace

// A step's work is bounded: where a plate would lose more in a sub-step than it holds
// (light plates, a row far from the ambient) the sub-steps shorten only down to an equal
// share of the step among 1e5 / segments of them, about a tenth of a second's work here,
// whatever the state; beyond what a plate holds its exchanges move towards the
// sub-step's end. The outlet and the plates then follow the same step taken a minute at a
// time within 0.01 K, where the sub-steps could shorten as far as the plates asked.
TEST(Scaircd, AStepsWorkIsBoundedAndKeepsItsAccuracy) {
    constexpr double kMostSegmentSteps = 1e5;
    Collector light;  // foil of 0.1 mm, far lighter than a 60 s sub-step can carry explicitly
    light.fin = 0.0001f;
    light.absorberDensity = 100;
    light.backThickness = 0.0001f;
    Collector longLight = light;
    longLight.ns = 49;  // 98 m: 980 segments
    Collector feather;
    feather.absorberDensity = 1e-30f;
    feather.backDensity = 1e-30f;
    struct Case {
        Collector c;
        double inlet, length;
    };
    for (const Case& k : {Case{Collector{}, 1e30, 3600}, Case{Collector{}, -1e30, 3600}, Case{Collector{}, 1e4, 3600},
                          Case{light, 20, 3600}, Case{longLight, 20, 600}, Case{feather, 20, 86400}}) {
        const Stepped s = stepRow(k.c, k.inlet, k.length);
        SCOPED_TRACE(testing::Message() << k.c.ns << " in series, inlet " << k.inlet << ", " << k.length << " s");
        EXPECT_LE(double(s.steps[0].subSteps) * double(s.row.size()), kMostSegmentSteps);
        EXPECT_TRUE(std::isfinite(s.steps[0].outlet));
        for (const ac::Segment& t : s.row) EXPECT_TRUE(std::isfinite(t.cover + t.absorber + t.back));
    }
    // The long foil row is held to its bound; taken a minute at a time it is not.
    const Stepped once = stepRow(longLight, 20, 600), minutes = stepRow(longLight, 20, 600, 10);
    const int bound = int(kMostSegmentSteps / 980);
    EXPECT_EQ(once.steps[0].subSteps, bound);
    int taken = 0;
    for (const ac::RowStep& m : minutes.steps) {
        EXPECT_LT(m.subSteps, bound);
        taken += m.subSteps;
    }
    EXPECT_GT(taken, 2 * bound);
    EXPECT_NEAR(once.steps[0].outlet, minutes.steps.back().outlet, 0.01);
    for (std::size_t j = 0; j < once.row.size(); ++j) {
        EXPECT_NEAR(once.row[j].absorber, minutes.row[j].absorber, 0.01) << j;
        EXPECT_NEAR(once.row[j].back, minutes.row[j].back, 0.01) << j;
    }
    // An hour of the ordinary collector is 60 sub-steps of a minute.
    EXPECT_EQ(stepRow(Collector{}, 20, 3600).steps[0].subSteps, 60);
}

// Plates of any mass over random states of a one-segment collector, every other one light
// (20 to 80 kg/m3): a sub-step's exchange with the air outweighed what such a plate held,
// so its start temperature counted against it and it swung past the air and everything
// about it (up to 42 K beyond them here), and went on swinging from step to step. Taken
// as one sub-step (shorter than either plate takes to lose what it holds), outlet, plates
// and cover stay within the temperatures in play: the inlet, the ambient, the plates'
// own, and above them what the sun brings the absorber alone in the sub-step; and what
// the sun brings less what the air takes away and the plates store is what leaves through
// cover and insulation, between those losses at the plates' start and end temperatures
// (to the rounding of doubles). Light plates then take a step of one to two minutes, in
// several sub-steps: such plates follow the air within seconds, and the outlet and the
// plates meet the segment's equations integrated here in fine steps within 0.01 K (the
// swinging plates missed them by up to 0.5 K).
TEST(Scaircd, PlatesOfAnyMassStayWithinTheTemperaturesInPlay) {
    std::mt19937 random(52);
    const auto draw = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int n = 0; n < 160; ++n) {
        const bool light = n % 2 == 0, sunny = n / 2 % 2 == 1;
        Collector one;
        one.ns = 1;
        one.length = 0.15f;
        one.absorberDensity = float(light ? draw(20, 80) : draw(500, 8000));
        one.backDensity = float(light ? draw(20, 80) : draw(500, 8000));
        const ac::Build c = buildOf(one);
        const double a = c.area();
        const double fins = 2 * (1 + c.channels) * c.finThickness * c.height * c.rows * c.length;
        const double absorber = double(one.absorberDensity) * one.absorberCp * (c.finThickness * a + fins);
        const double back = a * one.backThickness * one.backDensity * one.backCp;
        const ac::Weather w{draw(0.01, 0.3), draw(-10, 110), sunny ? draw(100, 1000) : 0.0, draw(-10, 35), draw(0, 8),
                            100000};
        const double tp = draw(-10, 110), tb = tp + draw(-10, 10);
        const ac::Segment start{tp - (tp - w.ambient) / 2, tp, tb};
        const ac::Losses l =
            ac::losses(c, tp, start.cover, tb, w.ambient, ac::skyTemperature(w.ambient), w.wind, w.pressure);
        const double ub = 1 / (0.04 + c.insulationThickness / c.insulationConductivity);
        const double holds = std::min({60.0, back / ((l.hrpb + ub) * a), absorber / ((l.uf + l.hrpb) * a)});
        const double h = draw(0.3, 1) * holds;
        const ac::Plates plates{double(one.absorberDensity) * one.absorberCp,
                                double(one.backThickness) * one.backDensity * one.backCp};
        std::vector<ac::Segment> row{start};
        const ac::RowStep step = ac::advanceRow(row, c, plates, w, h);
        const ac::Segment& end = row[0];
        SCOPED_TRACE(testing::Message() << "state " << n << ": plates " << one.absorberDensity << " and "
                                        << one.backDensity << " kg/m3 from " << tp << " and " << tb << " degC, inlet "
                                        << w.inlet << ", ambient " << w.ambient << ", " << w.irradiance << " W/m2, "
                                        << w.flow << " m3/s, " << h << " s");
        ASSERT_EQ(step.subSteps, 1);
        const double sun = w.irradiance * c.tauAlpha * a * h;
        const double lowest = std::min({w.inlet, w.ambient, tp, tb}), highest = std::max({w.inlet, w.ambient, tp, tb});
        for (const double t : {step.outlet, end.absorber, end.back, end.cover}) {
            EXPECT_GE(t, lowest - 1e-9);
            EXPECT_LE(t, highest + sun / absorber + 1e-9);
        }
        const double taken = capacityFlow(w.inlet, w.flow, w.pressure) * h * (step.outlet - w.inlet);
        const double stored = absorber * (end.absorber - tp) + back * (end.back - tb);
        const double up0 = l.uf * a * h * (tp - w.ambient), up1 = l.uf * a * h * (end.absorber - w.ambient);
        const double down0 = ub * a * h * (tb - w.ambient), down1 = ub * a * h * (end.back - w.ambient);
        const double lost = sun - taken - stored;
        const double largest = std::max({sun, std::fabs(taken), std::fabs(stored), std::fabs(up0), std::fabs(up1)});
        EXPECT_GE(lost, std::min(up0, up1) + std::min(down0, down1) - 1e-9 * largest);
        EXPECT_LE(lost, std::max(up0, up1) + std::max(down0, down1) + 1e-9 * largest);

        if (!light) continue;
        const double minutes = draw(60, 120);
        row = {start};
        const double outlet = ac::advanceRow(row, c, plates, w, minutes).outlet;
        const Settled fine = integrateSegment(c, a, absorber, back, w, start, minutes);
        EXPECT_NEAR(outlet, fine.outlet, 0.01);
        EXPECT_NEAR(row[0].absorber, fine.absorber, 0.01);
        EXPECT_NEAR(row[0].back, fine.back, 0.01);
    }
}

TEST(AirCollectors, ZeroNegativeAndEqualInputsGiveFiniteOutputs) {
    const Collector c;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> inputs = {
        {0, 0, 0, 0, 0}, {-1, -40, -100, -40, -10}, {1, 20, 20, 20, 20}, {1e-9f, 300, 1400, -50, 40}, {0.05f, nan, 500, 10, 1}};
    BlockInstance steady = scairc(c), dyn = scaircd(c);
    float t = 0;
    messagesOf([&] {
        for (const auto& in : inputs) {
            std::vector<float> s = in, d = in;
            s.push_back(100000);
            d.insert(d.end(), {t += 600, 100000});
            for (float x : steady.step(s)) EXPECT_TRUE(std::isfinite(x));
            for (float x : dyn.step(d)) EXPECT_TRUE(std::isfinite(x));
        }
        // A pressure of 0 computes nothing.
        for (float x : steady.step({0.05f, 20, 500, 10, 1, 0})) EXPECT_TRUE(std::isfinite(x));
        for (float x : dyn.step({0.05f, 20, 500, 10, 1, t + 600, 0})) EXPECT_TRUE(std::isfinite(x));
    });
}
