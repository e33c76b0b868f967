// The water and steam routines against a compiled IAPWS-IF97 library in the same run:
// the saturation temperature of a pressure and its inverse, the enthalpy of (p, T) on
// either side as the blocks ask it, and the temperature of a superheated (p, h), each
// over states that change from call to call (so that no memo level of ours hits), timed
// in turns with the library's function for the same states, ROUNDS times. Prints the
// medians in nanoseconds a call and their ratio; exits 1 where one of ours is slower.
//
// The reference is CoolProp's header-only IF97 (its IF97.h), compiled here with the same
// compiler and flags; it is only timed, never linked into VIREO. Configure with
// -DVIREO_IF97_SRC=<directory holding IF97.h> to build this benchmark.
//   vireo_bench_steam_if97 [rounds]
#include "IF97.h"
#include "steam.h"
#include "steam_frame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr double kPascalPerPsi = 6894.757293168361;
constexpr double kJoulePerKgPerBtuPerLbm = 2326.0;

double kelvin(double fahrenheit) { return (fahrenheit + 459.67) / 1.8; }

volatile double sink;

// Nanoseconds a call of f over the n states, one pass.
template <class F>
double pass(std::size_t n, F f) {
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < n; ++i) sum += f(i);
    const auto end = std::chrono::steady_clock::now();
    sink = sum;
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(n);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Comparison {
    const char* what;
    std::function<double(std::size_t)> ours, reference;
    std::size_t states;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::mt19937_64 random(97);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr std::size_t kStates = 20000;

    // Pressures from 1 psia to just below the critical pressure, spread in their logarithm.
    std::vector<double> psia(kStates), pascal(kStates);
    for (std::size_t i = 0; i < kStates; ++i) {
        psia[i] = std::exp(std::log(3200.0) * unit(random));
        pascal[i] = psia[i] * kPascalPerPsi;
    }
    // Saturation temperatures from 40 to 700 °F.
    std::vector<double> fahrenheit(kStates), kelvins(kStates);
    for (std::size_t i = 0; i < kStates; ++i) {
        fahrenheit[i] = 40.0 + 660.0 * unit(random);
        kelvins[i] = kelvin(fahrenheit[i]);
    }
    // (p, T) where the blocks ask enthalpies: liquid and vapour, 0.01 to 20 MPa, 5 to 600 °C.
    struct PT {
        double p, t, k;  // Pa, °C, K
    };
    std::vector<PT> pt;
    while (pt.size() < kStates) {
        const double p = 1e4 * std::pow(2000.0, unit(random)), t = 5.0 + 595.0 * unit(random);
        if (vireo::steam::steamStateAccepts(t, p)) pt.push_back({p, t, t + 273.15});
    }
    // Superheated (p, h) from 1 to 3200 psia, 2 to 600 °F above saturation, within 1600 °F.
    struct PH {
        double psia, btu, pa, jkg;
    };
    std::vector<PH> ph;
    while (ph.size() < kStates) {
        const double p = std::exp(std::log(3200.0) * unit(random));
        const double t = std::min(vireo::steam::saturationTemperatureOf(p) + 2.0 + 598.0 * unit(random), 1600.0);
        if (!vireo::steam::vapourSideAccepts(p, t)) continue;
        const double h = hptd_(&p, &t);
        if (h >= 500.0) ph.push_back({p, h, p * kPascalPerPsi, h * kJoulePerKgPerBtuPerLbm});
    }

    const std::vector<Comparison> comparisons = {
        {"saturation temperature of p (tsatp_ / Tsat97)", [&](std::size_t i) { return tsatp_(&psia[i]); },
         [&](std::size_t i) { return IF97::Tsat97(pascal[i]); }, kStates},
        {"saturation pressure of T (psatt_ / psat97)", [&](std::size_t i) { return psatt_(&fahrenheit[i]); },
         [&](std::size_t i) { return IF97::psat97(kelvins[i]); }, kStates},
        {"enthalpy of (p, T) (steam_h_ / hmass_Tp)", [&](std::size_t i) { return steam_h_(&pt[i].t, &pt[i].p); },
         [&](std::size_t i) { return IF97::hmass_Tp(pt[i].k, pt[i].p); }, kStates},
        {"temperature of superheated (p, h) (tph_ / T_phmass)",
         [&](std::size_t i) { return tph_(&ph[i].psia, &ph[i].btu); },
         [&](std::size_t i) { return IF97::T_phmass(ph[i].pa, ph[i].jkg); }, kStates},
    };

    std::printf("water and steam against IF97 (CoolProp's IF97.h), %zu states each, medians of %d rounds in "
                "turns, ns a call\n",
                kStates, rounds);
    std::printf("  %-55s %9s %9s %7s\n", "", "ours", "IF97", "ratio");
    bool met = true;
    for (const Comparison& c : comparisons) {
        std::vector<double> ours, reference;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(pass(c.states, c.ours));
            reference.push_back(pass(c.states, c.reference));
        }
        const double a = median(ours), b = median(reference);
        std::printf("  %-55s %9.1f %9.1f %7.2f\n", c.what, a, b, a / b);
        met = met && a <= b;
    }
    std::printf("  (ratio ours / IF97; target at most 1 for each)\n");
    return met ? 0 : 1;
}
