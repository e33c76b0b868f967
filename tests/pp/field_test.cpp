// The solar-field blocks against closed forms written here: the tracking angle of a
// one-axis collector, the focal length of a parabola and the incidence angle on a tilted
// surface (Duffie & Beckman, Solar Engineering of Thermal Processes, eq. 1.6.3), the
// receiver's fixed point with its Stefan-Boltzmann loss and its energy balance, the pipe's
// exponential loss against a march along it; and the edge cases of the blocks.
#include "message_capture.h"
#include "pp_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using pp_test::deg;
using pp_test::instance;
using pp_test::rad;

namespace {

// TRACK parameters: mode, lowest elevation, azimuth range, drive powers, stow.
std::vector<float> trackParameters(float mode) { return {mode, 5, 60, 300, 50, 80, 170, 10}; }

// A receiver's parameters by name, as the tests draw them.
struct ReceiverModel {
    float area, cp, loss, emittance, eta1, eta2, capacity, coupling;
    std::vector<float> parameters() const { return {area, cp, loss, emittance, eta1, eta2, 10, capacity, coupling}; }
    // What the receiver gains at the mean fluid temperature t (W), its radiation in kelvin.
    double gain(double irradiance, double t, double ambient) const {
        return double(eta1) * eta2 * area * irradiance - double(loss) * area * (t - ambient) -
               double(area) * emittance * 5.67e-8 * (std::pow(t + 273.15, 4) - std::pow(ambient + 273.15, 4));
    }
    // The temperature at which it gains nothing, by bisection: the hottest a fluid or mass
    // it heats can get.
    double stagnation(double irradiance, double ambient) const {
        double low = -273.15, high = 1e5;
        for (int k = 0; k < 200; ++k) (gain(irradiance, (low + high) / 2, ambient) > 0 ? low : high) = (low + high) / 2;
        return low;
    }
};

// One step of a receiver with flow whose mass starts at `mass`: the gain at the mean
// fluid temperature, what the fluid takes and what the mass stores (W), and how far the
// outlet and the mass lie outside the temperatures in play (K, 0 within them: the inlet,
// ambient, the mass's start and the stagnation temperature).
struct ReceiverBalance {
    double gain, useful, stored, gainAtOutlet, rounding, beyond;
};
ReceiverBalance receiverStep(const ReceiverModel& r, float mass, float irradiance, float inlet, float flow, float ambient,
                             float ts, vireo_test::BlockInstance& b) {
    b.step({irradiance, inlet, flow, ambient, 0});  // the first step integrates nothing
    b.RP[2] = mass;
    const auto out = b.step({irradiance, inlet, flow, ambient, ts});
    const double lowest = std::min({double(inlet), double(ambient), double(mass)});
    const double highest = std::max({double(inlet), double(mass), r.stagnation(irradiance, ambient)});
    double beyond = 0;
    for (float t : {out[0], out[2]}) beyond = std::max({beyond, lowest - t, t - highest});
    if (!std::isfinite(out[0]) || !std::isfinite(out[2])) beyond = INFINITY;
    // The outputs are floats: an ulp of the outlet and of the mass, in W.
    const double ulp = 1.2e-7;
    return {r.gain(irradiance, (double(inlet) + out[0]) / 2, ambient), double(flow) * r.cp * (double(out[0]) - inlet),
            double(r.capacity) * (double(out[2]) - mass) / ts, r.gain(irradiance, out[0], ambient),
            double(flow) * r.cp * ulp * std::fabs(out[0]) + r.capacity * ulp * std::fabs(out[2]) / ts, beyond};
}

// Tilt of a collector turning about one horizontal axis: tan(tilt) = tan(zenith) |cos(d)|,
// d the azimuth between the sun and the collector's facing.
double oneAxisTilt(double zenith, double azimuthDifference) {
    return deg(std::atan(std::tan(rad(zenith)) * std::fabs(std::cos(rad(azimuthDifference)))));
}

}  // namespace

TEST(Track, TwoAxesFollowWithinTheLimitsAndStowAtNight) {
    auto b = instance("pp0001", trackParameters(0));
    ASSERT_EQ(b.init(), 0);
    EXPECT_EQ(b.step({120, 30}), (std::vector<float>{120, 60, 130}));
    // At the lowest elevation and azimuth exactly: held there, no drive moves.
    EXPECT_EQ(b.step({60, 5}), (std::vector<float>{60, 85, 0}));
    EXPECT_EQ(b.step({320, 30}), (std::vector<float>{300, 60, 80}));
    EXPECT_EQ(b.step({200, 0}), (std::vector<float>{170, 80, 0}));
}

TEST(Track, OneAxisTiltsAgainstTheProjectedZenithAngle) {
    // Tolerance: the block's 57.297176 degrees per radian is 2.4e-5 larger than the true
    // factor, 0.0022 degree at 90; single precision adds a little.
    for (float mode : {1.0f, 2.0f}) {
        auto b = instance("pp0001", trackParameters(mode));
        ASSERT_EQ(b.init(), 0);
        for (float azimuth = 0; azimuth < 360; azimuth += 7.5f) {
            for (float elevation = 6; elevation < 90; elevation += 6) {
                const auto out = b.step({azimuth, elevation});
                const double facing = mode == 1 ? (azimuth >= 90 && azimuth <= 270 ? 180 : 0)
                                                : (azimuth > 180 ? 270 : 90);
                ASSERT_EQ(out[0], facing) << azimuth;
                EXPECT_NEAR(out[1], oneAxisTilt(90 - elevation, azimuth - facing), 0.003) << azimuth << " " << elevation;
                EXPECT_EQ(out[2], 80.0f);
            }
        }
    }
}

TEST(Track, OneAxisEdges) {
    auto eastWest = instance("pp0001", trackParameters(1));
    ASSERT_EQ(eastWest.init(), 0);
    EXPECT_EQ(eastWest.step({90, 30})[0], 180.0f);
    EXPECT_EQ(eastWest.step({270, 30})[0], 180.0f);
    EXPECT_EQ(eastWest.step({270, 4})[1], 85.0f);   // below the lowest elevation
    EXPECT_EQ(eastWest.step({270, 4})[2], 0.0f);
    EXPECT_EQ(eastWest.step({300, -2})[1], 80.0f);  // night: the stow elevation

    auto northSouth = instance("pp0001", trackParameters(2));
    ASSERT_EQ(northSouth.init(), 0);
    EXPECT_EQ(northSouth.step({180, 30})[0], 90.0f);
    // The sun on the horizon: lying flat towards it, the elevation drive running.
    for (float azimuth : {60.0f, 100.0f, 250.0f})
        EXPECT_EQ(northSouth.step({azimuth, 0}), (std::vector<float>{azimuth > 180 ? 270.0f : 90.0f, 90, 80}));
    EXPECT_EQ(northSouth.step({250, -0.5f}), (std::vector<float>{270, 170, 0}));

    // Another mode keeps the orientation of the step before and takes no power.
    auto other = instance("pp0001", trackParameters(0));
    ASSERT_EQ(other.init(), 0);
    other.step({120, 30});
    other.BP[0] = 3;
    EXPECT_EQ(other.step({200, 50}), (std::vector<float>{120, 60, 0}));
}

TEST(Trough, InterceptAgainstFocalLengthAndIncidence) {
    // Tolerance 2e-5 of the intercept: single-precision sines in the incidence cosine,
    // amplified by the tangent up to 70 degrees of incidence.
    const float area = 545, width = 5.76f, receiver = 20, weight = 0.9f;
    for (float rim : {70.0f, 80.0f, 90.0f}) {
        auto b = instance("pp0002", {area, width, receiver, 0, weight, rim});
        ASSERT_EQ(b.init(), 0);
        const double focal = width / (4 * std::tan(rad(rim) / 2));
        const double length = area / width;
        const double endAngle = std::fabs(std::sin(rad(180 + weight - receiver)));
        for (float tilt : {0.0f, 25.0f, 50.0f})
            for (float collector : {90.0f, 180.0f, 270.0f})
                for (float sunAzimuth : {100.0f, 160.0f, 230.0f})
                    for (float elevation : {15.0f, 40.0f, 75.0f}) {
                        const double zenith = rad(90 - elevation);
                        const double cosIncidence = std::cos(zenith) * std::cos(rad(tilt)) +
                                                    std::sin(zenith) * std::sin(rad(tilt)) *
                                                        std::cos(rad(sunAzimuth - collector));
                        const double incidence = std::acos(cosIncidence);
                        if (incidence > rad(70)) continue;
                        const double intercept = 0.91 * (length - focal * std::tan(incidence) * endAngle) / length;
                        const auto out = b.step({800, 100, collector, tilt, sunAzimuth, elevation});
                        EXPECT_NEAR(out[1], intercept, 2e-5);
                        EXPECT_NEAR(out[0], weight * 100 + intercept * 800 * weight * area / receiver,
                                    2e-5 * 800 * weight * area / receiver);
                    }
    }
}

TEST(Trough, NormalIncidenceAndAnySunGiveFiniteFactors) {
    auto b = instance("pp0002", {545, 5.76f, 20, 0, 0.9f, 80});
    ASSERT_EQ(b.init(), 0);
    EXPECT_EQ(b.step({800, 0, 180, 0, 180, 90})[1], 0.91f);
    // A trough 3.5 m long with a rim angle of 10 degrees (focal length 16.5 m) loses 9.3 m
    // at 60 degrees of incidence: nothing reaches the receiver but the second irradiance,
    // where the factor went negative.
    auto flat = instance("pp0002", {20, 5.76f, 20, 0, 0.9f, 10});
    ASSERT_EQ(flat.init(), 0);
    EXPECT_EQ(flat.step({800, 50, 180, 0, 180, 30}), (std::vector<float>{0.9f * 50, 0}));
    // Products of single-precision sines reach below -1 here (a sun under the trough).
    EXPECT_TRUE(pp_test::allFinite(b.step({800, 0, 0, 4, 180, -86})));
    for (float elevation = -90; elevation <= 90; elevation += 3)
        for (float azimuth = 0; azimuth < 360; azimuth += 15)
            ASSERT_TRUE(pp_test::allFinite(b.step({800, 50, 90, 4, azimuth, elevation}))) << azimuth << " " << elevation;
}

TEST(Receiver, ReachesTheFixedPointOfItsHeatBalance) {
    // No coupling to the mass: the iteration converges to the outlet where the fluid takes
    // eta A G - U A (Tm - Ta) - A eps sigma (Tm^4 - Ta^4), Tm the mean fluid temperature and
    // the radiation in kelvin (in degC the loss of a black receiver at 350 degC was a
    // twentieth of this), solved here by bisection. Tolerance 1e-3 K after 60 iterations
    // contracting by (U + 4 eps sigma T^3) A / (2 m cp) < 0.2 each, and single precision.
    const float area = 20, cp = 2300, loss = 23, eta1 = 0.95f, eta2 = 0.96f, inlet = 290, ambient = 25;
    for (const float emittance : {0.0f, 0.1f, 1.0f}) {
        auto b = instance("pp0003", {area, cp, loss, emittance, eta1, eta2, 60, 5e5f, 0});
        ASSERT_EQ(b.init(), 0);
        for (float flow : {1.0f, 4.0f})
            for (float irradiance : {30000.0f, 90000.0f}) {
                auto excess = [&](double outlet) {
                    const double mean = (outlet + inlet) / 2.0, tm = mean + 273.15, ta = ambient + 273.15;
                    const double gain = double(eta1) * eta2 * area * irradiance - loss * area * (mean - ambient) -
                                        area * emittance * 5.67e-8 * (std::pow(tm, 4) - std::pow(ta, 4));
                    return flow * cp * (outlet - inlet) - gain;
                };
                double low = inlet, high = inlet + 2000.0;
                for (int k = 0; k < 100; ++k) (excess((low + high) / 2) > 0 ? high : low) = (low + high) / 2;
                const auto out = b.step({irradiance, inlet, flow, ambient, 0});
                EXPECT_NEAR(out[0], low, 1e-3 + 2e-6 * low) << emittance << " " << flow << " " << irradiance;
                EXPECT_EQ(out[1], flow);
            }
    }
}

TEST(Receiver, GainIsUsefulHeatPlusStoredAndTheMassStaysInPlay) {
    // In every step the receiver gains, at the mean fluid temperature, what the fluid takes
    // plus what its mass stores, within 1e-3 (and the rounding of the float outputs): the
    // mass warms out of the useful heat, never for free. Outlet and mass stay between the
    // temperatures in play. First the start of a cold receiver, then 300 random states at
    // flows that carry the heat away (the fluid's capacity rate above the receiver's loss
    // and coupling rates).
    const ReceiverModel trough{76, 2300, 0.3f, 0.1f, 0.95f, 0.96f, 1e6f, 10};
    {
        auto b = instance("pp0003", trough.parameters());
        ASSERT_EQ(b.init(), 0);
        const auto s = receiverStep(trough, 25, 20000, 290, 2, 25, 900, b);
        EXPECT_GT(s.stored, 1e5);  // the cold mass takes its share
        EXPECT_NEAR(s.gain, s.useful + s.stored, 1e-3 * s.gain);
        EXPECT_EQ(s.beyond, 0);
    }
    std::mt19937 random(52);
    auto uniform = [&](double low, double high) {
        return float(std::uniform_real_distribution<double>(low, high)(random));
    };
    const float steps[] = {60, 300, 900, 3600};
    for (int k = 0; k < 300; ++k) {
        const ReceiverModel r{uniform(20, 150), uniform(1500, 4200), uniform(0, 1), uniform(0, 0.3), uniform(0.8, 1),
                              uniform(0.8, 1), uniform(1e5, 1e7), uniform(0, 30)};
        const float irradiance = k % 5 == 0 ? 0 : uniform(0, 30000), ambient = uniform(-10, 45);
        const float inlet = uniform(100, 400), mass = uniform(ambient, 450), ts = steps[k % 4];
        const double rates =
            (r.loss + r.coupling + 4 * r.emittance * 5.67e-8 * std::pow(1500, 3)) * r.area;
        const float flow = std::max(uniform(0.2, 20), float(rates / r.cp));
        auto b = instance("pp0003", r.parameters());
        ASSERT_EQ(b.init(), 0);
        const auto s = receiverStep(r, mass, irradiance, inlet, flow, ambient, ts, b);
        const double scale = std::max({std::fabs(s.gain), std::fabs(s.useful), std::fabs(s.stored)});
        ASSERT_NEAR(s.gain, s.useful + s.stored, 1e-3 * scale + s.rounding) << k;
        ASSERT_EQ(s.beyond, 0) << k;
    }
}

TEST(Receiver, ATrickleOverLongStepsStaysBetweenTheTemperaturesInPlay) {
    // 0.00037 kg/s in hour steps over two days: the mass used to swing below absolute
    // zero. At so small a flow the fluid reaches the temperature where it takes no more
    // heat inside the tube and leaves at it; what fluid and mass take together is the gain
    // at a fluid temperature between the mean and the outlet.
    const ReceiverModel trough{76, 2300, 0.3f, 0.1f, 0.95f, 0.96f, 1e6f, 10};
    auto b = instance("pp0003", trough.parameters());
    ASSERT_EQ(b.init(), 0);
    float mass = 25;
    for (int hour = 0; hour < 48; ++hour) {
        const float irradiance = hour % 24 >= 6 && hour % 24 < 18 ? 20000 : 0;
        const auto s = receiverStep(trough, mass, irradiance, 290, 0.00037f, 25, 3600, b);
        ASSERT_EQ(s.beyond, 0) << hour;
        const double taken = s.useful + s.stored, tolerance = 1e-3 * std::fabs(s.gain) + s.rounding;
        EXPECT_GE(taken, std::min(s.gain, s.gainAtOutlet) - tolerance) << hour;
        EXPECT_LE(taken, std::max(s.gain, s.gainAtOutlet) + tolerance) << hour;
        mass = b.OUT[2];
    }
}

TEST(Receiver, TheFirstStepStandsWhereARunStartedEarlierStands) {
    // The first step has no time behind it: its mass stands where the step's inputs would
    // have held it, at the mean fluid temperature, and the fluid takes the whole gain. At
    // 20 kW/m2 on the trough's receiver with 2 kg/s from 290 degC the mass used to sit at
    // ambient and take 285 of the 1293 kW in no time (outlet 509 degC); the fluid takes all
    // 1276 kW and leaves at 567.4 degC.
    // Over random receivers and states (seeded): the first row is the one a run started a
    // step earlier under the same inputs gives (within 2e-3 K: both solve to 1e-7 of the
    // span, in single-precision outputs), the fluid takes the gain at the mean fluid
    // temperature within 1e-4, and a repeat of the first step gives the same row.
    const ReceiverModel trough{76, 2300, 0.3f, 0.1f, 0.95f, 0.96f, 1e6f, 10};
    std::mt19937 random(59);
    auto uniform = [&](double low, double high) {
        return float(std::uniform_real_distribution<double>(low, high)(random));
    };
    const float steps[] = {60, 300, 900, 3600};
    for (int k = 0; k < 200; ++k) {
        const bool issue = k == 0;
        const ReceiverModel r = issue ? trough
                                      : ReceiverModel{uniform(20, 150), uniform(1500, 4200), uniform(0, 1), uniform(0, 0.3),
                                                      uniform(0.8, 1), uniform(0.8, 1), uniform(1e5, 1e7), uniform(0, 30)};
        const float irradiance = issue ? 20000 : uniform(0, 30000), ambient = issue ? 25 : uniform(-10, 45);
        const float inlet = issue ? 290 : uniform(100, 400), ts = steps[k % 4];
        const float flow = issue ? 2 : uniform(0.5, 20);
        const float time = 3.6e6f + 3600.0f * float(k);
        SCOPED_TRACE(k);
        auto first = instance("pp0003", r.parameters()), earlier = instance("pp0003", r.parameters());
        ASSERT_EQ(first.init(), 0);
        ASSERT_EQ(earlier.init(), 0);
        const std::vector<float> in = {irradiance, inlet, flow, ambient, time};
        const auto row = first.step(in);
        earlier.step({irradiance, inlet, flow, ambient, time - ts});
        const auto later = earlier.step(in);
        EXPECT_NEAR(row[0], later[0], 2e-3);
        EXPECT_NEAR(row[2], later[2], 2e-3);
        const double mean = (double(inlet) + row[0]) / 2, gain = r.gain(irradiance, mean, ambient);
        const double useful = double(flow) * r.cp * (double(row[0]) - inlet);
        EXPECT_NEAR(useful, gain, 1e-4 * std::fabs(gain) + 1e-6 * flow * r.cp * std::fabs(row[0]));
        EXPECT_NEAR(row[2], mean, 1e-3);
        EXPECT_EQ(first.step(in), row);  // the first step again, as in a loop
        if (issue) {
            EXPECT_NEAR(useful, 1.2759e6, 1e3);
            EXPECT_NEAR(row[0], 567.37, 0.05);
        }
    }
}

TEST(Receiver, AFirstStepWhoseFluidReachesItsEndStandsStill) {
    // A flow too small for the mean of inlet and outlet to stand for the fluid: the fluid
    // reaches its end temperature inside the tube. The first step put the mass at that
    // mean with no exchange, a state the next steps left at once: at night with 0.01 kg/s
    // from 290 degC the first row gave an outlet at ambient (25 degC) beside a mass at
    // 95 degC, the next minute 78 degC. The first row now stands still: a step of a
    // hundred-thousandth of the mass's time constant changes it by no more than rounding, the
    // fluid takes the receiver's whole gain at the mass's temperature, and a run held
    // twenty time constants in steps of a two-thousandth of it ends on the same row.
    const ReceiverModel trough{76, 2300, 0.3f, 0.1f, 0.95f, 0.96f, 1e6f, 10};
    struct Case {
        float irradiance, flow;
    };
    const Case cases[] = {{0, 0.01f}, {0, 0.1f}, {300, 0.1f}, {2000, 0.1f}, {20000, 0.01f}, {2000, 1}, {0, 1}};
    const float inlet = 290, ambient = 25, start = 1000;
    const double tau = trough.capacity / (double(trough.area) * trough.coupling);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.irradiance, c.flow}));
        auto first = instance("pp0003", trough.parameters());
        ASSERT_EQ(first.init(), 0);
        const auto row = first.step({c.irradiance, inlet, c.flow, ambient, start});
        const double useful = double(c.flow) * trough.cp * (double(row[0]) - inlet);
        const double gain = trough.gain(c.irradiance, row[2], ambient);
        EXPECT_NEAR(useful, gain, 1e-4 * std::fabs(gain) + 1e-6 * c.flow * trough.cp * std::fabs(row[0]));
        const auto next = first.step({c.irradiance, inlet, c.flow, ambient, float(start + tau / 1e5)});
        EXPECT_NEAR(next[0], row[0], 0.01);
        EXPECT_NEAR(next[2], row[2], 0.01);

        auto held = instance("pp0003", trough.parameters());
        ASSERT_EQ(held.init(), 0);
        std::vector<float> settled;
        for (int k = 40000; k >= 0; --k)
            settled = held.step({c.irradiance, inlet, c.flow, ambient, float(start - k * tau / 2000)});
        EXPECT_NEAR(settled[0], row[0], 0.02);
        EXPECT_NEAR(settled[2], row[2], 0.02);
    }
}

TEST(Receiver, MassAndEdges) {
    const float area = 20, coupling = 10, capacity = 5e5f;
    auto b = instance("pp0003", {area, 2300, 0.5f, 0.1f, 0.95f, 0.96f, 5, capacity, coupling});
    ASSERT_EQ(b.init(), 0);
    // The first step starts the mass at ambient and integrates nothing.
    EXPECT_EQ(b.step({0, 290, 0, 25, 600})[2], 25.0f);
    // No flow: the outlet is the mass temperature, relaxing towards ambient.
    b.RP[2] = 200;
    const auto still = b.step({0, 290, 0, 25, 1200});
    EXPECT_FLOAT_EQ(still[2], 200 + (25 - 200) * area * coupling * 600 / capacity);
    EXPECT_EQ(still[0], still[2]);
    // No iterations: the outlet is the inlet, the mass stays.
    b.BP[6] = 0;
    const auto none = b.step({9000, 290, 5, 25, 1800});
    EXPECT_EQ(none[0], 290.0f);
    EXPECT_EQ(none[2], still[2]);
    // A step too long for the explicit relaxation stops at the temperature it relaxes to.
    b.RP[2] = 200;
    b.BP[6] = 5;
    const auto longStep = b.step({0, 290, 0, 25, 1800 + 1e6f});
    EXPECT_EQ(longStep[2], 25.0f);
}

TEST(Shade, RowsSquareToTheSunAgainstTheirShadow) {
    // Rows D apart of collectors W wide at tilt b, the sun at elevation a square to the
    // rows: the front row's shadow covers 1 - D sin(a) / (W sin(a + b)) of the next row.
    // Tolerance 1e-4 of the irradiance for single precision.
    const float distance = 17, width = 5.76f, rowLength = 100;
    auto b = instance("pp0004", {distance, width, rowLength});
    ASSERT_EQ(b.init(), 0);
    for (float tilt : {0.0f, 20.0f, 45.0f, 70.0f})
        for (float elevation : {5.0f, 12.0f, 30.0f, 60.0f}) {
            const double shaded = std::max(0.0, 1 - distance * std::sin(rad(elevation)) /
                                                       (width * std::sin(rad(elevation + tilt))));
            EXPECT_NEAR(b.step({800, 180, tilt, 180, elevation})[0], 800 * (1 - shaded), 0.08) << tilt << " " << elevation;
        }
}

TEST(Shade, EdgesOfTheRowGeometry) {
    auto b = instance("pp0004", {17, 5.76f, 100});
    ASSERT_EQ(b.init(), 0);
    // Within the azimuth limit, a sun below or exactly on the horizon shades fully.
    EXPECT_EQ(b.step({800, 90, 60, 100, -3})[0], 0.0f);
    EXPECT_EQ(b.step({800, 90, 60, 100, 0})[0], 0.0f);
    // Beyond it the irradiance passes, never below 0.
    EXPECT_EQ(b.step({800, 90, 60, 270, 20})[0], 800.0f);
    EXPECT_EQ(b.step({-5, 90, 60, 270, 20})[0], 0.0f);
    // Askew, the shadow also misses part of the row's length.
    const float askew = b.step({800, 90, 60, 150, 10})[0], square = b.step({800, 90, 60, 90, 10})[0];
    EXPECT_GT(askew, square);
    EXPECT_LT(askew, 800.0f);
    // Geometry lengths of 0 leave nothing to divide by: no shade from that direction. Such
    // a length is warned of as no row has it, and the block runs.
    for (const auto& p : {std::vector<float>{17, 0, 100}, std::vector<float>{17, 5.76f, 0}, std::vector<float>{0, 0, 0}}) {
        auto z = instance("pp0004", p);
        ASSERT_EQ(z.init() / 10 % 1000, 961);
        for (float elevation : {1e-30f, 10.0f, 89.0f, 90.0f})
            EXPECT_TRUE(pp_test::allFinite(z.step({800, 90, 60, 100, elevation})));
    }
}

TEST(Pipe, LosesWhatItsSurfaceLosesOverAnyLengthAndFlow) {
    // Along the pipe the fluid's difference to ambient falls by U pi d / (m c) per metre:
    // the outlet against that closed form in double, and what the fluid loses, m c
    // (Tin - Tout), against the surface's loss U pi d dx (T - Ta) summed over a march of
    // 2000 segments, each keeping (1 - x/2) / (1 + x/2) of its difference (second order:
    // below 1e-5 of the loss here). Lengths 1 to 1000 m, flows 0.1 to 10 kg/s. Tolerances:
    // the outlet is a float (an ulp of 400 degC is 3e-5 K), which bounds how well a drop
    // of a hundredth of a kelvin can balance.
    std::mt19937 random(3);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto logUniform = [&](double low, double high) { return std::exp(uniform(std::log(low), std::log(high))); };
    for (int k = 0; k < 300; ++k) {
        const float diameter = float(uniform(0.05, 0.5)), length = float(logUniform(1, 1000));
        const float loss = float(uniform(0, 2));
        const float cp = float(uniform(1500, 4200)), flow = float(logUniform(0.1, 10));
        const float inlet = float(uniform(100, 400)), ambient = float(uniform(-10, 40));
        auto b = instance("pp0005", {diameter, length, loss, cp});
        ASSERT_EQ(b.init(), 0);
        const auto out = b.step({inlet, flow, ambient});
        const double surface = double(loss) * std::numbers::pi * diameter, rate = double(flow) * cp;
        const double expected = ambient + (double(inlet) - ambient) * std::exp(-surface * length / rate);
        const double ulp = 1.2e-7 * std::max(std::fabs(inlet), std::fabs(ambient));
        ASSERT_NEAR(out[0], expected, ulp) << k;
        double t = inlet, lost = 0;
        const int segments = 2000;
        const double x = surface * length / segments / rate;
        for (int j = 0; j < segments; ++j) {
            const double next = ambient + (t - ambient) * (1 - x / 2) / (1 + x / 2);
            lost += surface * length / segments * ((t + next) / 2 - ambient);
            t = next;
        }
        ASSERT_NEAR(rate * (double(inlet) - out[0]), lost, 1e-5 * lost + rate * ulp) << k;
        ASSERT_EQ(out[1], flow);
    }
    // Without flow the pipe's fluid goes to ambient, where the formula goes as the flow
    // falls; a pipe that loses nothing passes the inlet at any flow.
    auto b = instance("pp0005", {0.15f, 200, 0.8f, 2300});
    ASSERT_EQ(b.init(), 0);
    for (float flow : {0.0f, -1.0f, 1e-30f}) EXPECT_EQ(b.step({390, flow, 25}), (std::vector<float>{25, flow})) << flow;
    b.BP[2] = 0;
    for (float flow : {0.0f, 1e-30f, 5.0f}) EXPECT_EQ(b.step({390, flow, 25})[0], 390.0f) << flow;
}

TEST(Pipe, ASpecificHeatNoHeatTransferFluidHasIsWarnedOfAndUsed) {
    // Parameter 4 was once a heat-capacity rate in W/K; a model written so (the examples
    // gave 300) would now cool its oil as if it held an eighth of its heat, at 0.5 kg/s
    // from 390 to 129 degC over 200 m. A value outside 500 to 20000 J/(kg K) is warned of,
    // naming the parameter, at initialisation and when the editor changes it; the pipe
    // still runs with it. Values of heat-transfer fluids (air, oils, salts, water,
    // hydrogen) pass without a word.
    struct Case {
        float cp;
        std::vector<int> codes;
    };
    const Case cases[] = {{300, {208003}}, {499, {208003}}, {20001, {208003}}, {1e5f, {208003}},
                          {500, {}},       {1005, {}},       {2300, {}},        {4180, {}},
                          {14300, {}},     {20000, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp);
        auto b = instance("pp0005", {0.3f, 200, 1, c.cp});
        const auto m = vireo_test::messagesOf([&] { b.init(); });
        ASSERT_EQ(m.codes, c.codes);
        if (!c.codes.empty()) {
            EXPECT_EQ(m.records.back()["i10"], "4");
        }
        const double kept = std::exp(-1 * std::numbers::pi * 0.3 * 200 / (0.5 * double(c.cp)));
        EXPECT_NEAR(b.step({390, 0.5f, 25})[0], 25 + 365 * kept, 1e-4);

        auto changed = instance("pp0005", {0.3f, 200, 1, 2300});
        ASSERT_EQ(changed.init(), 0);
        changed.changeParameter(3, c.cp);
        std::vector<float> out;
        EXPECT_EQ(vireo_test::messagesOf([&] { out = changed.step({390, 0.5f, 25}); }).codes, c.codes);
        EXPECT_NEAR(out[0], 25 + 365 * kept, 1e-4);
    }
}
