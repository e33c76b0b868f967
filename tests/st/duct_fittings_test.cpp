// The loss-coefficient blocks: fittings, inlets and outlets, diffuser, reducer, bend, tees
// and parallel resistances. Published loss data are typed in here with their source
// (I. E. Idelchik, Handbook of Hydraulic Resistance, 3rd ed. 1994), each compared within
// the spread of the rounded data it was read from; the inverse forms against the forward
// ones.
#include "duct_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using duct_test::density;
using duct_test::Placed;
using duct_test::velocity;

namespace {

double relative(double a, double b) { return std::fabs(a / b - 1.0); }

// The drop of the forward form and the flow its inverse takes from that drop.
struct RoundTrip {
    double drop, back, backNegative;
};
RoundTrip roundTrip(const char* routine, const char* forward, const char* inverse, std::vector<float> parameters,
                    float flow) {
    Placed f(routine, forward, 2, parameters), v(routine, inverse, 2, parameters);
    const float drop = f.step({flow, 20.0f})[0];
    return {drop, v.step({drop, 20.0f})[0], v.step({-drop, 20.0f})[0]};
}

}  // namespace

TEST(DuctFittings, GivenLossInletAndOutlet) {
    // 720 m3/h through 0.05 m2: 4 m/s.
    Placed zeta("st0019", "DPZETA", 2, {0.05f, 2.4f});
    const auto out = zeta.step({720.0f, 20.0f});
    EXPECT_NEAR(out[1], 4.0f, 1e-6f);
    EXPECT_LT(relative(out[0], 2.4 * density(20.0f) * 16.0 / 2.0), 1e-6);
    // The drop grows with the square of the flow and with the density, and keeps no sign;
    // the velocity keeps the flow's.
    EXPECT_LT(relative(zeta.step({1440.0f, 20.0f})[0], 4.0 * out[0]), 1e-6);
    EXPECT_LT(relative(zeta.step({720.0f, 80.0f})[0] / out[0], density(80.0f) / density(20.0f)), 1e-6);
    EXPECT_EQ(zeta.step({-720.0f, 20.0f}), (std::vector<float>{out[0], -out[1]}));
    EXPECT_EQ(zeta.step({0.0f, 20.0f}), (std::vector<float>{0.0f, 0.0f}));

    const float inletLoss[] = {0.35f, 0.11f, 0.01f, 0.0001f};
    for (int type = 0; type < 4; ++type) {
        Placed in("st0019", "DPIN", 2, {0.05f, static_cast<float>(type)});
        EXPECT_EQ(in.b.RP[0], inletLoss[type]);
        EXPECT_LT(relative(in.step({720.0f, 20.0f})[0], inletLoss[type] * density(20.0f) * 8.0), 1e-6);
    }
    Placed outlet("st0019", "DPOUT", 2, {0.05f});  // the outlet loses the dynamic pressure
    EXPECT_LT(relative(outlet.step({720.0f, 20.0f})[0], density(20.0f) * 8.0), 1e-6);

    // The inverse forms give the flow back, with the sign of the drop: a drop against the
    // flow direction is a flow against it, not NaN.
    const RoundTrip trips[] = {roundTrip("st0019", "DPZETA", "VZETA", {0.05f, 2.4f}, 720.0f),
                               roundTrip("st0019", "DPIN", "VIN", {0.05f, 1.0f}, 720.0f),
                               roundTrip("st0019", "DPOUT", "VOUT", {0.05f}, 720.0f)};
    for (const RoundTrip& t : trips) {
        EXPECT_LT(relative(t.back, 720.0), 1e-6);
        EXPECT_LT(relative(t.backNegative, -720.0), 1e-6);
    }
    Placed back("st0019", "VZETA", 2, {0.05f, 2.4f});
    EXPECT_EQ(back.step({0.0f, 20.0f}), (std::vector<float>{0.0f, 0.0f}));
}

// Idelchik's conical diffuser (uniform inlet): zeta = 3.2 tan(a/2)^1.25 (1 - A1/A2)^2 on
// the inlet velocity, the shock coefficient rounded in the block's table to two digits
// (0.03 for 0.034 at 3 degrees); from 40 degrees the sudden expansion (1 - A1/A2)^2.
TEST(DuctFittings, DiffuserAgainstIdelchik) {
    const float d1 = 0.2f, d2 = 0.4f;
    const double area = (d1 * d1) / (d2 * d2);
    const float angles[] = {3, 6, 8, 10, 12, 14, 16, 20, 24, 30, 39, 40.5f, 60, 120};
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        const float length = static_cast<float>((d2 - d1) / 2.0 / std::tan(angle * duct_test::kPi / 360.0));
        Placed dif("st0018", "DPDIF", 2, {d1, d2, length});
        EXPECT_NEAR(dif.b.OUT[4], angle, 1e-4);
        const auto out = dif.step({1000.0f, 20.0f});
        const double expansion = (1.0 - area) * (1.0 - area);
        const double idelchik =
            angle < 40 ? 3.2 * std::pow(std::tan(angle * duct_test::kPi / 360.0), 1.25) * expansion : expansion;
        EXPECT_LT(relative(out[3], idelchik), angle < 40 ? 0.12 : 1e-6);
        EXPECT_LT(relative(out[0], out[3] * density(20.0f) * std::pow(velocity(1000.0, d1), 2) / 2.0), 1e-5);
        EXPECT_NEAR(out[2], velocity(1000.0, d2), 1e-5);
        const RoundTrip t = roundTrip("st0018", "DPDIF", "VDIF", {d1, d2, length}, 1000.0f);
        EXPECT_LT(relative(t.back, 1000.0), 1e-6);
        EXPECT_LT(relative(t.backNegative, 1000.0), 1e-6);  // the sign is dropped
    }
    // The table's interpolation and ends: 1.5 degrees halfway to 0.97, 39 degrees a tenth
    // of the way from 0.08 back to 0.36, 0 from 40 on and for a narrowing cone.
    const std::pair<float, float> cases[] = {{1.5f, 0.485f}, {39.0f, 0.108f}, {40.5f, 0.0f}};
    for (const auto& [angle, eta] : cases) {
        const float length = static_cast<float>(0.1 / std::tan(angle * duct_test::kPi / 360.0));
        EXPECT_NEAR(Placed("st0018", "DPDIF", 2, {d1, d2, length}).b.OUT[5], eta, 2e-5) << angle;
    }
    const Placed narrowing("st0018", "DPDIF", 2, {d2, d1, 1.0f});
    EXPECT_LT(narrowing.b.OUT[4], 0.0f);
    EXPECT_EQ(narrowing.b.OUT[5], 0.0f);
    // No flow: no drop and no velocities; the geometry results stay.
    Placed dif("st0018", "DPDIF", 2, {d1, d2, 1.0f});
    const auto kept = dif.step({500.0f, 20.0f});
    const auto still = dif.step({0.0f, 20.0f});
    EXPECT_EQ(std::vector<float>(still.begin(), still.begin() + 3), std::vector<float>(3, 0.0f));
    EXPECT_EQ(std::vector<float>(still.begin() + 3, still.end()), std::vector<float>(kept.begin() + 3, kept.end()));
}

TEST(DuctFittings, ReducerTableAndSuddenContraction) {
    // The block's table: cone angle, area ratio n = (d2/d1)^2, loss coefficient.
    struct Cone {
        float angle, n, zeta;
    };
    const Cone cones[] = {{5, 0.3f, 0.0001f},  {15, 0.7f, 0.0001f},  {15, 0.5f, 0.01f},   {25, 0.95f, 0.0001f},
                          {25, 0.5f, 0.01f},   {25, 0.3f, 0.02f},    {35, 0.75f, 0.01f},  {35, 0.5f, 0.02f},
                          {35, 0.3f, 0.03f},   {45, 0.85f, 0.01f},   {45, 0.75f, 0.02f},  {45, 0.6f, 0.03f},
                          {45, 0.35f, 0.04f},  {45, 0.2f, 0.05f},    {55, 0.95f, 0.0001f}, {55, 0.75f, 0.03f},
                          {55, 0.45f, 0.05f},  {55, 0.3f, 0.06f},    {55, 0.1f, 0.07f}};
    const float d1 = 0.4f;
    for (const Cone& c : cones) {
        const float d2 = d1 * std::sqrt(c.n);
        const float length = static_cast<float>((d1 - d2) / 2.0 / std::tan(c.angle * duct_test::kPi / 360.0));
        Placed red("st0020", "DPRED", 2, {d1, d2, length});
        EXPECT_EQ(red.b.OUT[3], c.zeta) << c.angle << " " << c.n;
    }
    // A sudden contraction against Idelchik's 0.5 (1 - n)^0.75 for a sharp edge, which the
    // block's 0.5 (1 - n) meets within 17 per cent up to n = 0.5; the other inlet types
    // scale it.
    for (float n : {0.1f, 0.25f, 0.5f}) {
        const float d2 = d1 * std::sqrt(n);
        EXPECT_LT(relative(Placed("st0020", "DPRED", 2, {d1, d2, 0.0f}).b.OUT[3], 0.5 * std::pow(1.0 - n, 0.75)), 0.17);
        const float types[] = {0.5f, 0.2f, 0.12f, 0.03f};
        for (int type = 0; type < 4; ++type) {
            Placed red("st0020", "DPRED", 2, {d1, d2, 0.0f, static_cast<float>(type)});
            EXPECT_EQ(red.b.OUT[4], 180.0f);
            EXPECT_NEAR(red.b.OUT[3], types[type] * (1.0 - red.b.RP[0]), 1e-7);
        }
    }
    // The loss is referred to the outlet velocity.
    Placed red("st0020", "DPRED", 2, {d1, 0.2f, 0.0f});
    const auto out = red.step({2000.0f, 20.0f});
    EXPECT_LT(relative(out[0], out[3] * density(20.0f) * std::pow(velocity(2000.0, 0.2), 2) / 2.0), 1e-5);
    const RoundTrip t = roundTrip("st0020", "DPRED", "VRED", {d1, 0.2f, 0.3f}, 2000.0f);
    EXPECT_LT(relative(t.back, 2000.0), 1e-6);
}

// Idelchik's smooth 90-degree bend, zeta = 0.21 (R/d)^-2.5 up to R/d = 1 and
// 0.21 (R/d)^-0.5 above, read into the table within 17 per cent (0.37 for 0.43 at 0.75);
// the angle factor A1 is 0.9 sin(a) up to 70 degrees, 1 at 90 and 0.7 + 0.35 a/90 from
// 100 on, which the block's fits follow within 3 per cent.
TEST(DuctFittings, BendAgainstIdelchik) {
    auto zeta = [](float ratio, float angle) {
        Placed bend("st0021", "DPBOWR", 2, {1.0f, ratio, angle});
        return static_cast<double>(bend.b.RP[0]);
    };
    const float table[][2] = {{0.5f, 1.18f}, {0.75f, 0.37f}, {1.0f, 0.21f}, {1.25f, 0.19f},
                              {1.5f, 0.17f}, {2.0f, 0.15f},  {3.0f, 0.13f}, {4.0f, 0.11f}};
    const double at90 = zeta(1.0f, 90.0f) / 0.21;  // the angle factor at 90 degrees
    for (const auto& [ratio, zeta90] : table) {
        EXPECT_NEAR(zeta(ratio, 90.0f) / at90, zeta90, 1e-6) << ratio;
        const double idelchik = 0.21 * std::pow(ratio, ratio <= 1.0f ? -2.5 : -0.5);
        EXPECT_LT(relative(zeta90, idelchik), 0.17) << ratio;
    }
    EXPECT_NEAR(zeta(1.1f, 90.0f) / at90, 0.202, 1e-6);  // between 0.21 and 0.19
    for (float angle : {20.0f, 30.0f, 45.0f, 60.0f, 90.0f, 110.0f, 130.0f, 150.0f, 180.0f}) {
        const double a1 = angle <= 70 ? 0.9 * std::sin(angle * duct_test::kPi / 180.0)
                                      : (angle < 100 ? 1.0 : 0.7 + 0.35 * angle / 90.0);
        EXPECT_LT(relative(zeta(1.0f, angle) / 0.21, a1), 0.03) << angle;
    }
    // Outside 0.5 to 4 the nearer end, with a warning: the loss is no longer the table's.
    for (const auto& [ratio, zeta90, notes] : {std::tuple{0.3f, 1.18f, 1}, std::tuple{5.0f, 0.11f, 1},
                                               std::tuple{0.5f, 1.18f, 0}, std::tuple{4.0f, 0.11f, 0}}) {
        Placed bend("st0021", "DPBOWR", 2, {1.0f, ratio, 90.0f});
        EXPECT_EQ(bend.init.codes, std::vector<int>(notes, 205475)) << ratio;
        EXPECT_NEAR(bend.b.RP[0] / at90, zeta90, 1e-6) << ratio;
    }
    const RoundTrip t = roundTrip("st0021", "DPBOWR", "VBOWR", {0.3f, 0.45f, 45.0f}, 900.0f);
    EXPECT_LT(relative(t.back, 900.0), 1e-6);
    Placed bend("st0021", "VBOWR", 2, {0.3f, 0.45f, 45.0f});
    EXPECT_EQ(bend.step({0.0f, 20.0f}), (std::vector<float>{0.0f, 0.0f, bend.b.RP[0]}));  // the loss coefficient stays
}

// A dividing tee after Idelchik (side branch and straight passage of a tee whose legs
// together are wider than the common one): the branch loses A (1 + w^2 - 2 w cos a), w =
// wb/wc, A = 1 up to w = 0.8 and 0.9 above; the straight passage 0.4 (1 - ws/wc)^2; both
// on the common velocity wc.
TEST(DuctFittings, DividingTeeAgainstIdelchik) {
    const float dc = 0.3f, ds = 0.25f, db = 0.2f;
    const double rho = density(20.0f), wc = velocity(3000.0, dc);
    for (float angle : {30.0f, 60.0f, 90.0f}) {
        Placed tee("st0023", "DPBRAR", 3, {dc, ds, db, angle});
        for (float share : {0.1f, 0.3f, 0.5f, 0.8f}) {
            SCOPED_TRACE(testing::Message() << angle << " degrees, share " << share);
            const auto out = tee.step({3000.0f, 3000.0f * share, 20.0f});
            const double wb = velocity(3000.0 * share, db), ws = velocity(3000.0 * (1 - share), ds);
            const double w = wb / wc, a = w <= 0.8 ? 1.0 : 0.9;
            const double branch = a * (1 + w * w - 2 * w * std::cos(angle * duct_test::kPi / 180.0));
            const double straight = 0.4 * (1 - ws / wc) * (1 - ws / wc);
            EXPECT_LT(relative(out[1], branch * rho * wc * wc / 2), 1e-5);
            EXPECT_LT(relative(out[0], straight * rho * wc * wc / 2), 1e-5);
            EXPECT_LT(relative(out[6], branch / (w * w)), 1e-5);
            EXPECT_LT(relative(out[5], straight * wc * wc / (ws * ws)), 1e-5);
            EXPECT_EQ(tee.step({-3000.0f, -3000.0f * share, 20.0f}), out);
        }
        // A leg at rest loses nothing and has no coefficient; the others go on.
        const auto all = tee.step({3000.0f, 3000.0f, 20.0f});
        EXPECT_EQ(all[0], 0.0f);
        EXPECT_EQ(all[3], 0.0f);
        EXPECT_EQ(all[5], 0.0f);
        const auto none = tee.step({3000.0f, 0.0f, 20.0f});
        EXPECT_EQ(std::vector<float>({none[1], none[4], none[6]}), std::vector<float>(3, 0.0f));
        EXPECT_NEAR(none[2], wc, 1e-5);
        const double ws = velocity(3000.0, ds);
        EXPECT_LT(relative(none[0], 0.4 * (1 - ws / wc) * (1 - ws / wc) * rho * wc * wc / 2), 1e-5);
    }
}

// A joining tee: the branch after Idelchik's momentum balance, A [1 + (wb/wc)^2 -
// 2 (Fs/Fc)(ws/wc)^2 - 2 (Fb/Fc)(wb/wc)^2 cos a] on the velocity wc of the leg that carries
// both flows, A = 1 for a branch of at most 0.35 of that leg's area.
TEST(DuctFittings, JoiningTee) {
    const float di = 0.3f, ds = 0.3f, db = 0.15f;
    const double rho = density(20.0f);
    Placed tee("st0023", "DPJUNR", 3, {di, ds, db, 60.0f});
    for (float branchFlow : {100.0f, 400.0f, 900.0f}) {
        const auto out = tee.step({1000.0f, branchFlow, 20.0f});
        const double wc = velocity(1000.0 + branchFlow, ds), ws = velocity(1000.0, di), wb = velocity(branchFlow, db);
        const double fs = (di * di) / (ds * ds), fb = (db * db) / (ds * ds);
        const double branch =
            1 + std::pow(wb / wc, 2) - 2 * fs * std::pow(ws / wc, 2) - 2 * fb * std::pow(wb / wc, 2) * 0.5;
        EXPECT_LT(relative(out[1], branch * rho * wc * wc / 2), 1e-5) << branchFlow;
        EXPECT_NEAR(out[3], wc, 1e-5);
    }
    // Kept on purpose: the straight passage loses 1 - x^2 (Fc/Fs)^2 - 2 x^2 Fc/Fs - ...
    // (x the straight leg's share), so with no branch flow a duct of one diameter throughout
    // shows a loss coefficient of -2 where the momentum balance gives 0.
    const auto straight = tee.step({1000.0f, 0.0f, 20.0f});
    EXPECT_NEAR(straight[5], -2.0f, 1e-6f);
    EXPECT_LT(relative(straight[0], -rho * std::pow(velocity(1000.0, di), 2)), 1e-5);
    EXPECT_EQ(std::vector<float>({straight[1], straight[4], straight[6]}), std::vector<float>(3, 0.0f));
    // Without flow in the leg of parameter 1, the branch coefficient takes the value of
    // the largest flow ratios, 0.55, for a branch wider than 0.35 of the outgoing leg.
    Placed wide("st0023", "DPJUNR", 3, {di, ds, 0.25f, 90.0f});
    const auto branchOnly = wide.step({0.0f, 500.0f, 20.0f});
    const double qb = (ds * ds) / (0.25 * 0.25);  // wb / wc
    EXPECT_LT(relative(branchOnly[6], 0.55 * (1 + qb * qb) / (qb * qb)), 1e-5);
    EXPECT_EQ(std::vector<float>({branchOnly[0], branchOnly[2], branchOnly[5]}), std::vector<float>(3, 0.0f));
    EXPECT_EQ(wide.step({0.0f, 0.0f, 20.0f}), std::vector<float>(7, 0.0f));
}

TEST(DuctFittings, ParallelResistances) {
    for (int n = 2; n <= 10; ++n) {
        Placed para("st0024", "DPPARA", n, {});
        EXPECT_FLOAT_EQ(para.step(std::vector<float>(static_cast<std::size_t>(n), 6.0f))[0], 6.0f / n) << n;
    }
    EXPECT_EQ(Placed("st0024", "DPPARA", 2, {}).step({2.0f, 2.0f})[0], 1.0f);
    EXPECT_FLOAT_EQ(Placed("st0024", "DPPARA", 3, {}).step({1.0f, 2.0f, 3.0f})[0], 6.0f / 11.0f);
    EXPECT_EQ(Placed("st0024", "DPPARA", 3, {}).step({1.0f, 0.0f, 3.0f})[0], 0.0f);  // a short circuit
    // Resistances of one sign combine either way of the flow, 1/(1/-2 + 1/-2); of both
    // signs their conductances cancel (1 and -1 made the largest float): the output
    // keeps its value, with a warning.
    Placed mixed("st0024", "DPPARA", 2, {});
    EXPECT_EQ(mixed.step({-2.0f, -2.0f})[0], -1.0f);
    const auto m = vireo_test::messagesOf([&] { EXPECT_EQ(mixed.step({1.0f, -1.0f})[0], -1.0f); });
    EXPECT_EQ(m.codes, std::vector<int>{205456});
    EXPECT_EQ(m.records[0]["r0"], "1");
    EXPECT_EQ(m.records[0]["r1"], "-1");
}
