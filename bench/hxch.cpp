// HXCH's speed: one step of the cell model with 20 passes on an oil/water pair (oil at
// 390 °C heating water at 4 MPa from 100 °C until it evaporates and superheats), through
// the library's exported block function. Each call computes 20 passes through the 20
// cells and back, with the water's temperature from its enthalpy and its heat capacity
// from the property routines; the target is under 1 ms a step.
//
// Given a second library (another build's libVireoPP.so, an earlier one say), the same
// steps through it in turns with this one, ROUNDS times: prints the medians of both and
// their ratio (target: at most 1.5 times the build before the exact heat exchanger).
// Without it, prints the best of the rounds.
//   vireo_bench_hxch <libVireoPP.so> [reference libVireoPP.so] [rounds]
#include "block_harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int kSteps = 200;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Microseconds a step over kSteps steps, a new inlet each step so that no memo of the
// property routines carries over.
double round(vireo_test::BlockInstance& b) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kSteps; ++k) b.step({390.0f - 0.01f * static_cast<float>(k), 2, 1e6f, 100, 0.15f, 4e6f});
    const std::chrono::duration<double, std::micro> t = std::chrono::steady_clock::now() - start;
    return t.count() / kSteps;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vireo_bench_hxch <libVireoPP.so> [reference libVireoPP.so] [rounds]\n");
        return 64;
    }
    const bool compare = argc > 2 && argv[2][0] != '\0';
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : compare ? 15 : 7;
    const std::vector<float> parameters = {0, 500, 40, 1, 0, 2300, 400, 2300, 0, 0, 0, 0, 0, 20};
    const vireo_test::BlockLibrary library(argv[1]);
    vireo_test::BlockInstance b(library.block("pp0015"), {.inputs = 6, .parameters = parameters});
    if (b.init() != 0) throw std::runtime_error("HXCH refused its parameters");
    std::unique_ptr<vireo_test::BlockLibrary> other;
    std::unique_ptr<vireo_test::BlockInstance> r;
    if (compare) {
        other = std::make_unique<vireo_test::BlockLibrary>(argv[2]);
        r = std::make_unique<vireo_test::BlockInstance>(other->block("pp0015"),
                                                         vireo_test::Placement{.inputs = 6, .parameters = parameters});
        if (r->init() != 0) throw std::runtime_error("the reference HXCH refused its parameters");
    }
    std::vector<double> mine, theirs;
    for (int k = 0; k < rounds; ++k) {
        mine.push_back(round(b));
        if (compare) theirs.push_back(round(*r));
    }
    if (!compare) {
        const double best = *std::min_element(mine.begin(), mine.end());
        std::printf("HXCH cell model, 20 passes, oil/water with evaporation: %.1f us a step (target < 1000 us)\n",
                    best);
        std::printf("outlets: oil %.2f degC, steam %.2f degC\n", b.OUT[0], b.OUT[3]);
        return best < 1000.0 ? 0 : 1;
    }
    const double a = median(mine), c = median(theirs);
    std::printf("HXCH cell model, 20 passes, oil/water with evaporation, medians of %d rounds in turns:\n", rounds);
    std::printf("  this library      %8.1f us a step, outlets oil %.2f degC, steam %.2f degC\n", a, b.OUT[0],
                b.OUT[3]);
    std::printf("  reference library %8.1f us a step, outlets oil %.2f degC, steam %.2f degC\n", c, r->OUT[0],
                r->OUT[3]);
    std::printf("  ratio this / reference %.2f (target at most 1.5 against the build before the exact heat "
                "exchanger)\n",
                a / c);
    return a / c <= 1.5 ? 0 : 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "vireo_bench_hxch: %s\n", e.what());
    return 1;
}
