// The saturation temperature of a pressure as fitted pieces of the line's own inverse
// (saturation_start.inc, written by tests/steam/make_saturation_start.cpp): each binary
// octave of the pressure (psia) split into equal pieces, a polynomial on each in the
// pressure's place within its piece, which its bits give exactly, no logarithm taken.
// Close enough to the line that the routine takes it as it is.
#ifndef VIREO_PP_SATURATION_START_H
#define VIREO_PP_SATURATION_START_H

#include <bit>
#include <cstdint>

namespace vireo::steam::saturation_start {

inline constexpr int kLowestOctave = -4;  // 2^-4 psia, below the line's pressure at 25 °F
inline constexpr int kOctaves = 16;       // up to 2^12 psia
inline constexpr int kPieceBits = 3;      // 8 pieces an octave
inline constexpr int kPieces = kOctaves << kPieceBits;
inline constexpr int kDegree = 9;
// The temperature (°F) whose pressure starts the fitted range, the lowest of the line,
// and the pressure (psia) that ends it, a piece's end: above it, at 699 °F, the line bends
// too sharply towards the critical point (its k8 term) for pieces this few.
inline constexpr double kLowest = 25.0;
inline constexpr double kHighestPressure = 3072.0;

// A pressure's piece and its place s in [-1, 1) there, from the bits of a normal positive
// pressure within the octaves.
struct Place {
    int piece;
    double s;
};
inline Place place(double p) {
    constexpr int kFractionBits = 52;
    constexpr int kPlaceBits = kFractionBits - kPieceBits;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(p);
    const int octave = static_cast<int>(bits >> kFractionBits) - 1023 - kLowestOctave;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << kFractionBits) - 1);
    const int piece = (octave << kPieceBits) + static_cast<int>(fraction >> kPlaceBits);
    const double within = static_cast<double>(fraction & ((std::uint64_t{1} << kPlaceBits) - 1));
    return {piece, within * (2.0 / static_cast<double>(std::uint64_t{1} << kPlaceBits)) - 1.0};
}

// The polynomial of coefficients c (lowest power first) at s, by powers of s^2 so that
// the products do not wait on each other in a row.
inline double value(const double* c, double s) {
    const double s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const double low = (c[0] + c[1] * s) + s2 * (c[2] + c[3] * s);
    const double high = (c[4] + c[5] * s) + s2 * (c[6] + c[7] * s);
    return low + s4 * high + s8 * (c[8] + c[9] * s);
}

}  // namespace vireo::steam::saturation_start

#endif
