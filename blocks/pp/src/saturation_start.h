// The start of the saturation temperature's iteration: the temperature of the saturation
// line as a polynomial in ln p on each of equal pieces of ln p, close enough that one
// Newton step lands on the line (saturation_start.inc, written by
// tests/steam/make_saturation_start.cpp).
#ifndef VIREO_PP_SATURATION_START_H
#define VIREO_PP_SATURATION_START_H

namespace vireo::steam::saturation_start {

inline constexpr int kPieces = 24;
inline constexpr int kDegree = 7;
// The temperatures (°F) whose pressures bound the pieces: the lowest of the line, and
// 700 °F, above which the line bends too sharply towards the critical point (its
// k8 term) for pieces this few; the iteration starts there as it always has.
inline constexpr double kLowest = 25.0;
inline constexpr double kHighest = 700.0;

}  // namespace vireo::steam::saturation_start

#endif
