// Writes the saturation temperature's fitted pieces (blocks/pp/src/saturation_start.inc)
// to standard output: the temperature of the library's own saturation line as a
// polynomial in the pressure's place within its piece, one per piece of the octaves from
// the line's pressure at 25 °F to 3072 psia, each interpolating the line's exact inverse
// at the Chebyshev points of its piece. Standard error gets the largest deviation of the
// line's pressure at the fitted temperature from the pressure, over a fine scan of every
// piece through the routine's own evaluation: the routine takes the fit as it is. A test
// runs it again and compares with the committed table.
#include "saturation_start.h"
#include "steam_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

namespace sat = vireo::steam::saturation_start;
using vireo::steam::saturationLine;

// The temperature of the line at p, to the last digit: bisection keeps it bracketed where
// Newton's method near the critical point would not. The line is taken below 25 °F too,
// for the piece that holds its pressure there.
double inverse(double p) {
    double low = 0.0, high = 705.47;
    for (int i = 0; i < 200 && high - low > 0.0; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle == low || middle == high) break;
        (saturationLine(middle).p < p ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

int main() {
    const double lowest = saturationLine(sat::kLowest).p;
    constexpr int m = sat::kDegree + 1;
    static double coefficient[sat::kPieces][m] = {};
    for (int k = 0; k < sat::kPieces; ++k) {
        const int octave = (k >> sat::kPieceBits) + sat::kLowestOctave;
        const int j = k & ((1 << sat::kPieceBits) - 1);
        const double a = std::ldexp(1.0 + std::ldexp(j, -sat::kPieceBits), octave);
        const double b = std::ldexp(1.0 + std::ldexp(j + 1, -sat::kPieceBits), octave);
        if (b <= lowest || a >= sat::kHighestPressure) continue;
        // Chebyshev coefficients from the values at the Chebyshev points of [-1, 1].
        double values[m], chebyshev[m];
        for (int i = 0; i < m; ++i) {
            const double s = std::cos(std::numbers::pi * (i + 0.5) / m);
            values[i] = inverse(0.5 * (a + b) + 0.5 * (b - a) * s);
        }
        for (int i = 0; i < m; ++i) {
            double sum = 0.0;
            for (int n = 0; n < m; ++n) sum += values[n] * std::cos(std::numbers::pi * i * (n + 0.5) / m);
            chebyshev[i] = (i == 0 ? 1.0 : 2.0) * sum / m;
        }
        // The same polynomial in powers of s: T_i(s) by its recurrence in monomials.
        double t[m][m] = {};
        t[0][0] = 1.0;
        t[1][1] = 1.0;
        for (int i = 2; i < m; ++i)
            for (int n = 0; n < m; ++n) t[i][n] = (n > 0 ? 2.0 * t[i - 1][n - 1] : 0.0) - t[i - 2][n];
        for (int i = 0; i < m; ++i)
            for (int n = 0; n < m; ++n) coefficient[k][n] += chebyshev[i] * t[i][n];
    }
    // Every piece's pressures, in the routine's own arithmetic.
    double worst = 0.0;
    for (double p = lowest; p < sat::kHighestPressure; p *= 1.0 + 1e-5) {
        const sat::Place at = sat::place(p);
        const double fitted = sat::value(coefficient[at.piece], at.s);
        worst = std::max(worst, std::fabs(saturationLine(fitted).p - p) / p);
    }
    std::fprintf(stderr, "largest deviation of the line's pressure at the fitted temperature: %.3g of it\n", worst);
    std::printf("// Written by tests/steam/make_saturation_start.cpp; do not edit. The saturation\n"
                "// temperature (°F) as a polynomial in the place s in [-1, 1) of the pressure in its\n"
                "// piece, %d pieces an octave of psia from 2^%d, lowest power first (zero where a piece\n"
                "// lies outside the fitted range); the line's pressure at the fitted temperature lies\n"
                "// within %.1e of the pressure.\n",
                1 << sat::kPieceBits, sat::kLowestOctave, worst);
    std::printf("namespace vireo::steam::saturation_start {\n\n");
    std::printf("inline constexpr double kLowestPressure = %.17g;\n\n", lowest);
    std::printf("inline constexpr double kCoefficients[kPieces][kDegree + 1] = {\n");
    for (int k = 0; k < sat::kPieces; ++k) {
        std::printf("    {");
        for (int n = 0; n < m; ++n) std::printf("%s%.17g", n == 0 ? "" : ", ", coefficient[k][n]);
        std::printf("},\n");
    }
    std::printf("};\n\n}  // namespace vireo::steam::saturation_start\n");
    return 0;
}
