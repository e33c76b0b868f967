// How far HXCH's outlets move between two builds: the same seeded random states through
// this library and a reference library (another build's libVireoPP.so), each in a child
// process of its own so that the two never share the water and steam routines' memo.
// Thermal oil on side 1 (250 to 400 degC, a constant or a rising line) heats water on
// side 2 (1 to 10 MPa, entering at 20 to 300 degC) at water-to-oil flow ratios of 0.01 to
// 1, in the cell model (up to 300 passes) and the segment model (10 segments). Prints
// per model how many states moved at all, the largest relative change of each outlet
// temperature (in kelvin) and enthalpy, and the largest change of a temperature.
//   vireo_hxch_sweep <libVireoPP.so> <reference libVireoPP.so> [states]
#include "block_harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

struct Case {
    std::vector<float> parameters, inputs;
};

constexpr int kOutlets = 6;

std::vector<Case> cases(int count) {
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Case> all;
    for (int k = 0; k < count; ++k) {
        const float model = static_cast<float>(k % 2);
        const float oil = static_cast<float>(250.0 + 150.0 * unit(random));
        const float oilFlow = static_cast<float>(1.0 + 4.0 * unit(random));
        const float ratio = static_cast<float>(std::exp(std::log(0.01) * unit(random)));
        const float p = static_cast<float>(1e6 * std::exp(std::log(10.0) * unit(random)));
        const float water = static_cast<float>(20.0 + 280.0 * unit(random));
        const float area = static_cast<float>(10.0 + 90.0 * unit(random));
        // Every other oil a rising line, 1520 J/(kg K) at 0 degC to 2590 at 400.
        const bool line = (k / 2) % 2 == 1;
        all.push_back({{model, 500, area, 1, 0, line ? 1520.0f : 2300.0f, 400, line ? 2590.0f : 2300.0f, 0, 0, 0, 0,
                        0, model == 0.0f ? 300.0f : 10.0f},
                       {oil, oilFlow, 1e6f, water, oilFlow * ratio, p}});
    }
    return all;
}

// The outlets of every case through one library, from a child process.
std::vector<float> run(const char* path, const std::vector<Case>& all) {
    int fd[2];
    if (pipe(fd) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fd[0]);
        const vireo_test::BlockLibrary library(path);
        for (const Case& c : all) {
            vireo_test::BlockInstance b(library.block("pp0015"), {.inputs = 6, .parameters = c.parameters});
            if (b.init() != 0) _exit(2);
            const std::vector<float>& out = b.step(c.inputs);
            if (write(fd[1], out.data(), sizeof(float) * kOutlets) != static_cast<ssize_t>(sizeof(float) * kOutlets))
                _exit(3);
        }
        _exit(0);
    }
    close(fd[1]);
    std::vector<float> out(all.size() * kOutlets);
    std::size_t read = 0;
    char* bytes = reinterpret_cast<char*>(out.data());
    while (read < out.size() * sizeof(float)) {
        const ssize_t n = ::read(fd[0], bytes + read, out.size() * sizeof(float) - read);
        if (n <= 0) break;
        read += static_cast<std::size_t>(n);
    }
    close(fd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (read != out.size() * sizeof(float) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("the run through ") + path + " failed");
    return out;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vireo_hxch_sweep <libVireoPP.so> <reference libVireoPP.so> [states]\n");
        return 64;
    }
    const int count = argc > 3 ? std::max(2, std::atoi(argv[3])) : 2000;
    const std::vector<Case> all = cases(count);
    const std::vector<float> mine = run(argv[1], all), theirs = run(argv[2], all);
    const auto temperatureChange = [](float a, float b) { return std::fabs(double{a} - b) / (double{b} + 273.15); };
    const auto enthalpyChange = [](float a, float b) { return std::fabs(double{a} - b) / std::fabs(double{b}); };
    for (int model = 0; model < 2; ++model) {
        int states = 0, moved = 0;
        double worst[4] = {}, kelvin = 0.0;
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (all[k].parameters[0] != static_cast<float>(model)) continue;
            ++states;
            const float* a = &mine[k * kOutlets];
            const float* b = &theirs[k * kOutlets];
            moved += !std::equal(a, a + kOutlets, b);
            worst[0] = std::max(worst[0], temperatureChange(a[0], b[0]));
            worst[1] = std::max(worst[1], temperatureChange(a[3], b[3]));
            worst[2] = std::max(worst[2], enthalpyChange(a[2], b[2]));
            worst[3] = std::max(worst[3], enthalpyChange(a[5], b[5]));
            kelvin = std::max({kelvin, std::fabs(double{a[0]} - b[0]), std::fabs(double{a[3]} - b[3])});
        }
        std::printf("%s model: %d of %d states moved; largest relative change: oil outlet %.2e, water outlet %.2e "
                    "(in kelvin), oil-side enthalpy %.2e, water enthalpy %.2e; largest temperature change %.2e K\n",
                    model == 0 ? "cell" : "segment", moved, states, worst[0], worst[1], worst[2], worst[3],
                    kelvin);
    }
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "vireo_hxch_sweep: %s\n", e.what());
    return 1;
}
