// The lithium-bromide/water routines of libVireoST, reached by their exported C names as
// another library would reach them: held against McNeely's equilibrium form as the ASHRAE
// Handbook gives it, IAPWS water (lbw_reference.inc) and Patek and Klomfar's enthalpy;
// their round trips; what they write, once per process, in processes of their own; and
// the block LBWH with its forms LBWT, LBWP and LBWX.
#include "block_harness.h"
#include "message_capture.h"
#include "run_vireo.h"
#include "vireo_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using vireo_test::BlockInstance;
using vireo_test::messagesOf;

namespace {

struct WaterPoint {
    double x;
    double y;
};
#include "lbw_reference.inc"
struct SolutionPoint {
    double x, a, b;
};
#include "lbw_published_reference.inc"

using Property = float (*)(const float*, const float*, const int*);
using Residual = float (*)(const float*);

template <class F>
F routine(const char* name) {
    const auto f = reinterpret_cast<F>(vireo_test::library("VireoST").symbol(name));
    if (f == nullptr) throw std::runtime_error(std::string("libVireoST does not export ") + name);
    return f;
}

float call(const char* name, float a, float b, int model = 1) { return routine<Property>(name)(&a, &b, &model); }
float lbwh(float x, float t, int model = 1) { return call("lbwh", x, t, model); }
float lbwt(float x, float p, int model = 1) { return call("lbwt", x, p, model); }
float lbwp(float x, float t, int model = 1) { return call("lbwp", x, t, model); }
float lbwx(float p, float t, int model = 1) { return call("lbwx", p, t, model); }

// McNeely, "Thermodynamic properties of aqueous solutions of lithium bromide", ASHRAE
// Transactions 85(1), 1979, as ASHRAE Handbook - Fundamentals gives it with its
// equilibrium chart: t = sum B_n X^n + t' sum A_n X^n (n = 0..3), X the per cent of
// lithium bromide, t' the saturation temperature of water at the pressure (degC).
constexpr double kMcNeelyA[] = {-2.00755, 0.16976, -3.133362e-3, 1.97668e-5};
constexpr double kMcNeelyB[] = {124.937, -7.71649, 0.152286, -7.95090e-4};

double mcNeely(double x, double refrigerantTemperature) {
    const double percent = 100.0 * x;
    double a = 0.0, b = 0.0;
    for (int n = 3; n >= 0; --n) {
        a = a * percent + kMcNeelyA[n];
        b = b * percent + kMcNeelyB[n];
    }
    return b + refrigerantTemperature * a;
}

// Patek and Klomfar, "A computationally effective formulation of the thermodynamic
// properties of LiBr-H2O solutions from 273 to 500 K over full composition range", Int.
// J. Refrig. 29 (2006) 566-578, equation of the enthalpy and its table 7:
//   h = (1 - x) h_w(T) + h_c sum a_i x^m_i (0.4 - x)^n_i (T_c / (T - T_0))^t_i,
// molar, x the mole fraction of lithium bromide, h_w saturated liquid water.
struct PatekKlomfarTerm {
    int m, n, t;
    double a;
};
constexpr PatekKlomfarTerm kEnthalpyTerms[] = {
    {1, 0, 0, 2.27431},     {1, 1, 0, -7.99511},    {2, 6, 0, 385.239},      {3, 6, 0, -16394},
    {6, 2, 0, -422.562},    {1, 0, 1, 0.113314},    {3, 0, 1, -8.33474},     {5, 4, 1, -17383.3},
    {4, 0, 2, 6.49763},     {5, 4, 2, 3245.52},     {5, 5, 2, -13464.3},     {6, 5, 2, 39932.2},
    {6, 6, 2, -258877},     {1, 0, 3, -0.00193046}, {2, 3, 3, 2.80616},      {2, 5, 3, -40.4479},
    {2, 7, 3, 145.342},     {5, 0, 3, -2.74873},    {6, 3, 3, -449.743},     {7, 1, 3, -12.1794},
    {1, 0, 4, -0.00583739}, {1, 4, 4, 0.23391},     {2, 2, 4, 0.341888},     {2, 6, 4, 8.85259},
    {2, 7, 4, -17.8731},    {3, 0, 4, 0.0735179},   {1, 0, 5, -0.00017943},  {1, 1, 5, 0.00184261},
    {1, 2, 5, -0.00624282}, {1, 3, 5, 0.00684765},
};
constexpr double kWaterMolarMass = 0.018015268, kSaltMolarMass = 0.08685;  // kg/mol

// kJ/kg of solution at mass fraction w, with h_w (kJ/kg) of saturated liquid water at t.
double patekKlomfar(double w, double t, double waterEnthalpy) {
    const double x = (w / kSaltMolarMass) / (w / kSaltMolarMass + (1.0 - w) / kWaterMolarMass);
    const double tau = 647.096 / (t + 273.15 - 221.0);
    double sum = 0.0;
    for (const auto& k : kEnthalpyTerms) sum += k.a * std::pow(x, k.m) * std::pow(0.4 - x, k.n) * std::pow(tau, k.t);
    const double molar = (1.0 - x) * waterEnthalpy * 1000.0 * kWaterMolarMass + 37548.5 * sum;  // J/mol
    return molar / (x * kSaltMolarMass + (1.0 - x) * kWaterMolarMass) / 1000.0;
}

double saturatedLiquid(double t) {
    for (const auto& w : kSaturatedLiquid)
        if (w.x == t) return w.y;
    throw std::runtime_error("no saturated liquid water at " + std::to_string(t));
}

}  // namespace

// With no salt the polynomial terms vanish and the equilibrium temperature is water's.
// Against McNeely's four-term form over 45-65 % and 1-7 kPa the two fits differ by up to
// 0.94 K; held within 1 K. The degree-10 polynomial is summed in double: in single
// precision it is off by up to 0.05 K, so the value is held to 2e-4 K of a sum in long
// double over the coefficients typed here.
TEST(LithiumBromide, EquilibriumTemperature) {
    const int liquid = 1;
    for (float p : {611.657f, 1000.0f, 5000.0f, 101325.0f, 1e6f}) {
        int status = 0;
        EXPECT_EQ(lbwt(0.0f, p), satt(&liquid, &p, &status)) << p;
    }
    for (double x = 0.45; x <= 0.6501; x += 0.025)
        for (const auto& w : kSaturationTemperature)
            EXPECT_NEAR(lbwt(static_cast<float>(x), static_cast<float>(w.x)), mcNeely(x, w.y), 1.0)
                << x << " " << w.x;

    constexpr long double a[] = {16.634855L, -553.3817L, 11228.336L, -110283.9L, 621094.6L,
                                 -2111256.8L, 4385190.0L, -5409811.5L, 3626674.2L, -1015305.9L};
    constexpr long double b[] = {-0.06824282L, 5.873619L, -102.78186L, 930.3237L, -4822.394L,
                                 15189.038L, -29412.863L, 34100.527L, -21671.48L, 5799.5605L};
    for (float x = 0.30f; x <= 0.75f; x += 0.0125f) {
        long double sa = 0, sb = 0, power = 1;
        for (int i = 0; i < 10; ++i) {
            power *= x;
            sa += a[i] * power;
            sb += b[i] * power;
        }
        const float tsat = lbwt(0.0f, 4000.0f);
        EXPECT_NEAR(lbwt(x, 4000.0f), static_cast<double>(sa + (1 + sb) * tsat), 2e-4) << x;
    }

    // Models 2 and 3 have no equilibrium form: exactly 0. Any other is McNeely's, silently.
    const auto m = messagesOf([] {
        EXPECT_EQ(lbwt(0.55f, 3000.0f, 2), 0.0f);
        EXPECT_EQ(lbwt(0.55f, 3000.0f, 3), 0.0f);
        EXPECT_EQ(lbwt(0.55f, 3000.0f, 0), lbwt(0.55f, 3000.0f, 1));
        EXPECT_EQ(lbwt(0.55f, 3000.0f, -7), lbwt(0.55f, 3000.0f, 1));
    });
    EXPECT_EQ(m.out, "");
}

// Against Patek and Klomfar's formulation (Int. J. Refrig. 29, 2006), fitted to the
// measurements of the solution's vapour pressure from 273 to 500 K over the whole range
// of concentration (lbw_published_reference.inc), wherever the solution does not
// crystallise from 40 to 70 % lithium bromide and at refrigerant temperatures from 1 to
// 60 degC: the equilibrium temperature within 1 K (0.96 K at most, at 60 %), the vapour
// pressure within 6 % (5.3 % at most, at 55 % and 20 degC) and the concentration within
// 0.006, what 1 K is worth there. McNeely's four-term form as the Handbook gives it lies
// 1.4 to 4.4 K above the degree-10 fit at 70 % (refrigerant at 0 to 100 degC) and 2.1 to
// 3.3 K above this formulation where both hold there: the degree-10 fit is the nearer.
TEST(LithiumBromide, AgainstPatekAndKlomfar) {
    for (const SolutionPoint& s : kPublishedEquilibrium) {
        SCOPED_TRACE(testing::Message() << s.x << " at " << s.a << " Pa");
        EXPECT_NEAR(lbwt(float(s.x), float(s.a)), s.b, 1.0);
        const float found = lbwx(float(s.a), float(s.b));
        EXPECT_NEAR(found, s.x, 0.006);
    }
    for (const SolutionPoint& s : kPublishedVapourPressure) {
        SCOPED_TRACE(testing::Message() << s.x << " at " << s.a << " degC");
        EXPECT_NEAR(lbwp(float(s.x), float(s.a)) / s.b, 1.0, 0.06);
    }
}

// The searches invert lbwt within their tolerances: below and at 50 degC the pressure to
// 0.001 Pa (well under 1e-4 K), above it to 10 Pa (under 0.05 K at these states); the
// concentration to 1e-4 (under 0.02 K). The residuals are those of the last search.
TEST(LithiumBromide, SearchesInvertTheEquilibriumTemperature) {
    for (float x : {0.45f, 0.5f, 0.55f, 0.6f, 0.65f}) {
        for (float t : {20.0f, 35.0f, 49.0f, 50.0f}) EXPECT_NEAR(lbwt(x, lbwp(x, t)), t, 1e-4) << x << " " << t;
        for (float t : {50.001f, 51.0f, 75.0f, 100.0f, 120.0f})
            EXPECT_NEAR(lbwt(x, lbwp(x, t)), t, 0.05) << x << " " << t;
    }
    for (float x : {0.45f, 0.55f, 0.65f})
        for (float t : {30.0f, 40.0f, 50.0f, 50.001f, 60.0f, 80.0f, 100.0f}) {
            const float p = lbwp(x, t), found = lbwx(p, t);
            ASSERT_GE(found, 0.0f) << p << " " << t;
            EXPECT_NEAR(lbwt(found, p), t, 0.02) << p << " " << t;
        }

    const auto flbwp = routine<Residual>("flbwp");
    const auto flbwx = routine<Residual>("flbwx");
    lbwp(0.55f, 42.0f);
    lbwx(3000.0f, 70.0f);
    for (float p : {1000.0f, 2500.0f}) EXPECT_EQ(flbwp(&p), lbwt(0.55f, p) - 42.0f);
    for (float x : {0.5f, 0.6f}) EXPECT_EQ(flbwx(&x), lbwt(x, 3000.0f) - 70.0f);
}

// Without salt the enthalpy is that of saturated liquid water (IAPWS-95) within
// 0.2 kJ/kg from 0 to 190 degC. Its changes with temperature at fixed concentration agree
// with Patek and Klomfar's within 3 % over 45-65 % and 30-110 degC (65 % from 50 degC,
// above crystallisation); the largest difference there is 2.4 %.
TEST(LithiumBromide, Enthalpy) {
    for (const auto& w : kSaturatedLiquid) EXPECT_NEAR(lbwh(0.0f, static_cast<float>(w.x)), w.y, 0.2) << w.x;
    for (double x : {0.45, 0.5, 0.55, 0.6, 0.65})
        for (int t1 = x > 0.6 ? 50 : 30; t1 <= 110; t1 += 10)
            for (int t2 = t1 + 10; t2 <= 110; t2 += 10) {
                const double ours = lbwh(static_cast<float>(x), static_cast<float>(t2)) -
                                    lbwh(static_cast<float>(x), static_cast<float>(t1));
                const double theirs =
                    patekKlomfar(x, t2, saturatedLiquid(t2)) - patekKlomfar(x, t1, saturatedLiquid(t1));
                EXPECT_NEAR(ours / theirs, 1.0, 0.03) << x << " " << t1 << "-" << t2;
            }
}

namespace {

vireo_test::RunResult probe(const std::vector<std::string>& args) {
    vireo_test::RunOptions options;
    options.program = LBW_PROBE;
    options.timeoutSeconds = 60;
    return vireo_test::runVireo(args, options);
}

}  // namespace

// Warnings of models that are not implemented at every call; the first failed search of
// each routine in a process, and only that one, through ftext. Byte for byte, in fresh
// processes, with the failures answered as their status.
TEST(LithiumBromide, WhatTheRoutinesPrintOncePerProcess) {
    const auto first = probe({"lbwh", "0.5", "60", "0", "--", "lbwh", "0.5", "60", "4", "--", "lbwh", "0.5", "60", "1",
                              "--", "lbwt", "0.5", "5000", "2", "--", "lbwp", "0.5", "60", "2", "--", "lbwx", "5000",
                              "60", "0", "--", "lbwp", "0.5", "500", "1", "--", "lbwp", "0.5", "500", "1", "--", "lbwx",
                              "5000", "0", "1", "--", "lbwx", "5000", "0", "3"});
    EXPECT_EQ(first.exitStatus, 0);
    EXPECT_EQ(first.out,
              " WARNING: Requested Un-implemented model at lbwh\n"
              " WARNING: Requested Un-implemented model at lbwh\n"
              " WARNING: Only McNeely is implemented at lbwp\n"
              " WARNING: Only McNeely is implemented at lbwx\n"
              " No root in LBWP\n"
              " No root in LBWX\n"
              " WARNING: Only McNeely is implemented at lbwx\n");
    std::vector<std::string> values;
    for (std::size_t at = 0, end; (end = first.err.find('\n', at)) != std::string::npos; at = end + 1)
        values.push_back(first.err.substr(at, end - at));
    ASSERT_EQ(values.size(), 10u) << first.err;
    EXPECT_EQ(values[0], values[2]);  // model 0 computes model 1
    EXPECT_EQ(values[3], "0");
    EXPECT_EQ(std::vector<std::string>(values.begin() + 6, values.end()),
              (std::vector<std::string>{"-1", "-1", "-1", "-1"}));

    // Each routine has its own once; a new process tells again.
    const auto second =
        probe({"lbwx", "5000", "0", "1", "--", "lbwp", "0.5", "500", "1", "--", "lbwx", "5000", "0", "1"});
    EXPECT_EQ(second.out, " No root in LBWX\n No root in LBWP\n");
    EXPECT_EQ(second.err, "-1\n-1\n-1\n");
}

namespace {

BlockInstance lbwBlock(const std::string& name, std::vector<float> parameters) {
    return BlockInstance(vireo_test::library("VireoST").block("st0025"),
                         {.inputs = 2, .parameters = std::move(parameters), .name = name});
}

// One step of a fresh block; the output and the codes sent.
std::pair<float, std::vector<int>> once(const std::string& name, std::vector<float> parameters, float in0, float in1) {
    auto b = lbwBlock(name, std::move(parameters));
    float out = 0.0f;
    const auto m = messagesOf([&] {
        b.init();
        out = b.step({in0, in1})[0];
    });
    return {out, m.codes};
}

}  // namespace

// Each form puts out its routine's value: LBWH and LBWT with the model BP 0 + 1, LBWP and
// LBWX with McNeely's whatever BP 0 says. An enthalpy model that does not exist is refused
// at initialisation, naming parameter 1; so is a form outside the name list.
TEST(LbwBlock, FormsAndModels) {
    const std::vector<int> quiet;
    for (int model : {1, 2, 3})
        EXPECT_EQ(once("LBWH", {model - 1.0f, 0.0f}, 0.55f, 60.0f), std::make_pair(lbwh(0.55f, 60.0f, model), quiet));
    EXPECT_EQ(once("LBWT", {0.0f, 0.0f}, 0.55f, 3000.0f).first, lbwt(0.55f, 3000.0f));
    EXPECT_EQ(once("LBWT", {1.0f, 99.0f}, 0.55f, 3000.0f).first, 0.0f);  // no such form: 0, which lies in the range
    EXPECT_EQ(once("LBWP", {2.0f, 0.0f}, 0.55f, 60.0f), std::make_pair(lbwp(0.55f, 60.0f), quiet));
    EXPECT_EQ(once("LBWX", {-3.0f, 0.0f}, 3000.0f, 60.0f), std::make_pair(lbwx(3000.0f, 60.0f), quiet));

    for (float bp : {-0.6f, 2.6f, 40.0f, NAN}) {
        auto b = lbwBlock("LBWH", {bp, 0.0f});
        const auto m = messagesOf([&] { EXPECT_EQ(b.init(), 305011) << bp; });
        ASSERT_EQ(m.codes, std::vector<int>{305011}) << bp;
        EXPECT_EQ(m.records[0]["i10"], "1");
    }
    for (float bp : {-0.4f, 2.4f}) EXPECT_EQ(once("LBWH", {bp, 0.0f}, 0.5f, 50.0f).second, quiet) << bp;
    EXPECT_EQ(once("LBWT", {7.0f, 0.0f}, 0.5f, 5000.0f).first, lbwt(0.5f, 5000.0f));  // taken as McNeely's

    for (int opMode : {0, 5}) {
        BlockInstance b(vireo_test::library("VireoST").block("st0025"),
                        {.inputs = 2, .parameters = {0, 0}, .opMode = opMode});
        EXPECT_EQ(messagesOf([&] { b.init(); }).codes, std::vector<int>{305126}) << opMode;
    }
}

// The ranges hold their boundary values; just past them BP 1 goes out when its magnitude
// exceeds 1e-5. So it does for an input that is not a finite number.
TEST(LbwBlock, SubstitutesJustPastTheRanges) {
    struct Case {
        const char* name;
        float model;
        float in0, in1;
        bool substituted;
    };
    const Case cases[] = {
        {"LBWH", 0, 0.76f, 60, false},   {"LBWH", 0, 0.7601f, 60, true}, {"LBWH", 0, 0, 60, false},
        {"LBWH", 0, -1e-4f, 60, true},   {"LBWH", 0, 0.5f, 0, false},    {"LBWH", 0, 0.5f, -0.01f, true},
        {"LBWH", 0, 0.5f, 190, false},   {"LBWH", 0, 0.5f, 190.01f, true},
        {"LBWH", 1, 0.4f, 20, false},    {"LBWH", 1, 0.3999f, 60, true}, {"LBWH", 1, 0.65f, 210, false},
        {"LBWH", 1, 0.6501f, 60, true},  {"LBWH", 1, 0.5f, 19.99f, true}, {"LBWH", 1, 0.5f, 210.01f, true},
        {"LBWH", 2, 0.9f, 300, false},   {"LBWH", 2, -1, -50, false},   {"LBWH", 0, NAN, 60, true},
        {"LBWT", 0, 0.76f, 3000, false}, {"LBWT", 0, 0.7601f, 3000, true}, {"LBWT", 0, -1e-4f, 3000, true},
        {"LBWT", 0, 0, 611.657f, false}, {"LBWT", 0, 0, 500, true},     {"LBWT", 0, 0.7f, 1e6f, true},
        {"LBWT", 0, 0.5f, NAN, true},
        {"LBWP", 2, 0.76f, 60, false},   {"LBWP", 2, 0.7601f, 60, true}, {"LBWP", 2, 0, 60, false},
        {"LBWP", 2, 0.5f, 0, false},     {"LBWP", 2, 0.5f, -0.01f, true}, {"LBWP", 2, 0.5f, 190, false},
        {"LBWP", 2, 0.5f, 190.01f, true},
        {"LBWX", 2, 3000, 60, false},    {"LBWX", 2, 250000, 190, false}, {"LBWX", 2, 250000, 190.01f, true},
        {"LBWX", 2, 300, 0, false},      {"LBWX", 2, 300, -0.01f, true}, {"LBWX", 2, INFINITY, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.model) + " " + std::to_string(c.in0) + " " +
                     std::to_string(c.in1));
        const auto [substitute, codes] = once(c.name, {c.model, 99.0f}, c.in0, c.in1);
        // Substituted silently, but for a mass fraction outside 0 to 1 (per cent for a
        // fraction), which the frame warns of.
        const bool fraction = std::string(c.name) != "LBWX";
        const bool impossible = fraction && (c.in0 < 0.0f || c.in0 > 1.0f);
        EXPECT_EQ(codes, impossible ? std::vector<int>{209611} : std::vector<int>{});
        if (c.substituted) {
            EXPECT_EQ(substitute, 99.0f);
            EXPECT_EQ(once(c.name, {c.model, 1e-5f}, c.in0, c.in1).first,
                      once(c.name, {c.model, 0}, c.in0, c.in1).first);
            EXPECT_EQ(once(c.name, {c.model, -2e-5f}, c.in0, c.in1).first, -2e-5f);
        } else {
            EXPECT_NE(substitute, 99.0f);
            EXPECT_TRUE(std::isfinite(substitute));
        }
    }
}

// A failed search is no property: LBWP and LBWX put out BP 1 when it is set, else keep
// their last good output (0 before any), warn at the first failure, count the others per
// instance and report the count at the end. Without a substitute a value that is not a
// number is never put out either.
TEST(LbwBlock, FailedSearchesAndValuesThatAreNoNumbers) {
    auto p = lbwBlock("LBWP", {0, 0});
    auto x = lbwBlock("LBWX", {0, 0});
    auto m = messagesOf([&] {
        p.init();
        x.init();
        x.step({5000.0f, 0.0f});  // below water's saturation: no concentration
        p.step({0.55f, 60.0f});
        p.step({0.55f, 500.0f});
        p.step({NAN, 60.0f});
        x.step({5000.0f, -1.0f});
    });
    EXPECT_EQ(m.codes, (std::vector<int>{205250, 205250}));
    EXPECT_EQ(m.records[0]["s1"], "LBWX");
    EXPECT_EQ(m.records[0]["r1"], "0");
    EXPECT_EQ(m.records[0]["i10"], "-1");
    EXPECT_EQ(m.records[1]["s1"], "LBWP");
    EXPECT_EQ(m.records[1]["r1"], "500");
    EXPECT_EQ(x.OUT[0], 0.0f);
    EXPECT_EQ(p.OUT[0], lbwp(0.55f, 60.0f));
    EXPECT_EQ(p.IP[10], 2);
    EXPECT_EQ(x.IP[10], 2);
    m = messagesOf([&] {
        p.step({0.6f, 70.0f});
        p.last();
        x.last();
    });
    EXPECT_EQ(p.OUT[0], lbwp(0.6f, 70.0f));
    EXPECT_EQ(m.codes, (std::vector<int>{205251, 205251}));
    EXPECT_EQ(m.records[0]["i8"], "2");

    auto substituting = lbwBlock("LBWX", {0, -4.0f});
    m = messagesOf([&] {
        substituting.init();
        substituting.step({3000.0f, 60.0f});
        substituting.step({3000.0f, 500.0f});
    });
    EXPECT_EQ(substituting.OUT[0], -4.0f);
    EXPECT_EQ(m.codes, std::vector<int>{205250});

    // Inputs that are no numbers give no value, whatever the form; nor does model 3 of a
    // temperature past single precision's range. The output keeps the last value and each
    // time says so.
    auto h = lbwBlock("LBWH", {2, 0});
    auto t = lbwBlock("LBWT", {0, 0});
    m = messagesOf([&] {
        h.init();
        t.init();
        h.step({0.5f, 50.0f});
        h.step({NAN, 50.0f});
        h.step({0.5f, 3e38f});
        t.step({0.5f, 3000.0f});
        t.step({0.5f, INFINITY});
        h.last();
        t.last();
    });
    EXPECT_EQ(h.OUT[0], lbwh(0.5f, 50.0f, 3));
    EXPECT_EQ(t.OUT[0], lbwt(0.5f, 3000.0f));
    EXPECT_EQ(m.codes, (std::vector<int>{205252, 205252, 205252}));
    EXPECT_EQ(h.IP[10], 3);  // the model, not a counter
}
