// Writes the start of the saturation temperature (blocks/pp/src/saturation_start.inc) to
// standard output: the temperature of the library's own saturation line as polynomials in
// ln p, one per equal piece of ln p from the line's pressure at 25 °F to the critical
// pressure, each interpolating the line's exact inverse at the Chebyshev points of its
// piece. Standard error gets the largest deviation from the inverse over a fine scan of
// every piece, which the routine relies on: one Newton step from a start this close lands
// on the line. A test runs it again and compares with the committed table.
#include "saturation_start.h"
#include "steam_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

namespace sat = vireo::steam::saturation_start;
using vireo::steam::saturationLine;

// ln p of the line at T, in double precision as the line gives it.
double lnLine(double t) { return std::log(saturationLine(t).p); }

// The temperature of the line at ln p = u, to the last digit: bisection keeps it
// bracketed where Newton's method near the critical point would not.
double inverse(double u) {
    double low = sat::kLowest, high = sat::kHighest;
    for (int i = 0; i < 200 && high - low > 0.0; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle == low || middle == high) break;
        (lnLine(middle) < u ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

int main() {
    const double u0 = lnLine(sat::kLowest), u1 = lnLine(sat::kHighest);
    constexpr int n = sat::kPieces, m = sat::kDegree + 1;
    double coefficient[n][m];
    double worst = 0.0;
    for (int k = 0; k < n; ++k) {
        const double a = u0 + (u1 - u0) * k / n, b = u0 + (u1 - u0) * (k + 1) / n;
        // Chebyshev coefficients from the values at the Chebyshev points of [-1, 1].
        double values[m], chebyshev[m];
        for (int j = 0; j < m; ++j) {
            const double s = std::cos(std::numbers::pi * (j + 0.5) / m);
            values[j] = inverse(0.5 * (a + b) + 0.5 * (b - a) * s);
        }
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int j = 0; j < m; ++j) sum += values[j] * std::cos(std::numbers::pi * i * (j + 0.5) / m);
            chebyshev[i] = (i == 0 ? 1.0 : 2.0) * sum / m;
        }
        // The same polynomial in powers of s: T_i(s) by its recurrence in monomials.
        double t[m][m] = {}, power[m] = {};
        t[0][0] = 1.0;
        if (m > 1) t[1][1] = 1.0;
        for (int i = 2; i < m; ++i)
            for (int j = 0; j < m; ++j) t[i][j] = (j > 0 ? 2.0 * t[i - 1][j - 1] : 0.0) - t[i - 2][j];
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) power[j] += chebyshev[i] * t[i][j];
        std::copy(power, power + m, coefficient[k]);
        for (int i = 0; i <= 200; ++i) {
            const double s = -1.0 + i / 100.0;
            double value = 0.0;
            for (int j = m - 1; j >= 0; --j) value = value * s + power[j];
            worst = std::max(worst, std::fabs(value - inverse(0.5 * (a + b) + 0.5 * (b - a) * s)));
        }
    }
    std::fprintf(stderr, "largest deviation of the start from the line: %.3g degF\n", worst);
    std::printf("// Written by tests/steam/make_saturation_start.cpp; do not edit. The saturation\n"
                "// temperature (°F) as a polynomial in s in [-1, 1] on each of %d equal pieces of ln p\n"
                "// (psia), lowest power first; largest deviation from the line's inverse %.1e °F.\n",
                n, worst);
    std::printf("namespace vireo::steam::saturation_start {\n\n");
    std::printf("inline constexpr double kLowestLog = %.17g;\n", u0);
    std::printf("inline constexpr double kHighestLog = %.17g;\n\n", u1);
    std::printf("inline constexpr double kCoefficients[kPieces][kDegree + 1] = {\n");
    for (int k = 0; k < n; ++k) {
        std::printf("    {");
        for (int j = 0; j < m; ++j) std::printf("%s%.17g", j == 0 ? "" : ", ", coefficient[k][j]);
        std::printf("},\n");
    }
    std::printf("};\n\n}  // namespace vireo::steam::saturation_start\n");
    return 0;
}
