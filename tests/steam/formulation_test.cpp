// Regions 1 and 2 and the saturation line against reference values and against the
// thermodynamic relations they must satisfy among themselves.
#include "steam_frame.h"
#include "steam_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace steam_test;

namespace {

// Reference values in English units, computed from the 1967 formulation's equations with
// these routines' constants by an implementation written independently of this library
// (accurate to better than 1e-10 relative). Rows with `saturated` set were computed at
// p = the saturation pressure of their temperature; their printed p checks psatt.
struct ReferenceState {
    int region;
    bool saturated;
    double p;  // psia
    double t;  // °F
    double v;  // ft³/lbm
    double h;  // Btu/lbm
    double s;  // Btu/(lbm·°R)
};
constexpr ReferenceState kReference[] = {
    {1, true, 0.088653505, 32.018, 0.01602204338, 0.0002628464373, -5.96e-14},  // triple point
    {1, true, 14.69598677, 212, 0.01671860095, 180.1653847, 0.3121406963},
    {1, false, 100, 70, 0.01604487912, 38.3285223, 0.07451207809},
    {1, false, 1000, 300, 0.01738299544, 271.4443471, 0.4354853723},
    {1, false, 3000, 500, 0.01994968427, 487.5242555, 0.6795782831},
    {1, false, 14000, 100, 0.01552732718, 104.0289596, 0.1207123195},
    {1, false, 5000, 650, 0.02380046992, 670.5542757, 0.8487075465},
    {1, true, 2398.216986, 662, 0.02789005463, 718.8064885, 0.9028472219},
    {2, true, 14.69598677, 212, 26.79883879, 1150.476683, 1.756802224},
    {2, false, 1, 200, 392.5075371, 1150.152055, 2.050912637},
    {2, false, 100, 500, 5.587718472, 1279.332639, 1.708821230},
    {2, false, 1000, 1000, 0.8295437899, 1505.443658, 1.653048483},
    {2, false, 500, 1600, 2.441803201, 1854.174465, 1.928340818},
    {2, false, 3000, 800, 0.1759391344, 1267.042588, 1.369246450},
    {2, true, 2398.216986, 662, 0.1409481483, 1103.891433, 1.246215561},
};

// The reference values carry 10 significant digits. Near the triple point h and s are
// small differences of terms of order 1e4 (reduced), so rounding leaves about 1e-11
// absolute there; 1e-9 absolute covers it without hiding a wrong term.
void expectReference(double actual, double expected, const char* what, int row) {
    const double tolerance = std::max(2e-9 * std::fabs(expected), 1e-9);
    EXPECT_NEAR(actual, expected, tolerance) << what << " of reference row " << row;
}

}  // namespace

TEST(SteamReference, RegionsOneAndTwoReproduceTheReferenceTable) {
    int row = 0;
    for (const ReferenceState& state : kReference) {
        ++row;
        double p = state.p;
        if (state.saturated) {
            p = psatt(state.t);
            EXPECT_NEAR(p, state.p, 6e-10 * state.p) << "saturation pressure of reference row " << row;
        }
        const bool one = state.region == 1;
        expectReference(one ? vpt1(p, state.t) : vpt2(p, state.t), state.v, "v", row);
        expectReference(one ? hpt1(p, state.t) : hpt2(p, state.t), state.h, "h", row);
        expectReference(one ? spt1(p, state.t) : spt2(p, state.t), state.s, "s", row);
    }
}

TEST(SteamReference, SaturationLineAndBoundaryValues) {
    // Values of the K- and L-functions to the digits the reference gives them.
    EXPECT_NEAR(psatt(32.0), 0.0885891411, 1e-10);
    EXPECT_NEAR(psatt(212.0), 14.6959868, 1e-7);
    EXPECT_NEAR(psatt(400.0), 247.259404, 1e-6);
    // The constant for 662 °F is the saturation line's own value there.
    EXPECT_NEAR(psatt(662.0), stmcon_.value[11], 1e-15 * stmcon_.value[11]);
    // At the critical temperature theta is 1 and the line ends at pc.
    EXPECT_NEAR(psatt(705.47), stmcon_.value[2], 1e-15 * stmcon_.value[2]);
    // The 2/3 boundary starts on the saturation line at 662 °F (the two functions meet
    // there within 1.3e-9 of pc) and reaches 16000 psia at the end of region 3.
    EXPECT_NEAR(p23t(662.0), psatt(662.0), 1e-5);
    EXPECT_NEAR(p23t(1124.45), 15999.78, 0.005);
}

TEST(SteamSelfCheck, SaturatedLiquidAtTheTriplePointHasZeroEnergyAndEntropy) {
    // The formulation's zero shifts make u and s of saturated liquid vanish at 273.16 K;
    // a wrong last digit in any temperature constant of region 1 moves them by orders of
    // magnitude more than the tolerances (which allow for the cancellation of terms of
    // order 1e4 in reduced units).
    const double t = 32.018;
    const double p = psatt(t);
    const double pcvc = stmcon_.value[6];
    const double pv = pcvc * (p / stmcon_.value[2]) * (vpt1(p, t) / stmcon_.value[3]);
    const double u = hpt1(p, t) - pv;
    EXPECT_NEAR(u, 0.0, 1e-9);
    EXPECT_NEAR(spt1(p, t), 0.0, 1e-10);
}

namespace {

// g' - g'' (J/kg) and the Clapeyron deviation (%) of the formulation on its saturation
// line, as published with the reference values at 0.01, 100, 200, 300 and 350 °C.
struct SaturationCheck {
    double t;             // °F
    double gibbsJPerKg;   // g(region 1) - g(region 2)
    double clapeyronPercent;
    double clapeyronDigits;  // half a unit of the last published digit, %
};
constexpr SaturationCheck kSaturationChecks[] = {
    {32.018, -117.0, 0.066, 0.0005}, {212.0, 57.0, 0.006, 0.0005}, {392.0, -24.0, -0.046, 0.0005},
    {572.0, -67.0, 0.12, 0.005},     {662.0, 142.0, 0.29, 0.005},
};

double gibbsDifference(double p, double t) {
    const double tr = t + kRankineOffset;
    return (hpt1(p, t) - tr * spt1(p, t)) - (hpt2(p, t) - tr * spt2(p, t));
}

// (h'' - h') / (T (v'' - v')) over the slope dp/dT of the saturation line, minus 1.
double clapeyronDeviation(double t) {
    const double p = psl1(t);
    const double slope = nust_.slope * kSquareInchPerSquareFoot / kFootPoundPerBtu;  // Btu/(ft³·°R)
    const double clapeyron = (hpt2(p, t) - hpt1(p, t)) / ((t + kRankineOffset) * (vpt2(p, t) - vpt1(p, t)));
    return clapeyron / slope - 1.0;
}

}  // namespace

TEST(SteamSelfCheck, GibbsEnergiesOfRegionsOneAndTwoAgreeOnTheSaturationLine) {
    // Liquid and vapour in equilibrium have equal Gibbs energies. The formulation is
    // itself inconsistent by up to about 150 J/kg (0.065 Btu/lbm, next to 662 °F); a wrong
    // constant gives differences larger by orders of magnitude.
    for (double t = 32.018; t <= 662.0; t += 5.0) {
        EXPECT_NEAR(gibbsDifference(psatt(t), t), 0.0, 0.07) << "at " << t << " °F";
    }
    // And the published figures of that inconsistency, to their last digit (J/kg).
    for (const SaturationCheck& check : kSaturationChecks) {
        EXPECT_NEAR(gibbsDifference(psatt(check.t), check.t) * 2326.0, check.gibbsJPerKg, 0.5) << "at " << check.t;
    }
}

TEST(SteamSelfCheck, ClapeyronRelationHoldsOnTheSaturationLine) {
    // dp/dT = (h'' - h') / (T (v'' - v')): the slope of the saturation line against the
    // latent heat and volume change of the two region equations. The formulation meets it
    // within 0.35 %: the deviation peaks at about 0.34 % near 652 °F and is 0.29 % at
    // 662 °F; a transcription error shows as whole per cents or more.
    for (double t = 32.018; t <= 662.0; t += 5.0) {
        EXPECT_NEAR(clapeyronDeviation(t), 0.0, 0.0035) << "at " << t << " °F";
    }
    for (const SaturationCheck& check : kSaturationChecks) {
        EXPECT_NEAR(clapeyronDeviation(check.t) * 100.0, check.clapeyronPercent, check.clapeyronDigits)
            << "at " << check.t;
    }
}

TEST(SteamSaturation, SlopeIsTheDerivativeOfTheSaturationPressure) {
    // psl1's analytic slope against a central difference of psatt itself.
    for (double t : {25.5, 32.0, 100.0, 212.0, 400.0, 600.0, 700.0, 705.0}) {
        const double step = 1e-3;
        const double numeric = (psatt(t + step) - psatt(t - step)) / (2.0 * step);
        psl1(t);
        EXPECT_NEAR(nust_.slope, numeric, 1e-7 * numeric) << "at " << t << " °F";
    }
}

TEST(SteamSaturation, TemperatureInvertsThePressure) {
    // At 25 °F the start estimate lies near 23.9 °F: the iteration must raise it to
    // 25 °F before it evaluates the saturation line there, or the process would end.
    for (double t = 25.0; t <= 705.4; t += 2.5) {
        EXPECT_NEAR(tsatp(psatt(t)), t, 1e-5) << "at " << t << " °F";
    }
    // tsl is the same routine; both converge to within 1e-8 of the pressure.
    for (double p : {0.07, 0.5, 1.0, 14.696, 100.0, 1000.0, 2000.0, 3000.0, 3200.0}) {
        EXPECT_NEAR(psatt(tsatp(p)), p, 1e-8 * p + 1e-8) << "at " << p << " psia";
        EXPECT_EQ(tsl(p), tsatp(p));
    }
}

TEST(SteamSaturation, FittedStartLandsWhereTheIterationSettles) {
    // Up to 699 °F the routine takes the fitted inverse as it is; it must lie on the line,
    // closer than the iteration from the formulation's own start settles (a few parts in
    // 1e9 of the pressure, 1e-8 °F), over the pressures of every piece, and the slope the
    // wet relations take must be the line's there.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double lowest = psatt(25.0), highest = psatt(700.0);
    for (int i = 0; i < 4000; ++i) {
        const double p = lowest * std::pow(highest / lowest, unit(random));
        const double t = tsatp(p);
        EXPECT_NEAR(psatt(t), p, 1e-12 * p) << "at " << p << " psia";
        EXPECT_NEAR(t, vireo::steam::saturationTemperatureOf(p), 1e-7) << "at " << p << " psia";
        const double slope = vireo::steam::saturationLine(t).dpdT;
        EXPECT_NEAR(vireo::steam::saturationSlopeAt(p), slope, 1e-12 * slope) << "at " << p << " psia";
    }
}

TEST(SteamSaturation, PressuresUpToTheCriticalPressureConverge) {
    // Next to the critical point the iteration starts at 705.47 °F and is held below it.
    const double pc = stmcon_.value[2];
    EXPECT_EQ(tsatp(pc), 705.47);
    for (double fraction : {0.99, 0.999, 0.9999, 0.99999, 0.999999, 0.9999999, 0.99999999, 0.999999995}) {
        const double p = fraction * pc;
        const double t = tsatp(p);
        EXPECT_LE(t, 705.47);
        EXPECT_NEAR(psatt(t), p, 1e-8 * p) << "at " << fraction << " pc";
    }
}

TEST(SteamBoundary23, TemperatureInvertsThePressure) {
    for (double t = 662.0; t <= 1124.45; t += 12.5) {
        EXPECT_NEAR(t23p(p23t(t)), t, 1e-4) << "at " << t << " °F";
    }
    for (double p : {2398.3, 3000.0, 5000.0, 10000.0, 16000.0}) {
        EXPECT_NEAR(p23t(t23p(p)), p, 1e-8 * p) << "at " << p << " psia";
    }
}

TEST(SteamUnits, ConversionsUseTheLibraryFactors) {
    double pa = 6894.0;
    EXPECT_EQ(pa2psi_(&pa), 1.0);
    double psi = 2.5;
    EXPECT_EQ(psi2pa_(&psi), 17235.0);
    double c = 100.0;
    double f = 212.0;
    EXPECT_EQ(tc2tf_(&c), 212.0);
    EXPECT_EQ(tf2tc_(&f), 100.0);
    double minus40 = -40.0;
    EXPECT_EQ(tc2tf_(&minus40), -40.0);
    EXPECT_EQ(tf2tc_(&minus40), -40.0);
    float degrees = 180.0f;
    EXPECT_EQ(d2r_(&degrees), 3.1415927f);
    float cp1 = 2000.0f, t1 = 100.0f, cp2 = 2600.0f, t2 = 400.0f;
    EXPECT_EQ(oilcp_(&cp1, &t1, &cp2, &t2, &t1), 2000.0f);
    float t = 250.0f;
    EXPECT_FLOAT_EQ(oilcp_(&cp1, &t1, &cp2, &t2, &t), 2300.0f);
    // Both points at one temperature: no line, the first point's value (not 0 / 0).
    EXPECT_EQ(oilcp_(&cp1, &t1, &cp2, &t1, &t), 2000.0f);
}
