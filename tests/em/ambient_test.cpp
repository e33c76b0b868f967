// The ambient blocks against their published sources: sky temperature (Swinbank 1963,
// Fuentes 1987) and precipitable water in closed form; the 1976 standard atmosphere's
// printed table; air mass against the reference table of tests/em/data; dew points
// against the Magnus form of Alduchov and Eskridge (1996) and PsychroLib (ASHRAE);
// water-vapour transmittance against Bird and Hulstrom (1981) and the published
// SPCTRAL2 table of blocks/em/data.
#include "block_harness.h"
#include "message_capture.h"
#include "reference_table.h"
#include "spectral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using vireo_test::BlockInstance;
using Codes = std::vector<int>;

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double d) { return d * kPi / 180.0; }

vireo_test::BlockFunction em(const char* routine) { return vireo_test::library("VireoEM").block(routine); }

BlockInstance block(const char* routine, int inputs, std::vector<float> parameters = {}) {
    BlockInstance b(em(routine), {.inputs = inputs, .parameters = std::move(parameters)});
    EXPECT_EQ(b.init(), 0) << routine;
    return b;
}

// A model number outside its range is refused at initialisation, naming the parameter.
void expectRefused(const char* routine, int inputs, float model, int code) {
    BlockInstance b(em(routine), {.inputs = inputs, .parameters = {model}});
    const auto m = vireo_test::messagesOf([&] { EXPECT_EQ(b.init(), code) << routine << " " << model; });
    ASSERT_EQ(m.codes, Codes{code}) << routine << " " << model;
    EXPECT_EQ(m.records[0]["i10"], "1");
}

}  // namespace

TEST(Tsky, SwinbankAndFuentes) {
    BlockInstance swinbank = block("em0021", 1, {0}), fuentes = block("em0021", 1, {1});
    EXPECT_EQ(swinbank.IP[10], 0);  // the model as given, not counted from 1
    EXPECT_EQ(fuentes.IP[10], 1);
    for (double ta : {-40.0, -10.0, 0.0, 12.5, 35.0}) {
        const double t = ta + 273.15;
        EXPECT_NEAR(swinbank.step({float(ta)})[0], 0.0552 * std::pow(t, 1.5) - 273.15, 1e-3) << ta;
        EXPECT_NEAR(fuentes.step({float(ta)})[0], 0.32 * t + 0.037536 * std::pow(t, 1.5) - 273.15, 1e-3) << ta;
    }
    EXPECT_NEAR(swinbank.step({0})[0], -23.95, 0.01);
    // Air below absolute zero is taken at it; a temperature that is not a number gives 0.
    EXPECT_FLOAT_EQ(swinbank.step({-500})[0], -273.15f);
    EXPECT_FLOAT_EQ(fuentes.step({-1e30f})[0], -273.15f);
    EXPECT_EQ(swinbank.step({NAN})[0], 0.0f);
    for (float bad : {2.0f, -1.0f, 1.6f, NAN}) expectRefused("em0021", 1, bad, 305011);
}

namespace {

// U.S. Standard Atmosphere, 1976 (NOAA, NASA, USAF; NOAA-S/T 76-1562), Table I by
// geometric altitude: temperature (K) and pressure (mb) as printed, one row in each of
// the eight layers and at the layers' ends, and at 90 km, above them.
struct Printed {
    double z, t, p;
};
constexpr Printed kStandard[] = {
    {0, 288.150, 1.01325e3},  {5, 255.676, 5.4048e2},   {11, 216.774, 2.2699e2},  {15, 216.650, 1.2111e2},
    {20, 216.650, 5.5293e1},  {25, 221.552, 2.5492e1},  {32, 228.490, 8.8906e0},  {40, 250.350, 2.8714e0},
    {47.4, 270.650, 1.1022e0}, {50, 270.650, 7.9779e-1}, {60, 247.021, 2.1958e-1}, {70, 219.585, 5.2209e-2},
    {80, 198.639, 1.0524e-2}, {85, 188.893, 4.4568e-3}, {90, 186.87, 1.8359e-3},
};

}  // namespace

TEST(Atm1976, ThePrintedStandardAtmosphere) {
    BlockInstance b = block("em0024", 1);
    for (const Printed& s : kStandard) {
        const auto out = b.step({float(s.z)});
        // Up to 86 km the layers are the standard's (the block's earth radius of 6369 km
        // against the standard's 6356.766 moves them by metres); above, the top layer's
        // temperature holds where the standard's stays near it to 91 km.
        const double tolerance = s.z <= 86 ? 1e-3 : 2e-2;
        EXPECT_NEAR(out[2] * 288.15, s.t, tolerance * s.t) << s.z;
        EXPECT_NEAR(out[1] * 1013.25, s.p, tolerance * s.p) << s.z;
        EXPECT_NEAR(out[0], out[1] / out[2], 1e-6 * out[0]) << s.z;
    }
    // Above the eighth layer's base the temperature stays at 186.946 K: not 179 K, as a
    // search that never reaches the top layer would extrapolate the seventh.
    EXPECT_NEAR(b.step({90})[2] * 288.15, 186.946, 1e-3);
    EXPECT_EQ(b.step({0}), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(b.step({150}), b.step({100}));
    // The standard begins at -5 km; far below, the geopotential altitude would have no value.
    EXPECT_EQ(b.step({-6369}), b.step({-5}));
    EXPECT_EQ(b.step({-1e30f}), b.step({-5}));
    EXPECT_GT(b.step({-5})[1], 1.0f);
    EXPECT_EQ(b.step({NAN}), (std::vector<float>{0, 0, 0}));
}

// Kasten (1966) and Kasten and Young (1989) against the reference table, within 1e-5;
// the secant of model 0 capped at 89 degrees.
TEST(Am, AirMassByThreeModels) {
    BlockInstance secant = block("em0025", 1, {0}), kasten = block("em0025", 1, {1}), young = block("em0025", 1, {2});
    EXPECT_FLOAT_EQ(secant.RP[0], 0.0174532924f);
    EXPECT_EQ(young.IP[10], 3);
    int rows = 0;
    for (const auto& r : reference::readTable("airmass.csv")) {
        const float z = float(r.at("zenith"));
        EXPECT_NEAR(kasten.step({z})[0], r.at("kasten1966"), 1e-5 * r.at("kasten1966")) << z;
        EXPECT_NEAR(young.step({z})[0], r.at("kastenyoung1989"), 1e-5 * r.at("kastenyoung1989")) << z;
        const double capped = z < 89 ? z : 89;
        EXPECT_NEAR(secant.step({z})[0], 1 / std::cos(rad(capped)), 1e-5 / std::cos(rad(capped))) << z;
        ++rows;
    }
    EXPECT_EQ(rows, 90);
    EXPECT_NEAR(secant.step({60})[0], 2.0, 1e-6);
    EXPECT_EQ(secant.step({95})[0], secant.step({89})[0]);
    EXPECT_NEAR(secant.step({-120})[0], 57.2987, 1e-3);
    // Beyond their reach the forms have no value: the block's mark 4711.
    for (float z : {93.885f, 94.0f, 120.0f, NAN}) EXPECT_EQ(kasten.step({z})[0], 4711.0f) << z;
    // (96.07995 in single precision lies a hair below the reach, where the form still has a value.)
    for (float z : {96.08f, 97.0f, 180.0f, NAN}) EXPECT_EQ(young.step({z})[0], 4711.0f) << z;
    EXPECT_TRUE(std::isfinite(young.step({96.07995f})[0]));
    EXPECT_GT(kasten.step({93.8f})[0], 0.0f);
    EXPECT_GT(young.step({96.0f})[0], 0.0f);
    for (float bad : {3.0f, -1.0f, NAN}) expectRefused("em0025", 1, bad, 305081);
}

namespace {

// Alduchov and Eskridge (1996): saturation over water and over ice (hPa, degC).
double overWater(double t) { return 6.1094 * std::exp(17.625 * t / (t + 243.04)); }
double overIce(double t) { return 6.1121 * std::exp(22.587 * t / (t + 273.86)); }

struct DewPoint {
    double t, phi, td;
};
#include "dew_point_reference.inc"

}  // namespace

TEST(Tdew, MagnusAndPsychroLib) {
    BlockInstance b = block("em0034", 2);
    // Dew points over water: 0.1 K from 2 to 30 degC, 0.15 K below 2 degC where the fit
    // bends away; the air up to 40 degC.
    for (double td = 0; td <= 30; td += 0.5)
        for (double ta = td; ta <= 40; ta += 2.5) {
            const float phi = float(overWater(td) / overWater(ta));
            EXPECT_NEAR(b.step({float(ta), phi})[0], td, td >= 2 ? 0.1 : 0.15) << ta << " " << td;
        }
    // Frost points in air below 0 degC (the relative humidity over ice, as every humid-air
    // block reads it): 0.3 K down to -29 degC; the fit departs further below (0.8 K at
    // -40 degC).
    for (double tf = -29; tf < 0; tf += 1)
        for (double ta = tf; ta < 0; ta += 2) {
            const float phi = float(overIce(tf) / overIce(ta));
            EXPECT_NEAR(b.step({float(ta), phi})[0], tf, 0.3) << ta << " " << tf;
        }
    for (const DewPoint& d : kPsychroDewPoints)
        EXPECT_NEAR(b.step({float(d.t), float(d.phi)})[0], d.td, 0.15) << d.t << " " << d.phi;
    EXPECT_NEAR(b.step({20, 1})[0], 19.95, 0.01);
    // No humidity is the least the fit knows, 0.001, never ln 0; air far colder than any
    // dew point the fits know stays at their lowest dew point.
    EXPECT_EQ(b.step({20, 0})[0], b.step({20, 0.001f})[0]);
    EXPECT_EQ(b.step({20, -0.5f})[0], b.step({20, 0.001f})[0]);
    const float lowest = b.step({-100, 0.5f})[0];
    EXPECT_NEAR(lowest, -73.7, 0.1);
    for (float ta : {-273.15f, -300.0f, -1e30f}) EXPECT_EQ(b.step({ta, 0.5f})[0], lowest) << ta;
    // Air at 0 degC and 0.1 % has the frost point of air just below (the fit over water,
    // chosen by the air's temperature, stopped at its lowest point, -42.6 degC).
    EXPECT_NEAR(b.step({0, 0.001f})[0], b.step({-0.001f, 0.001f})[0], 0.01);
    EXPECT_LT(b.step({0, 0.001f})[0], -55);
    EXPECT_EQ(b.step({NAN, 0.5f})[0], 0.0f);
    EXPECT_EQ(b.step({20, NAN})[0], 0.0f);
}

TEST(Cowv, FiveCorrelations) {
    const double coefficients[5][2] = {{0.0691, -0.0592}, {0.0693, -0.0756}, {0.0614, 0.1101}, {0.0707, -0.0202},
                                       {0.0707, 0.0416}};
    for (int k = 0; k < 5; ++k) {
        BlockInstance b = block("em0035", 1, {float(k)});
        for (float td : {-20.0f, 0.0f, 12.0f, 25.0f})
            EXPECT_NEAR(b.step({td})[0], std::exp(coefficients[k][0] * td + coefficients[k][1]),
                        1e-6 * std::exp(coefficients[k][0] * td + coefficients[k][1]))
                << k << " " << td;
    }
    BlockInstance absent = block("em0035", 1);  // the optional parameter left out: correlation 0
    EXPECT_FLOAT_EQ(absent.step({0})[0], std::exp(-0.0592f));
    EXPECT_EQ(absent.step({NAN})[0], 0.0f);
    for (float bad : {5.0f, -1.0f, NAN}) expectRefused("em0035", 1, bad, 305081);
}

namespace {

// The published SPCTRAL2 table as blocks/em/data holds it: wavelength and aw.
std::vector<std::vector<std::string>> spectralFile() {
    std::ifstream in(std::string(EM_DATA) + "/spctral2-table.csv");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == 'r') continue;
        std::vector<std::string> fields;
        std::istringstream s(line);
        for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

double leckner(double c, double u) { return std::exp(-0.2385 * c * u / std::pow(1 + 20.07 * c * u, 0.45)); }

}  // namespace

TEST(Tauw, BroadbandAndSpectral) {
    BlockInstance broadband = block("em0036", 3, {1}), spectral = block("em0036", 3, {0});
    BlockInstance minusOne(em("em0036"), {.inputs = 3, .parameters = {-1}});
    EXPECT_EQ(vireo_test::messagesOf([&] { EXPECT_EQ(minusOne.init(), 0); }).codes, Codes{});
    for (float w : {0.0f, 0.5f, 1.5f, 4.0f})
        for (float m : {1.0f, 2.0f, 6.0f}) {
            const double u = double(w) * m;
            const double bh = 1 - 2.4959 * u / (std::pow(1 + 79.034 * u, 0.6828) + 6.385 * u);  // Bird and Hulstrom
            EXPECT_NEAR(broadband.step({0.5f, w, m})[0], bh, 1e-6) << u;
            EXPECT_EQ(minusOne.step({0.5f, w, m})[0], broadband.OUT[0]) << u;
        }
    // Every row of the table as the data file has it: the library's table holds the same
    // numbers, and the block's transmittance at a row's wavelength is Leckner's form with
    // that row's coefficient.
    const auto rows = spectralFile();
    ASSERT_EQ(rows.size(), 122u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const auto& t = vireo::em::spectralTable[i];
        EXPECT_EQ(t.wavelength, std::stof(r[1])) << i;
        EXPECT_EQ(t.extraterrestrial, std::stof(r[2])) << i;
        EXPECT_EQ(t.water, std::stof(r[3])) << i;
        EXPECT_EQ(t.ozone, std::stof(r[4])) << i;
        EXPECT_EQ(t.mixedGas, std::stof(r[5])) << i;
        EXPECT_NEAR(spectral.step({t.wavelength, 1.2f, 1.5f})[0], leckner(std::stod(r[3]), 1.8), 1e-6) << r[1];
    }
    // The published water column where it has been mistyped before.
    EXPECT_EQ(vireo::em::waterAbsorption(2.7f), 22000.0f);
    EXPECT_EQ(vireo::em::waterAbsorption(2.8f), 8000.0f);
    EXPECT_EQ(vireo::em::waterAbsorption(3.9f), 0.17f);
    EXPECT_EQ(vireo::em::waterAbsorption(4.0f), 0.0045f);
    // Between rows the coefficient is linear in the wavelength.
    EXPECT_NEAR(spectral.step({0.9425f, 1, 1})[0], leckner((55.0 + 45.0) / 2, 1), 1e-6);
    for (float lambda : {0.3f, 0.45f, 0.55f, 0.57f}) EXPECT_EQ(spectral.step({lambda, 3, 5})[0], 1.0f) << lambda;
    EXPECT_EQ(spectral.step({0.2f, 3, 5})[0], spectral.step({0.3f, 3, 5})[0]);
    EXPECT_EQ(spectral.step({5.0f, 3, 5})[0], spectral.step({4.0f, 3, 5})[0]);
    // No water path, or a negative one, transmits everything; more water, less.
    for (BlockInstance* b : {&spectral, &broadband}) {
        EXPECT_EQ(b->step({0.94f, 0, 2})[0], 1.0f);
        EXPECT_EQ(b->step({0.94f, -2, 2})[0], 1.0f);
        EXPECT_EQ(b->step({0.94f, NAN, 2})[0], 1.0f);
        float previous = 1.0f;
        for (float w : {0.1f, 0.5f, 1.0f, 3.0f, 10.0f}) {
            const float tau = b->step({0.94f, w, 1.5f})[0];
            EXPECT_LT(tau, previous) << w;
            previous = tau;
        }
        const float huge = b->step({0.94f, 1e30f, 1e30f})[0];
        EXPECT_GE(huge, 0.0f);
        EXPECT_LT(huge, previous);
    }
    for (float bad : {2.0f, -2.0f, NAN}) expectRefused("em0036", 3, bad, 305081);
}
