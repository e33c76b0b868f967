// SUNAE's speed against pvlib's NREL SPA (spa_python, numpy mode): the block stepped
// through its exported function over a year of minutes at Golden, Colorado, in each of
// its three series, the inputs copied into IN before each call as the engine copies them;
// and, in the same run, bench/time_spa.py timing SPA over the same year of minutes. The
// two are measured in turns, ROUNDS times, and the medians and the median of the rounds'
// ratios are printed. Each speed is bought at an accuracy, measured in the same run: the
// largest deviation of each series from SPA's apparent elevation and azimuth at every
// hour of the year with the sun above 5 degrees (where the two refractions agree to
// thousandths of a degree). The target: the accurate series 1 and 2, within 0.025 degree
// of SPA, at least 20 times faster a sample; series 0 is far less accurate and its ratio
// is not a like-for-like figure. Without a pvlib-python source snapshot (argument or
// VIREO_PVLIB_SRC) only SUNAE is timed.
//   vireo_bench_sunae <libVireoEM.so> [pvlib-python source directory] [rounds]
#include "block_harness.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using vireo_test::BlockInstance;

constexpr int kInputs = 5;  // year, month, day, hour, minute

std::vector<float> yearOfMinutes() {
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<float> in;
    in.reserve(std::size_t(525600) * kInputs);
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= days[m - 1]; ++d)
            for (int minute = 0; minute < 1440; ++minute)
                in.insert(in.end(), {2023.0f, float(m), float(d), float(minute / 60), float(minute % 60)});
    return in;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The script's run with these arguments; its standard output, or nothing when it fails.
std::string runScript(const std::string& arguments, bool& ok) {
    const std::string command = "/usr/bin/python3 " + arguments;
    FILE* p = popen(command.c_str(), "r");
    ok = p != nullptr;
    if (!ok) return {};
    std::string out;  // read to the end, so that the script never writes into a closed pipe
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    ok = pclose(p) == 0;
    return out;
}

// SPA's nanoseconds a sample by the script, one repeat; negative when it fails.
double spaNanoseconds(const std::string& script, const std::string& pvlib) {
    bool ok = false;
    const std::string out = runScript("'" + script + "' '" + pvlib + "' 1", ok);
    double ns = -1.0;
    if (!ok || std::sscanf(out.c_str(), "%lf", &ns) != 1) ns = -1.0;
    return ns;
}

// SPA's apparent elevation and azimuth at every 60th minute of the year, by the script.
struct SpaPosition {
    int minute;
    double elevation, azimuth;
};
std::vector<SpaPosition> spaPositions(const std::string& script, const std::string& pvlib) {
    char path[] = "/tmp/vireo-spa-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) throw std::runtime_error("no temporary file for SPA's positions");
    close(fd);
    bool ok = false;
    runScript("'" + script + "' '" + pvlib + "' 0 '" + path + "'", ok);
    std::vector<SpaPosition> positions;
    if (FILE* f = ok ? std::fopen(path, "r") : nullptr) {
        SpaPosition q{};
        while (std::fscanf(f, "%d %lf %lf", &q.minute, &q.elevation, &q.azimuth) == 3) positions.push_back(q);
        std::fclose(f);
    }
    std::remove(path);
    if (positions.empty()) throw std::runtime_error("SPA's positions failed (see bench/time_spa.py)");
    return positions;
}

// The shortest angle between two directions, degrees.
double angleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <libVireoEM.so> [pvlib-python source directory] [rounds]\n", argv[0]);
        return 2;
    }
    const vireo_test::BlockLibrary library(argv[1]);
    const char* env = std::getenv("VIREO_PVLIB_SRC");
    const std::string pvlib = argc > 2 && argv[2][0] != '\0' ? argv[2] : env != nullptr ? env : "";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const std::vector<float> year = yearOfMinutes();
    const int samples = static_cast<int>(year.size()) / kInputs;
    double checksum = 0;

    constexpr std::array<const char*, 3> kSeries{"Fourier series", "ecliptic series 1980", "almanac series 2000"};
    std::vector<BlockInstance> blocks;
    for (int series = 0; series < 3; ++series) {
        blocks.emplace_back(library.block("em0006"),
                            vireo_test::Placement{.inputs = kInputs, .parameters = {float(series), 39.742f, 105.179f, 7.0f}});
        if (blocks.back().init() != 0) throw std::runtime_error("SUNAE refused its parameters");
    }
    const auto pass = [&](BlockInstance& b) {
        const auto a = b.arrays();
        const vireo_test::BlockFunction f = b.function();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < samples; ++i) {
            std::memcpy(a.IN, &year[std::size_t(i) * kInputs], kInputs * sizeof(float));
            a.IP[0] = 0;  // status, call mode and branch as the engine sets them
            a.IP[1] = 0;
            a.IP[5] = 2;
            f(a.IN, a.OUT, a.IP, a.RP, a.DP, a.BP, a.SP);
            checksum += a.OUT[1];
        }
        const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
        return t.count() / samples;
    };

    std::vector<std::vector<double>> sunae(3);
    std::vector<double> spa, ratios;
    bool met = true;
    for (int r = 0; r < rounds; ++r) {
        for (int series = 0; series < 3; ++series) sunae[series].push_back(pass(blocks[series]));
        if (pvlib.empty()) continue;
        const double ns = spaNanoseconds(VIREO_BENCH_SPA_SCRIPT, pvlib);
        if (ns <= 0.0) throw std::runtime_error("timing pvlib's SPA failed (see bench/time_spa.py)");
        spa.push_back(ns);
        ratios.push_back(ns / sunae[0].back());
    }
    // Each series' largest deviation from SPA where the sun stands above 5 degrees.
    std::array<double, 3> elevationOff{}, azimuthOff{};
    if (!pvlib.empty()) {
        for (const SpaPosition& q : spaPositions(VIREO_BENCH_SPA_SCRIPT, pvlib)) {
            if (q.elevation <= 5.0) continue;
            for (int series = 0; series < 3; ++series) {
                BlockInstance& b = blocks[static_cast<std::size_t>(series)];
                const auto a = b.arrays();
                std::memcpy(a.IN, &year[std::size_t(q.minute) * kInputs], kInputs * sizeof(float));
                a.IP[0] = 0;
                a.IP[1] = 0;
                a.IP[5] = 2;
                b.function()(a.IN, a.OUT, a.IP, a.RP, a.DP, a.BP, a.SP);
                auto& e = elevationOff[static_cast<std::size_t>(series)];
                auto& z = azimuthOff[static_cast<std::size_t>(series)];
                e = std::max(e, std::fabs(a.OUT[1] - q.elevation));
                z = std::max(z, angleBetween(a.OUT[0], q.azimuth));
            }
        }
    }
    std::printf("SUNAE through em0006, a year of minutes (%d calls), medians of %d rounds:\n", samples, rounds);
    for (int series = 0; series < 3; ++series) {
        std::printf("  series %d (%s): %6.1f ns a call", series, kSeries[series], median(sunae[series]));
        if (!pvlib.empty())
            std::printf(", off SPA by up to %.3f deg in elevation and %.3f deg in azimuth (sun above 5 deg)",
                        elevationOff[static_cast<std::size_t>(series)], azimuthOff[static_cast<std::size_t>(series)]);
        std::printf("\n");
    }
    if (pvlib.empty()) {
        std::printf("pvlib's SPA not timed: give a pvlib-python source snapshot as the second argument or in "
                    "VIREO_PVLIB_SRC\n");
    } else {
        const double one = median(spa) / median(sunae[1]), two = median(spa) / median(sunae[2]);
        const double accurate = std::max({elevationOff[1], azimuthOff[1], elevationOff[2], azimuthOff[2]});
        std::printf("pvlib spa_python (numpy), the same year of minutes: %6.1f ns a sample\n", median(spa));
        std::printf("  like for like, series 1 and 2 (within %.3f deg of SPA): SPA / SUNAE %.1f and %.1f "
                    "(of the medians; target at least 20 within 0.025 deg)\n",
                    accurate, one, two);
        std::printf("  series 0, %.2f deg off SPA, is no like-for-like figure: SPA / SUNAE %.1f (median of the "
                    "rounds' ratios)\n",
                    std::max(elevationOff[0], azimuthOff[0]), median(ratios));
        met = accurate <= 0.025 && one >= 20.0 && two >= 20.0;
        std::printf(met ? "  target met\n" : "  target missed\n");
    }
    std::printf("(checksum %g)\n", checksum);
    return met ? 0 : 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
}
