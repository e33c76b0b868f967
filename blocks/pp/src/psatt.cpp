// Saturation pressure as a function of temperature: the formulation's own saturation
// line (its K-function), and with psl1_ its slope dp/dT, which the saturation-temperature
// iteration and the wet-region relations need.
#include "steam_frame.h"

#include <cmath>

extern "C" {
SaturationMemo nust_ = {
    0.0, {0.0, 0.0}, {0.0, 0.0}, {{' ', ' ', ' ', ' ', ' ', ' '}, {' ', ' ', ' ', ' ', ' ', ' '}}};
}

namespace vireo::steam {
namespace {

constexpr RoutineName kPsatt("PSATT ");
constexpr RoutineName kPsl1("PSL1  ");

constexpr double k1 = -7.691234564;
constexpr double k2 = -26.08023696;
constexpr double k3 = -168.1706546;
constexpr double k4 = 64.23285504;
constexpr double k5 = -118.9646225;
constexpr double k6 = 4.16711732;
constexpr double k7 = 20.9750676;
constexpr double k8 = 1e9;
constexpr double k9 = 6.0;
constexpr double k2Times2 = 2.0 * k2;
constexpr double k3Times3 = 3.0 * k3;
constexpr double k4Times4 = 4.0 * k4;
constexpr double k5Times5 = 5.0 * k5;
constexpr double k7Times2 = 2.0 * k7;
constexpr double k8Times2 = 2.0 * k8;

// The K-function's terms at T: ln(p/pc) = y/b - x/d2.
struct LineTerms {
    double theta, x, y, d1, d2, b;
    explicit LineTerms(double t)
        : theta((t + con(C::rankine)) / con(C::tc)),
          x(1.0 - theta),
          y(x * (k1 + x * (k2 + x * (k3 + x * (k4 + x * k5))))),
          d1(1.0 + k6 * x + k7 * x * x),
          d2(k9 + k8 * x * x),
          b(d1 * theta) {}
    // dp/dT where the line's pressure is p.
    double slope(double p) const {
        const double yPrime = -(k1 + x * (k2Times2 + x * (k3Times3 + x * (k4Times4 + x * k5Times5))));
        const double bPrime = d1 - theta * (k6 + k7Times2 * x);
        const double d2Prime = -k8Times2 * x;
        return (p / con(C::tc)) * ((d2 + x * d2Prime) / (d2 * d2) + (yPrime * b - bPrime * y) / (b * b));
    }
};

// The memo of row 0. A stored psl1_ answer serves psatt_ too; a stored psatt_ answer
// has no slope, so it serves only psatt_ (whose slope nobody reads).
PressureWithSlope memoised(double t, bool withSlope) {
    const RoutineName& name = withSlope ? kPsl1 : kPsatt;
    SaturationMemo& memo = nust_;
    if (t == memo.argument[0] && (sameName(memo.name[0], name) || sameName(memo.name[0], kPsl1))) {
        return {memo.result[0], memo.slope};
    }
    if (!saturationPressureAccepts(t)) fail(name, 2, t, 0.0);
    storeName(memo.name[0], name);
    memo.argument[0] = t;
    const PressureWithSlope line = saturationLine(t);
    memo.result[0] = line.p;
    if (withSlope) memo.slope = line.dpdT;
    return line;
}

}  // namespace

PressureWithSlope saturationLine(double t) {
    const LineTerms w(t);
    const double p = con(C::pc) * std::exp(w.y / w.b - w.x / w.d2);
    return {p, w.slope(p)};
}

double saturationLineSlope(double t, double p) {
    // The same slope over one division: the saturation temperature's record takes it on
    // every call.
    const double tc = con(C::tc);
    const double theta = (t + con(C::rankine)) * (1.0 / tc);
    const double x = 1.0 - theta;
    const double y = x * (k1 + x * (k2 + x * (k3 + x * (k4 + x * k5))));
    const double d1 = 1.0 + k6 * x + k7 * x * x;
    const double d2 = k9 + k8 * x * x;
    const double b = d1 * theta;
    const double yPrime = -(k1 + x * (k2Times2 + x * (k3Times3 + x * (k4Times4 + x * k5Times5))));
    const double bPrime = d1 - theta * (k6 + k7Times2 * x);
    const double d2Prime = -k8Times2 * x;
    const double b2 = b * b, d22 = d2 * d2;
    return p * ((d2 + x * d2Prime) * b2 + (yPrime * b - bPrime * y) * d22) / (tc * d22 * b2);
}

bool saturationPressureAccepts(double t) { return t >= con(C::tLower) && t <= con(C::tUpperPsatt); }

double saturationPressure(double t) { return memoised(t, false).p; }

PressureWithSlope saturationPressureAndSlope(double t) { return memoised(t, true); }

}  // namespace vireo::steam

extern "C" {

VIREO_STEAM_ROUTINE double psatt_(const double* t) { return vireo::steam::saturationPressure(*t); }

VIREO_STEAM_ROUTINE double psl_(const double* t) { return vireo::steam::saturationPressure(*t); }

// The slope stays in nust_ for outside callers that read it there.
VIREO_STEAM_ROUTINE double psl1_(const double* t) { return vireo::steam::saturationPressureAndSlope(*t).p; }

}  // extern "C"
