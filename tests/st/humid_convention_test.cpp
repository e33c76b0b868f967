// One convention for humid air in every routine and block that reads or gives a relative
// humidity: over liquid water from 0 degC up and over ice below, as PsychroLib (ASHRAE
// Handbook - Fundamentals, ch. 1) takes it. Each reader turns a state of PsychroLib's
// table (-30 to 50 degC, 20 to 100 %, humidity_convention_reference.inc) into what it
// understands by it, and is held to the table: a humidity ratio within 0.3 % (the
// blocks' saturation fits lie within 0.15 % of ASHRAE's), a dew or frost point within
// the accuracy of the reader's own fit. Read over water below 0 degC, the ratio is 5 to
// 24 % too high from -5 to -30 degC and every such row fails.
#include "block_harness.h"
#include "psychrometrics.h"
#include "vireo_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using vireo_test::BlockInstance;

namespace {

struct ConventionState {
    double t, phi, saturation, ratio, enthalpy, dewPoint, wetBulb, isenthalpic;
};
#include "humid_convention_reference.inc"

constexpr double kPressure = 101325.0;

double ratioOf(double vapour, double p = kPressure) { return 621.945 * vapour / (p - vapour); }  // g/kg

// The utility library's humidity ratio of a temperature and relative humidity, g/kg.
double toolsRatio(double t, double phi) {
    const float f = static_cast<float>(phi), tt = static_cast<float>(t);
    int status = 0;
    return humr2a(&f, &tt, &status);
}

template <class F>
F routine(const char* name) {
    void* p = vireo_test::library("VireoST").symbol(name);
    if (p == nullptr) throw std::runtime_error(std::string("libVireoST does not export ") + name);
    return reinterpret_cast<F>(p);
}

// A plate exchanger of 0.3 m by 0.3 m, 50 plain channels a side, at 101 325 Pa.
std::vector<float> plates() {
    return {50, 0.004f, 0.3f, 0.3f, 50, 0.004f, 0.3f, 0.3f, 0.0005f, 1, 0.0005f, 10, 10, 200, 4, 4, 101325};
}

struct Reader {
    const char* name;
    // The humidity ratio (g/kg) the reader takes the state for.
    std::function<double(const ConventionState&)> ratio;
};

}  // namespace

TEST(HumidAirConvention, EveryReaderTakesTheRelativeHumidityOverIceBelowZero) {
    BlockInstance humr2aBlock(vireo_test::library("VireoST").block("st0013"),
                              {.inputs = 2, .name = "HUMR2A", .opMode = 2});
    ASSERT_EQ(humr2aBlock.init(), 0);
    BlockInstance huma2rBlock(vireo_test::library("VireoST").block("st0013"),
                              {.inputs = 2, .name = "HUMA2R", .opMode = 1});
    ASSERT_EQ(huma2rBlock.init(), 0);
    BlockInstance exchanger(vireo_test::library("VireoST").block("st0017"), {.inputs = 6, .parameters = plates()});
    ASSERT_EQ(exchanger.init(), 0);
    // SORB's silica gel in its corrected mode: output 3 is the air's vapour pressure.
    BlockInstance sorbent(vireo_test::library("VireoST").block("st0014"), {.inputs = 2, .parameters = {0.25f}});
    ASSERT_EQ(sorbent.init(), 0);
    const auto psfeuchteluft = routine<double (*)(const double*)>("psfeuchteluft");

    const std::vector<Reader> readers = {
        {"the utility library's humr2a", [](const ConventionState& s) { return toolsRatio(s.t, s.phi); }},
        {"HUMR2A", [&](const ConventionState& s) { return double(humr2aBlock.step({float(s.phi), float(s.t)})[0]); }},
        // HUMA2R's relative humidity of PsychroLib's humidity ratio, turned back by the table.
        {"HUMA2R",
         [&](const ConventionState& s) {
             return s.ratio * huma2rBlock.step({float(s.ratio), float(s.t)})[0] / s.phi;
         }},
        // The supply air of HXXI, the cooler stream against a warm, dry exhaust, keeps its
        // water: its outlet's relative humidity, read by HUMR2A at the outlet temperature, is
        // the inlet's ratio (read over water, -10 degC air at 0.8 left with 10.4 % more).
        {"HXXI",
         [&](const ConventionState& s) {
             const std::vector<float> out = exchanger.step({float(s.t), float(s.phi), 55, 0.0f, 0.05f, 0.05f});
             EXPECT_EQ(out[5], 0.0f);
             return toolsRatio(out[0], out[1]);
         }},
        {"PVTCOOL's saturation pressure",
         [&](const ConventionState& s) { return ratioOf(s.phi * psfeuchteluft(&s.t) * 100.0); }},
        {"SORB", [&](const ConventionState& s) {
             return ratioOf(sorbent.step({float(s.phi), float(s.t)})[2]);
         }}};
    for (const Reader& r : readers)
        for (const ConventionState& s : kConventionStates) {
            SCOPED_TRACE(testing::Message() << r.name << " at " << s.t << " degC, " << s.phi);
            EXPECT_NEAR(r.ratio(s), s.ratio, 0.003 * s.ratio + 1e-5);
        }
}

// Dew points: PVTCOOL's (a fit over water from 0 degC up, the frost point over ice below
// the saturation pressure at 0 degC) and TDEW's (fits over water and ice in degrees
// Fahrenheit, 0.2 K apart from ASHRAE's, more where the frost point lies far below the
// air); COOLTW's wet bulb, which the Merkel tower takes as the saturated air of the
// air's enthalpy, within 0.03 K of PsychroLib's, and which lies up to 0.3 K below the
// thermodynamic wet bulb and above the ice bulb (where the water it takes up freezes, the
// ice's enthalpy, 333 kJ/kg below the water's, takes the bulb lower) by at most 0.6 K.
TEST(HumidAirConvention, DewPointsAndTheTowersWetBulb) {
    const auto psfeuchteluft = routine<double (*)(const double*)>("psfeuchteluft");
    const auto tdfeuchteluft = routine<double (*)(const double*)>("tdfeuchteluft");
    BlockInstance tdew(vireo_test::library("VireoEM").block("em0034"), {.inputs = 2});
    ASSERT_EQ(tdew.init(), 0);
    BlockInstance tower(vireo_test::library("VireoST").block("st0030"),
                        {.inputs = 5, .parameters = {300, 35, 29, 10, 30, 24, 5, 1.5f, 0.5f, 0.3f}});
    ASSERT_EQ(tower.init(), 0);
    double widest = 0;
    for (const ConventionState& s : kConventionStates) {
        SCOPED_TRACE(testing::Message() << s.t << " degC, " << s.phi);
        const double vapour = s.phi * psfeuchteluft(&s.t);
        EXPECT_NEAR(tdfeuchteluft(&vapour), s.dewPoint, 0.1);
        // TDEW's fits: within 0.17 K down to a dew point of -5 degC, within 0.1 K and 0.026 K
        // for every kelvin of a frost point below, in cold and warm air alike (read over
        // water, air at -10 degC and saturated had its frost point 1.1 K above itself, at
        // -30 degC 3.3 K; with the fit chosen by the air's temperature a frost point in air
        // above 0 degC took the fit over water, 0.6 K off).
        const double tolerance = s.dewPoint >= -5 ? 0.17 : 0.1 + 0.026 * (-s.dewPoint - 5);
        EXPECT_NEAR(tdew.step({float(s.t), float(s.phi)})[0], s.dewPoint, tolerance);
        const float wetBulb = tower.step({float(s.t), float(s.phi), 60, 10, 100})[4];
        EXPECT_NEAR(wetBulb, s.isenthalpic, 0.03);
        if (s.wetBulb < 0) {
            EXPECT_GE(wetBulb, s.wetBulb - 0.03);
            EXPECT_LE(wetBulb, s.wetBulb + 0.6);
            widest = std::max(widest, wetBulb - s.wetBulb);
        } else {
            EXPECT_LE(wetBulb, s.wetBulb + 0.03);
            EXPECT_GE(wetBulb, s.wetBulb - 0.3);
        }
    }
    EXPECT_GT(widest, 0.3);  // the ice bulb's difference is real, not rounding
}

// The weather generator's humidity: within a day the air keeps the vapour of the dew point
// it reached in the morning, so an hour's relative humidity times the saturation pressure
// at the hour's temperature is the same in every hour that the limit of 1 does not cut,
// with the saturation over ice below 0 degC (over water it varied by 16 % over a day from
// -20 to -5 degC). Held within 0.5 %, what Magnus' fits differ from ASHRAE's there.
TEST(HumidAirConvention, GeneratedHumidityKeepsTheDaysVapourOverIce) {
    using Genhum = void (*)(const float*, const int*, const float*, float*);
    const auto genhum = reinterpret_cast<Genhum>(vireo_test::library("VireoEM").symbol("genhum"));
    ASSERT_NE(genhum, nullptr);
    const int days = 3;
    for (const float base : {-20.0f, -12.0f, 5.0f}) {
        std::vector<float> temperatures(24 * days), humidity(24 * days);
        for (std::size_t h = 0; h < temperatures.size(); ++h)
            temperatures[h] = base + 7.5f * float(1 - std::cos(2 * 3.141592653589793 * double(h % 24) / 24.0));
        const float mean = 0.6f;
        genhum(&mean, &days, temperatures.data(), humidity.data());
        for (int d = 0; d < days; ++d) {
            double first = 0;
            for (int h = 0; h < 24; ++h) {
                const std::size_t k = std::size_t(d * 24 + h);
                if (humidity[k] >= 0.999f) continue;
                const double vapour = humidity[k] * psychro::saturationPressure(temperatures[k]);
                if (first == 0) first = vapour;
                EXPECT_NEAR(vapour / first, 1.0, 0.005) << base << " day " << d << " hour " << h;
            }
            EXPECT_GT(first, 0);
        }
    }
}

// No reader jumps where the air passes 0 degC, nor at the triple point, 0.01 degC, where the
// utility library's saturation over ice hands over to that over water: across each, an
// output moves no more than twice what it moves over an equal step beside it, beyond the
// reader's own rounding. (TDEW chose its fit by the air's temperature and jumped by 0.7 K
// at 30 %, by 17 K at 0.1 %; SORB turned the humidity over ice into one over water from 0
// degC down while the library's ice begins at 0.01 degC, a step of 1e-4 in the loading;
// PVTCOOL's dew point met its frost point 0.003 K apart.)
TEST(HumidAirConvention, NoReaderJumpsAtZero) {
    const auto& st = vireo_test::library("VireoST");
    BlockInstance tdew(vireo_test::library("VireoEM").block("em0034"), {.inputs = 2});
    BlockInstance gel(st.block("st0014"), {.inputs = 2, .parameters = {0.25f}});
    BlockInstance atReference(st.block("st0014"), {.inputs = 2, .parameters = {0.0f}});
    BlockInstance toRatio(st.block("st0013"), {.inputs = 2, .name = "HUMR2A", .opMode = 2});
    BlockInstance exchanger(st.block("st0017"), {.inputs = 6, .parameters = plates()});
    BlockInstance escool(st.block("st0035"), {.inputs = 4, .parameters = {0.9f, 1, 1}});
    BlockInstance evcool(st.block("st0006"), {.inputs = 4, .parameters = {0.9f, 1, 1, 1}});
    BlockInstance wheel(st.block("st0004"), {.inputs = 5, .parameters = {0.8f, 1}});
    BlockInstance tower(st.block("st0030"), {.inputs = 5, .parameters = {300, 35, 29, 10, 30, 24, 5, 1.5f, 0.5f, 0.3f}});
    BlockInstance heater(st.block("st0037"), {.inputs = 5, .parameters = {20, 70, 1.2f, 980, 4.19f, 10, 3000, 0.8f, 0.8f, 1}});
    for (BlockInstance* b : {&tdew, &gel, &atReference, &toRatio, &exchanger, &escool, &evcool, &wheel, &tower, &heater})
        ASSERT_EQ(b->init(), 0);
    const auto psfeuchteluft = routine<double (*)(const double*)>("psfeuchteluft");
    const auto tdfeuchteluft = routine<double (*)(const double*)>("tdfeuchteluft");
    using Outputs = std::vector<double>;
    const auto of = [](const std::vector<float>& out) { return Outputs(out.begin(), out.end()); };
    struct Jumpless {
        const char* name;
        std::function<Outputs(float t, float phi)> outputs;
        double rounding;  // relative: the reader's floats, or its search's tolerance
    };
    const std::vector<Jumpless> readers = {
        {"TDEW", [&](float t, float phi) { return of(tdew.step({t, phi})); }, 1e-6},
        {"SORB corrected", [&](float t, float phi) { return of(gel.step({phi, t})); }, 1e-6},
        {"SORB at 40 degC", [&](float t, float phi) { return of(atReference.step({phi, t})); }, 1e-6},
        {"HUMR2A", [&](float t, float phi) { return of(toRatio.step({phi, t})); }, 1e-6},
        {"HXXI", [&](float t, float phi) { return of(exchanger.step({t, phi, 22, 0.5f, 0.1f, 0.1f})); }, 1e-5},
        {"ESCOOL", [&](float t, float phi) { return of(escool.step({t, phi, 1, 100})); }, 1e-4},
        {"EVCOOL", [&](float t, float phi) { return of(evcool.step({t, phi, 1, 100})); }, 1e-4},
        {"DWHEEL", [&](float t, float phi) { return of(wheel.step({t, phi, 60, 0.05f, 1})); }, 1e-4},
        {"COOLTW", [&](float t, float phi) { return of(tower.step({t, phi, 25, 10, 100})); }, 1e-4},
        {"AIRHEAT", [&](float t, float phi) { return of(heater.step({t, phi, 70, 100, 0.33f})); }, 1e-5},
        {"PVTCOOL's routines", [&](float t, float phi) {
             const double tt = t, vapour = phi * psfeuchteluft(&tt);
             return Outputs{psfeuchteluft(&tt), tdfeuchteluft(&vapour)};
         }, 1e-9}};
    constexpr float kStep = 0.002f;
    for (const Jumpless& r : readers)
        for (const float zero : {0.0f, 0.01f})
            for (const float phi : {0.001f, 0.05f, 0.3f, 0.8f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << r.name << " at " << zero << " degC, " << phi);
                const Outputs below2 = r.outputs(zero - 3 * kStep, phi), below = r.outputs(zero - kStep, phi),
                              above = r.outputs(zero + kStep, phi), above2 = r.outputs(zero + 3 * kStep, phi);
                for (std::size_t k = 0; k < above.size(); ++k) {
                    const double beside = std::max(std::fabs(above2[k] - above[k]), std::fabs(below[k] - below2[k]));
                    EXPECT_LE(std::fabs(above[k] - below[k]), 2 * beside + r.rounding * std::fabs(above[k]) + 1e-6)
                        << "output " << k + 1;
                }
            }
    // PVTCOOL's dew point and frost point meet where the saturation pressure is that of 0 degC.
    const double zero = 0, atZero = psfeuchteluft(&zero);
    EXPECT_NEAR(tdfeuchteluft(&atZero), 0.0, 1e-9);
}
