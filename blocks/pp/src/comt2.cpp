// The terms common to every property of region 2 (superheated vapour) at one (p, T).
//
// As in region 1, the terms of pressure alone and of temperature alone are recomputed
// only when their argument changed. The three rational terms are kept in the form
// beta^m / (1 + B X^n beta^m), which equals the formulation's 1 / (beta^-m + B X^n) and
// stays finite at the smallest pressures.
#include "steam_frame.h"

#include <cmath>
#include <limits>

extern "C" {
Region2Terms stm2_ = {};
}

namespace vireo::steam {
namespace {

constexpr RoutineName kName("COMT2 ");
constexpr int kLevel = 1;
// Below this the tenth power of beta/betaL would underflow.
constexpr double kSmallRatio = 1.58489e-4;
// Below this reduced pressure the enthalpy leaves the boundary part out (as hpt2_ does).
constexpr double kSmallBeta = 0.000351119;

// Exponents z of X in the terms of stmcn2_.Bpower, by group (0 to 4: the power terms
// mu = 1 to 5; 5 to 7: the numerators of the rational terms mu = 6 to 8).
struct Term {
    int group;
    int z;
};
constexpr Term kTerms[18] = {
    {0, 13}, {0, 3},                 // B11, B12
    {1, 18}, {1, 2}, {1, 1},         // B21, B22, B23
    {2, 18}, {2, 10},                // B31, B32
    {3, 25}, {3, 14},                // B41, B42
    {4, 32}, {4, 28}, {4, 24},       // B51, B52, B53
    {5, 12}, {5, 11},                // B61, B62
    {6, 24}, {6, 18},                // B71, B72
    {7, 24}, {7, 14},                // B81, B82
};
// Exponents x of X in the denominators: b61, b71, b81, b82 by rational term.
constexpr Term kDenominatorTerms[4] = {{0, 14}, {1, 19}, {2, 54}, {2, 27}};
constexpr int kMaxPower = 54;

void pressureTerms(Region2Terms& w, double p) {
    w.beta = p / con(C::pc);
    w.beta2 = w.beta * w.beta;
    w.beta3 = w.beta2 * w.beta;
    w.beta4 = w.beta3 * w.beta;
    w.beta5 = w.beta4 * w.beta;
    w.beta6 = w.beta5 * w.beta;
    w.beta7 = w.beta6 * w.beta;
    w.lnBeta = std::log(w.beta);
}

// The powers of X that the terms use, each by a short chain of products: the chain's depth,
// not the count of powers, bounds how long an evaluation takes, and one product after
// another up to the 54th took longer than the rest of the terms together. The fitting
// programs of the committed tables ask for the powers as those tables were fitted over
// them, one product after another (tablesAsFitted): the chains round differently in the
// last digit, and least-squares fits this wide pass that on to digits they print.
struct XPowers {
    double x = std::numeric_limits<double>::quiet_NaN();
    double p[kMaxPower + 1];
    const XPowers& of(double value) {
        if (value == x) return *this;
        x = value;
        p[0] = 1.0;
        if (tablesAsFitted) {
#pragma GCC unroll 54
            for (int n = 1; n <= kMaxPower; ++n) p[n] = p[n - 1] * value;
            return *this;
        }
        p[1] = value;
        p[2] = value * value;
        p[3] = p[2] * value;
        p[4] = p[2] * p[2];
        p[5] = p[4] * value;
        p[6] = p[3] * p[3];
        p[10] = p[5] * p[5];
        p[11] = p[10] * value;
        p[12] = p[6] * p[6];
        p[13] = p[12] * value;
        p[14] = p[12] * p[2];
        p[18] = p[12] * p[6];
        p[19] = p[18] * value;
        p[24] = p[12] * p[12];
        p[25] = p[24] * value;
        p[27] = p[24] * p[3];
        p[28] = p[14] * p[14];
        p[32] = p[28] * p[4];
        p[54] = p[27] * p[27];
        return *this;
    }
};
// The powers of the last X, which the heat capacity's terms take up again after the
// enthalpy's or the volume's at the same temperature.
XPowers lastPowers;

// The terms of theta alone that the volume and the enthalpy need; the entropy's and the
// heat capacity's own ones follow on demand (entropyTerms, curvatureTerms), marked NaN
// until then.
void temperatureTerms(Region2Terms& w, double t) {
    const Region2Constants& B = stmcn2_;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double th = (t + con(C::rankine)) / con(C::tc);
    w.theta = th;
    w.thetaInv = 1.0 / th;
    w.theta2 = th * th;
    w.theta3 = w.theta2 * th;
    w.x = std::exp(B.b * (1.0 - th));
    w.bTheta = B.b * th;
    const XPowers& xPower = lastPowers.of(w.x);

    // theta^(n-1) for n = 1 to 5
    const double thetaPower[5] = {1.0, th, w.theta2, w.theta3, w.theta3 * th};
    double epsilon = B.B0 * th;
#pragma GCC unroll 5
    for (int n = 1; n <= 5; ++n) epsilon -= (n - 2) * B.B0n[n - 1] * thetaPower[n - 1];
    w.epsilonSeries = epsilon;
    w.lnTheta = w.sigmaSeries = w.sigmaSeriesPrime = nan;

    // X^z differentiates to -b z X^z: the sum weighted by z gives the first derivative
    // in theta.
    double sum[8] = {};
    double sumZ[8] = {};
    // Unrolled, so that every exponent and group is a constant.
#pragma GCC unroll 18
    for (int i = 0; i < 18; ++i) {
        const double term = B.Bpower[i] * xPower.p[kTerms[i].z];
        sum[kTerms[i].group] += term;
        sumZ[kTerms[i].group] += kTerms[i].z * term;
    }
    for (int mu = 0; mu < 5; ++mu) {
        w.powerSum[mu] = sum[mu];
        w.powerSumZ[mu] = sumZ[mu];
        w.powerSumZ2[mu] = nan;
    }
    for (int r = 0; r < 3; ++r) {
        w.numerator[r] = sum[5 + r];
        w.numeratorZ[r] = sumZ[5 + r];
        w.numeratorZ2[r] = nan;
        w.denominator[r] = 0.0;
        w.denominatorX[r] = 0.0;
        w.denominatorX2[r] = nan;
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const double term = B.bDenominator[i] * xPower.p[kDenominatorTerms[i].z];
        const int x = kDenominatorTerms[i].z;
        w.denominator[kDenominatorTerms[i].group] += term;
        w.denominatorX[kDenominatorTerms[i].group] += x * term;
    }

    w.betaL = con(C::l0) + con(C::l1) * th + con(C::l2) * w.theta2;
    w.betaLPrime = con(C::l1) + con(C::l2Twice) * th;
    double boundary = 0.0;
    double boundaryN = 0.0;
#pragma GCC unroll 7
    for (int n = 0; n <= 6; ++n) {
        boundary += B.B9n[n] * xPower.p[n];
        boundaryN += n * B.B9n[n] * xPower.p[n];
    }
    w.boundarySum = boundary;
    w.boundarySumN = boundaryN;
    w.boundarySumN2 = nan;
}

// A pressure of zero or below, and a NaN in either argument, is out of range too.
bool withinLimits(double p, double t) {
    return p > con(C::pLower) && p <= con(C::pUpper) && t >= con(C::tLower2) && t <= con(C::tUpper2);
}

// The terms of both arguments. False where the equations are not finite: far on the
// liquid side (cold and compressed) a rational term passes through a pole, and at
// pressures too small for a double the ideal part overflows; such a state is out of
// range rather than an infinity or a NaN.
bool mixedTerms(Region2Terms& w) {
    const double betaPower[3] = {w.beta4, w.beta5, w.beta6};
    bool finite = std::isfinite(1.0 / w.beta);
    for (int r = 0; r < 3; ++r) {
        const double reduced = 1.0 + w.denominator[r] * betaPower[r];
        w.reducedDenominator[r] = reduced;
        w.quotient[r] = betaPower[r] / reduced;
        finite = finite && std::isfinite(1.0 / (reduced * reduced));
    }
    w.ratio = w.beta / w.betaL;
    if (std::fabs(w.ratio) <= kSmallRatio) {
        w.ratio10 = 0.0;
    } else {
        const double r2 = w.ratio * w.ratio;
        const double r4 = r2 * r2;
        w.ratio10 = r4 * r4 * r2;
    }
    return finite;
}

}  // namespace

bool inRegion2(double p, double t) {
    if (!withinLimits(p, t)) return false;
    Region2Terms w{};
    pressureTerms(w, p);
    temperatureTerms(w, t);
    return mixedTerms(w);
}

void region2EntropyTerms(Region2Terms& w) {
    if (!std::isnan(w.lnTheta)) return;
    const Region2Constants& B = stmcn2_;
    const double th = w.theta;
    const double thetaPower[4] = {1.0, th, w.theta2, w.theta3};
    w.lnTheta = std::log(th);
    double sigma = B.B0 * w.lnTheta;
    for (int n = 2; n <= 5; ++n) sigma -= (n - 1) * B.B0n[n - 1] * thetaPower[n - 2];
    w.sigmaSeries = sigma;
}

void region2CurvatureTerms(Region2Terms& w) {
    if (!std::isnan(w.sigmaSeriesPrime)) return;
    const Region2Constants& B = stmcn2_;
    const double thetaPower[3] = {1.0, w.theta, w.theta2};
    double sigmaPrime = B.B0 * w.thetaInv;
    for (int n = 3; n <= 5; ++n) sigmaPrime -= (n - 1) * (n - 2) * B.B0n[n - 1] * thetaPower[n - 3];
    w.sigmaSeriesPrime = sigmaPrime;

    const XPowers& xPower = lastPowers.of(w.x);
    double sumZ2[8] = {};
#pragma GCC unroll 18
    for (int i = 0; i < 18; ++i) {
        const double term = B.Bpower[i] * xPower.p[kTerms[i].z];
        sumZ2[kTerms[i].group] += kTerms[i].z * kTerms[i].z * term;
    }
    for (int mu = 0; mu < 5; ++mu) w.powerSumZ2[mu] = sumZ2[mu];
    for (int r = 0; r < 3; ++r) {
        w.numeratorZ2[r] = sumZ2[5 + r];
        w.denominatorX2[r] = 0.0;
    }
    for (int i = 0; i < 4; ++i) {
        const int x = kDenominatorTerms[i].z;
        w.denominatorX2[kDenominatorTerms[i].group] += x * x * (B.bDenominator[i] * xPower.p[x]);
    }
    double boundaryN2 = 0.0;
    for (int n = 0; n <= 6; ++n) boundaryN2 += n * n * B.B9n[n] * xPower.p[n];
    w.boundarySumN2 = boundaryN2;
}

}  // namespace vireo::steam

namespace vireo::steam {

// The terms of region 2 in X as VapourIsobar pairs them: the power terms (kTerms 0 to
// 11), the numerators of the three rational terms (12 to 17, a pair each), the
// denominators of the first two (18, 19) and of the third (20, 21), and the boundary
// series X^0 to X^6 (22 to 28, 29 a zero).
constexpr int kIsobarTerms = 2 * VapourIsobar::kPairs;

VapourIsobar::VapourIsobar(double p) : p_(p), beta_(p / con(C::pc)) {
    const Region2Constants& B = stmcn2_;
    double betaPower[8] = {1.0};
    for (int k = 1; k < 8; ++k) betaPower[k] = betaPower[k - 1] * beta_;
    // Each term's coefficient, times its exponent and its square (the derivatives in
    // theta); the power terms' with their power of beta.
    double coefficient[kIsobarTerms] = {};
    int exponent[kIsobarTerms] = {};
    for (int i = 0; i < 18; ++i) {
        coefficient[i] = B.Bpower[i] * (i < 12 ? betaPower[kTerms[i].group + 1] : 1.0);
        exponent[i] = kTerms[i].z;
    }
    for (int i = 0; i < 4; ++i) {
        coefficient[18 + i] = B.bDenominator[i];
        exponent[18 + i] = kDenominatorTerms[i].z;
    }
    for (int n = 0; n <= 6; ++n) {
        coefficient[22 + n] = B.B9n[n];
        exponent[22 + n] = n;
    }
    for (int k = 0; k < kPairs; ++k) {
        for (int lane = 0; lane < 2; ++lane) {
            const double a = coefficient[2 * k + lane];
            const int z = exponent[2 * k + lane];
            c_[0][k][lane] = a;
            c_[1][k][lane] = z * a;
            c_[2][k][lane] = z * z * a;
        }
    }
    for (int r = 0; r < 3; ++r) rationalBeta_[r] = betaPower[4 + r];
    perTc_ = 1.0 / con(C::tc);
    // Below the lowest pressure of the 2/3 boundary's parabola the vapour side is region
    // 2 at every temperature.
    const double lowest = con(C::l0) - con(C::l1) * con(C::l1) / (4.0 * con(C::l2));
    region2Throughout_ = beta_ < lowest && p > con(C::pLower) && p <= con(C::pUpper);
}

VapourIsobar::Value VapourIsobar::at(double t) const {
    const double p = p_;
    if (!(region2Throughout_ ? t >= con(C::tLower2) && t <= con(C::tUpper2)
                             : withinLimits(p, t) && vapourSideRegion(p, t) == 2)) {
        return {vapourSide(Property::enthalpy, p, t), vapourHeatCapacity(p, t)};
    }
    const Region2Constants& B = stmcn2_;
    const double b = B.b, b2 = b * b;
    const double thetaInv = con(C::tc) / (t + con(C::rankine));
    const double th = (t + con(C::rankine)) * perTc_;
    const double bTheta = b * th;
    const double x = std::exp(b * (1.0 - th));
    const double x2 = x * x, x3 = x2 * x, x4 = x2 * x2, x5 = x4 * x, x6 = x3 * x3, x10 = x5 * x5, x11 = x10 * x,
                 x12 = x6 * x6, x13 = x12 * x, x14 = x12 * x2, x18 = x12 * x6, x19 = x18 * x, x24 = x12 * x12,
                 x25 = x24 * x, x27 = x24 * x3, x28 = x14 * x14, x32 = x28 * x4, x54 = x27 * x27;
    // X^z of every term, paired as c_.
    const Pair xz[kPairs] = {{x13, x3},  {x18, x2},  {x, x18},   {x10, x25}, {x14, x32}, {x28, x24},
                             {x12, x11}, {x24, x18}, {x24, x14}, {x14, x19}, {x54, x27}, {1.0, x},
                             {x2, x3},   {x4, x5},   {x6, 0.0}};
    // The sums of pairs from..to in each weight (0, 1 and 2: the value and the factors
    // of its first and second derivative in theta), lane by lane.
    const auto sums = [&](int from, int to, Pair (&s)[3]) {
        s[0] = c_[0][from] * xz[from];
        s[1] = c_[1][from] * xz[from];
        s[2] = c_[2][from] * xz[from];
#pragma GCC unroll 6
        for (int k = from + 1; k < to; ++k) {
            s[0] += c_[0][k] * xz[k];
            s[1] += c_[1][k] * xz[k];
            s[2] += c_[2][k] * xz[k];
        }
    };
    Pair s[3];
    sums(0, 6, s);
    double epsilon = -((s[0][0] + s[0][1]) + bTheta * (s[1][0] + s[1][1]));
    double sigmaPrime = b2 * (s[2][0] + s[2][1]);

    // The rational terms, numerator N and denominator D of each with their weighted sums.
    Pair numerator[3][3], denominator[2][3];
    for (int r = 0; r < 3; ++r) sums(6 + r, 7 + r, numerator[r]);
    sums(9, 10, denominator[0]);
    sums(10, 11, denominator[1]);
#pragma GCC unroll 3
    for (int r = 0; r < 3; ++r) {
        const Pair* nr = numerator[r];
        const double n = nr[0][0] + nr[0][1], nz = nr[1][0] + nr[1][1], nz2 = nr[2][0] + nr[2][1];
        const auto d = [&](int weight) {
            const Pair& v = denominator[r / 2][weight];
            return r == 0 ? v[0] : r == 1 ? v[1] : v[0] + v[1];
        };
        const double dx = d(1);
        const double q = rationalBeta_[r] / (1.0 + d(0) * rationalBeta_[r]);
        epsilon -= q * (n + bTheta * nz - bTheta * dx * q * n);
        sigmaPrime += b2 * q * (nz2 - q * (2.0 * nz * dx + n * d(2)) + 2.0 * n * dx * dx * q * q);
    }

    // The boundary term, beta (beta/betaL)^10 times a series G in X.
    Pair gs[3];
    sums(11, kPairs, gs);
    const double g[3] = {gs[0][0] + gs[0][1], gs[1][0] + gs[1][1], gs[2][0] + gs[2][1]};
    const double betaLInv = 1.0 / (con(C::l0) + con(C::l1) * th + con(C::l2) * th * th);
    const double slope = (con(C::l1) + con(C::l2Twice) * th) * betaLInv;
    const double ratio = beta_ * betaLInv;
    double ratio10 = 0.0;
    if (std::fabs(ratio) > kSmallRatio) {
        const double r2 = ratio * ratio, r4 = r2 * r2;
        ratio10 = r4 * r4 * r2;
    }
    const double boundary = beta_ * ratio10;
    if (std::fabs(beta_) > kSmallBeta) epsilon += boundary * (g[0] * (1.0 + 10.0 * th * slope) + bTheta * g[1]);
    const double u = 10.0 * slope * g[0] + b * g[1];
    const double uPrime =
        10.0 * (con(C::l2Twice) * betaLInv - slope * slope) * g[0] - 10.0 * slope * b * g[1] - b2 * g[2];
    sigmaPrime += boundary * (uPrime - 10.0 * slope * u);

    // The ideal-gas series in theta: B0 theta - sum (n - 2) B0n theta^(n-1), and its
    // derivative's B0/theta - sum (n - 1)(n - 2) B0n theta^(n-3).
    const double* a = B.B0n;
    const double th2 = th * th, th3 = th2 * th;
    epsilon += B.B0 * th + a[0] - a[2] * th2 - 2.0 * a[3] * th3 - 3.0 * a[4] * th3 * th;
    sigmaPrime += B.B0 * thetaInv - 2.0 * a[2] - 6.0 * a[3] * th - 12.0 * a[4] * th2;

    const Value v{con(C::pcvc) * (epsilon + con(C::enthalpyShift)), con(C::pcvcTc) * th * sigmaPrime};
    if (!std::isfinite(v.h) || !std::isfinite(v.cp)) {
        return {vapourSide(Property::enthalpy, p, t), vapourHeatCapacity(p, t)};
    }
    return v;
}

}  // namespace vireo::steam

extern "C" VIREO_STEAM_ROUTINE void comt2_(const double* p, const double* t) {
    using namespace vireo::steam;
    Region2Terms& w = stm2_;
    if (!refreshCommonTerms(kLevel, kName, *p, *t, withinLimits(*p, *t), w, pressureTerms, temperatureTerms)) return;
    const bool finite = mixedTerms(w);
    storeName(levelName(kLevel), kName);
    if (!finite) fail(kName, 12, *p, *t);
}
