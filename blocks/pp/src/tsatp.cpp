// Saturation temperature as a function of pressure: Newton's method on the saturation
// line, from a start that a fit of the line's own inverse makes close enough for one
// step below 700 °F, and from the Chebyshev series start of the formulation above.
#include "saturation_start.h"
#include "steam_frame.h"

#include "saturation_start.inc"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vireo::steam {
namespace {

constexpr RoutineName kName("TSATP ");

constexpr double a0 = 3529.058235;
constexpr double a1 = -1.48047125;
constexpr double a2 = -1.089944005;
constexpr double b[12] = {1.52264682686,    -0.682309517937,  0.164114951728,   -0.00202321648831,
                          -0.00192391110748, -0.000574549418696, 6.84115542402e-05, 3.36500068426e-05,
                          -1.23422483951e-05, 1.48265501702e-06, -1.02116445578e-06, -4.09080904092e-06};
constexpr int kMaxSteps = 30;

double startTemperature(double p) {
    const double tCritical = con(C::tCritical);
    if (p / con(C::pc) > 0.99999999) return tCritical;
    const double t = (std::pow(std::log(a0 / p), 0.4) + a1) / a2;
    // Chebyshev sum: T0 = 1, T1 = t, Tn = 2t Tn-1 - Tn-2
    double previous = 1.0;
    double current = t;
    double w = b[0] + b[1] * t;
    for (int n = 2; n < 12; ++n) {
        const double next = 2.0 * t * current - previous;
        w += b[n] * next;
        previous = current;
        current = next;
    }
    return std::min(con(C::tc) / w - con(C::rankine), tCritical);
}

// The fitted start: within 1e-6 °F of the line from 25 to 700 °F (the generator prints
// its largest deviation into the table); NaN outside its pieces.
double fittedStart(double p) {
    namespace fit = saturation_start;
    const double u = (std::log(p) - fit::kLowestLog) / (fit::kHighestLog - fit::kLowestLog) * fit::kPieces;
    if (!(u >= 0.0 && u <= fit::kPieces)) return std::numeric_limits<double>::quiet_NaN();
    const int piece = std::min(static_cast<int>(u), fit::kPieces - 1);
    const double s = 2.0 * (u - piece) - 1.0;
    const double* c = fit::kCoefficients[piece];
    double t = c[fit::kDegree];
    for (int j = fit::kDegree - 1; j >= 0; --j) t = t * s + c[j];
    return t;
}

// A fitted start whose pressure lies within this share of p is as close as the fit
// promises (the line's d ln p/dT stays below 0.07 per °F): the Newton step from it lands
// within 1e-9 °F of the line, closer than the iteration below settles.
constexpr double kFittedAgreement = 1e-6;

// Newton's method on the saturation line, held between 25 °F and the critical
// temperature; line(t) is the line with its slope. NaN when it does not converge.
template <class Line>
double iterate(double p, Line line, bool fitted) {
    const double tolerance = std::max(con(C::tolerance) * p, con(C::tolerance));
    const double tCritical = con(C::tCritical);
    double f = 1.0;
    double dt = 0.01;
    double t = fitted ? fittedStart(p) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isnan(t)) {
        const PressureWithSlope at = line(t);
        const double dp = p - at.p;
        t += dp / at.dpdT;
        if (std::fabs(dp) <= kFittedAgreement * p) return t;
        f = 0.99;  // a start the fit should not have given: on as from any other
    } else {
        t = startTemperature(p);
    }
    for (int step = 1;; ++step) {
        t = std::max(t, con(C::tLower));
        const PressureWithSlope at = line(t);
        const double dp = p - at.p;
        t += f * dp / at.dpdT;
        if (std::fabs(dp) <= tolerance) return t;
        if (step >= kMaxSteps) return std::numeric_limits<double>::quiet_NaN();
        f *= 0.99;
        if (t > tCritical) {
            dt = std::min(dt, std::fabs(f * dp / at.dpdT));
            dt *= 0.9;
            t = tCritical - dt;
            f *= 0.9;
        }
    }
}

// Above the critical pressure there is no saturation temperature to converge on: such a
// pressure is out of range, as are zero, negative pressures and NaN.
bool withinLimits(double p) { return p > con(C::pLower) && p <= con(C::pc); }

}  // namespace

bool tablesAsFitted = false;

double saturationTemperature(double p) {
    SaturationMemo& memo = nust_;
    if (p == memo.argument[1] && sameName(memo.name[1], kName)) return memo.result[1];
    storeName(memo.name[1], kName);
    memo.argument[1] = p;
    if (!withinLimits(p)) fail(kName, 1, p, 0.0);
    const double t = iterate(p, saturationPressureAndSlope, !tablesAsFitted);
    if (std::isnan(t)) fail(kName, -1, p, 0.0);
    return memo.result[1] = t;
}

double saturationTemperatureOf(double p) {
    if (!withinLimits(p)) return std::numeric_limits<double>::quiet_NaN();
    return iterate(p, saturationLine, false);
}

// The iteration never goes below the lowest temperature of the saturation line, so it
// cannot reach a pressure below the line's pressure there.
bool saturationTemperatureAccepts(double p) {
    return p >= saturationLine(con(C::tLower)).p && p <= con(C::pc);
}

}  // namespace vireo::steam

extern "C" {

VIREO_STEAM_ROUTINE double tsatp_(const double* p) { return vireo::steam::saturationTemperature(*p); }

VIREO_STEAM_ROUTINE double tsl_(const double* p) { return vireo::steam::saturationTemperature(*p); }

}  // extern "C"
