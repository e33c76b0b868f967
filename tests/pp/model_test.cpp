// The example trough field through the real engine: the weather file read by CSVIN, the
// sun by SUNAE, the collector loop under CNTRL, the storage tanks and the return through
// a delay, every step written by CSVOUT. Checked: a normal end, finite values, every
// accepted flow, the divider and the tee, and each tank's energy against what the oil
// brings.
#include "run_vireo.h"
#include "steam_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The example's own numbers.
constexpr double kTarget = 390, kTolerance = 1, kHighest = 20;
constexpr double kCp = 2300, kReturn = 290;
constexpr double kReceiverCapacity = 1e6;

// The receiver's gain at the mean oil temperature t (W): 76 m2, efficiency factors 0.95 and
// 0.96, 0.3 W/(m2 K) and an emittance of 0.1 radiating in kelvin.
double receiverGain(double irradiance, double t, double ambient) {
    const double area = 76;
    return 0.95 * 0.96 * area * irradiance - 0.3 * area * (t - ambient) -
           area * 0.1 * 5.67e-8 * (std::pow(t + 273.15, 4) - std::pow(ambient + 273.15, 4));
}

using Row = std::map<std::string, double>;

std::vector<Row> readCsv(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    std::getline(in, line);
    std::istringstream header(line);
    for (std::string n; std::getline(header, n, ',');) names.push_back(n);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Row row;
        std::size_t i = 0;
        for (std::string f; std::getline(fields, f, ','); ++i)
            if (i < names.size()) row[names[i]] = std::stod(f);
        EXPECT_EQ(i, names.size()) << line;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs the model in its directory with the built libraries and no user blocks.
vireo_test::RunResult runModel(const std::string& dir, const std::string& model) {
    fs::create_directories(dir + "/no-user-blocks");
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}, {"VIREO_USER_BLOCKS", dir + "/no-user-blocks"}};
    return vireo_test::runVireo({model}, o);
}

// Runs an example over the trough field's weather: a normal end without errors, and the
// rows it wrote (none where it did not end so).
std::vector<Row> runExample(const std::string& name) {
    const std::string dir = vireo_test::scratchDirectory(name);
    for (const std::string& file : {name + ".vireo", std::string("solar-field-weather.csv")})
        fs::copy_file(vireo_test::sourceDir() + "/examples/" + file, dir + "/" + file);
    const auto run = runModel(dir, name + ".vireo");
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const auto codes = run.codes();
    EXPECT_GE(codes.size(), 2u);
    if (run.exitStatus != 0 || codes.size() < 2) return {};
    EXPECT_EQ(codes[codes.size() - 2], 4004);
    EXPECT_EQ(codes.back(), 4999);
    for (int code : codes) EXPECT_LT(code, 300000) << "error " << code;
    return readCsv(vireo_test::readFile(dir + "/" + name + ".csv"));
}

// Each tank, without losses, stores what the oil brings by the outlets it gives: the
// plug-flow tank moves plugs whole and the thermocline tank its nodes explicitly, and the
// part of one stream that meets the other passes straight through in both, so the streams
// balance them to the rounding of single precision (for the large thermocline tank, some
// 5e5 J a node at 390 degC, within 2e-5 of what passed). (The thermocline tank kept only the
// net flow while both streams ran, and lost 35 % of what they brought in the trough plant.)
struct Balance {
    double brought = 0, passed = 0, worst = 0;
    void add(double energy, double stored) {
        brought += energy;
        passed += std::fabs(energy);
        worst = std::max(worst, std::fabs(stored - brought));
    }
};

// In every step with flow the receiver gains, at the mean oil temperature, what the oil
// takes plus what its mass stores: the mass warms out of the useful heat at each start.
void expectReceiverBalances(const std::vector<Row>& rows, const char* flowColumn) {
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const Row& r = rows[k];
        const double flow = r.at(flowColumn);
        if (!(flow > 0)) continue;
        const double ts = r.at("time") - rows[k - 1].at("time");
        const double mean = (r.at("field_inlet") + r.at("receiver_out")) / 2;
        const double gain = receiverGain(r.at("receiver_irradiance"), mean, r.at("ambient"));
        const double useful = flow * kCp * (r.at("receiver_out") - r.at("field_inlet"));
        const double stored = kReceiverCapacity * (r.at("mass") - rows[k - 1].at("mass")) / ts;
        EXPECT_NEAR(gain, useful + stored, 1e-3 * gain) << "time " << r.at("time");
    }
}

template <class ReturnOf>
std::pair<Balance, Balance> tankBalances(const std::vector<Row>& rows, ReturnOf returnOf) {
    Balance tc, pf;
    for (std::size_t k = 1; k < rows.size(); ++k) {  // the tanks' first step integrates nothing
        const Row& r = rows[k];
        const double ts = r.at("time") - rows[k - 1].at("time"), back = returnOf(r);
        tc.add(kCp * ts * (r.at("tc_flow") * (r.at("tc_in") - r.at("tc_out")) + r.at("tc_discharge") * (back - r.at("tc_top"))),
               r.at("tc_energy"));
        pf.add(kCp * ts * (r.at("pf_flow") * (r.at("pf_in") - r.at("pf_out")) + r.at("pf_discharge") * (back - r.at("pf_top"))),
               r.at("pf_energy"));
    }
    return {tc, pf};
}

}  // namespace

TEST(SolarFieldExample, RunsToItsEndWithBalancedTanks) {
    const auto rows = runExample("solar-field");
    ASSERT_EQ(rows.size(), 288u);
    int running = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE("time " + std::to_string(r.at("time")));
        for (const auto& [name, value] : r) ASSERT_TRUE(std::isfinite(value)) << name;

        // The controller's accepted flow: the outlet within the tolerance of the target,
        // or no flow, or the highest flow for a target the inlet already reaches. (The
        // flow at the pass limit would be accepted too; in these days no step reaches
        // it, and the pass count cannot be written: a block reading the loop top would
        // stand in the loop.)
        const double flow = r.at("pipe_flow");
        if (flow > 0) {
            ++running;
            const bool settled = std::fabs(r.at("pipe_out") - kTarget) <= kTolerance;
            EXPECT_TRUE(settled || (flow == kHighest && r.at("field_inlet") >= kTarget)) << r.at("pipe_out");
        } else {
            EXPECT_EQ(flow, 0.0);
        }
        EXPECT_EQ(r.at("field_ran"), flow > 0 ? 1.0 : 0.0);

        // The divider and the tee keep mass and energy (single precision).
        EXPECT_EQ(r.at("tc_in"), r.at("pipe_out"));
        EXPECT_EQ(r.at("pf_in"), r.at("pipe_out"));
        EXPECT_NEAR(r.at("tc_flow") + r.at("pf_flow"), flow, 1e-6 * flow);
        const double returned = r.at("tc_charge") + r.at("pf_charge");
        EXPECT_NEAR(r.at("return_flow"), returned, 1e-6 * returned);
        if (returned > 0) {
            EXPECT_NEAR(r.at("mixed_return") * returned, r.at("tc_out") * r.at("tc_charge") + r.at("pf_out") * r.at("pf_charge"),
                        1e-6 * r.at("mixed_return") * returned);
        }
        if (k > 0) {
            EXPECT_EQ(r.at("field_inlet"), rows[k - 1].at("mixed_return"));  // one step later
        }
    }
    EXPECT_GT(running, 100);
    expectReceiverBalances(rows, "flow");
    const auto [tc, pf] = tankBalances(rows, [](const Row&) { return kReturn; });
    EXPECT_LE(tc.worst, 2e-5 * tc.passed);
    EXPECT_LE(pf.worst, 1e-6 * pf.passed);
    // The plug-flow tank filled: its hot oil came back to the field.
    double hottest = 0;
    for (const Row& r : rows) hottest = std::max(hottest, r.at("field_inlet"));
    EXPECT_GT(hottest, 320);
}

// The field with a power block whose heat paths close: the tanks take the power block's
// return and give its demand, which follows the storage. Each tank balances by its own
// outlets; across the delays that close the plant's cycles what one side gives and the
// other takes differ by the delay's lag: the field takes the tanks' bottom a step later
// (0.2 % over these days, within 1 %), the tanks the return a step later, which the
// return line keeps through a stop, so that every return reaches them (0.04 %, within
// 0.2 %; at 290 degC after each stop they took 0.4 %, and 1 % over a year). The power block's heat is the start-up heat of the oil held back plus what
// the steam generator's oil gives, which its water takes on IAPWS-IF97 at 4 MPa from the
// 100 degC feed, in every step and over the days within 0.2 % (the formulations differ
// by 0.07 % here). The demand is the design flow of the step before while the supply was
// hot enough (on at 370 degC, off below 340 degC), so the power block runs day and night
// and stops only when the storage runs out; it turns 11 to 14 % of the sun on the
// aperture into work (the old example's tanks gave 1 kg/s each into nothing day and night,
// the power block took it only while the field ran: 4.5 %).
TEST(TroughPlantExample, RunsThreeDaysWithItsHeatPathsClosed) {
    const auto rows = runExample("trough-plant");
    ASSERT_EQ(rows.size(), 288u);
    constexpr double kDesignFlow = 3, kDesignReturn = 290, kOn = 370, kOff = 340, kAperture = 2000;
    const double feed = pp_reference::enthalpy(4e6, 100);
    double fieldGives = 0, tanksTake = 0, tanksGive = 0, blockTakes = 0, startUp = 0, oilHeat = 0, waterHeat = 0;
    double work = 0, sun = 0;
    int held = 0, off = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE("time " + std::to_string(r.at("time")));
        for (const auto& [name, value] : r) ASSERT_TRUE(std::isfinite(value)) << name;
        // The demand follows the supply with its hysteresis, and the tanks give it a step
        // later, half each, taking back the return of that step.
        const double asked = k == 0 ? 0 : rows[k - 1].at("asked");
        const double expectedAsked = r.at("supply") >= kOn ? 1 : r.at("supply") < kOff ? 0 : asked;
        EXPECT_EQ(r.at("asked"), expectedAsked);
        EXPECT_EQ(r.at("drawn"), kDesignFlow * asked);
        EXPECT_EQ(r.at("tc_discharge"), r.at("drawn") / 2);
        EXPECT_EQ(r.at("pf_discharge"), r.at("drawn") / 2);
        EXPECT_EQ(r.at("tank_return"), k == 0 ? kDesignReturn : rows[k - 1].at("return"));
        if (r.at("drawn") == 0) {  // the return line keeps its oil
            EXPECT_NEAR(r.at("return"), r.at("tank_return"), 1e-4);
        }
        if (k > 0) {  // the tanks' bottoms of the step before, mixed
            const Row& p = rows[k - 1];
            const double flow = p.at("tc_flow") + p.at("pf_flow");
            const double mixed = flow > 0 ? (p.at("tc_flow") * p.at("tc_out") + p.at("pf_flow") * p.at("pf_out")) / flow
                                          : (p.at("tc_out") + p.at("pf_out")) / 2;
            EXPECT_NEAR(r.at("field_inlet"), mixed, 1e-4);
        }
        EXPECT_GE(r.at("released"), 0.0);
        EXPECT_LE(r.at("released"), r.at("drawn"));
        off += r.at("drawn") == 0;
        held += r.at("released") < r.at("drawn");
        if (r.at("drawn") > 0 && r.at("released") == 0) {
            EXPECT_EQ(r.at("water"), 0.0);
            EXPECT_EQ(r.at("work"), 0.0);
        }
        if (k == 0) continue;
        const double ts = r.at("time") - rows[k - 1].at("time");
        sun += kAperture * r.at("aperture_beam") * ts;
        fieldGives += r.at("pipe_flow") * kCp * (r.at("pipe_out") - r.at("field_inlet")) * ts;
        tanksTake += kCp * ts * (r.at("tc_flow") * (r.at("tc_in") - r.at("tc_out")) + r.at("pf_flow") * (r.at("pf_in") - r.at("pf_out")));
        const double back = r.at("tank_return");
        tanksGive += kCp * ts * (r.at("tc_discharge") * (r.at("tc_top") - back) + r.at("pf_discharge") * (r.at("pf_top") - back));
        blockTakes += r.at("drawn") * kCp * (r.at("supply") - r.at("return")) * ts;
        startUp += (r.at("drawn") - r.at("released")) * kCp * (r.at("supply") - kDesignReturn) * ts;
        if (r.at("released") > 0) {
            EXPECT_EQ(r.at("steam_pressure"), 4e6);
            EXPECT_LT(r.at("turbine_pressure"), r.at("steam_pressure"));
            const double given = r.at("released") * kCp * (r.at("supply") - r.at("oil_out"));
            const double taken = r.at("water") * (pp_reference::enthalpy(4e6, r.at("steam_temperature")) - feed);
            EXPECT_NEAR(given, taken, 0.002 * given);
            oilHeat += given * ts;
            waterHeat += taken * ts;
            work += r.at("water") * r.at("work") * ts;
        }
    }
    // A start-up hold each morning after the storage ran low; stops only then.
    EXPECT_GE(held, 3);
    EXPECT_LT(off, 40);
    const auto [tc, pf] = tankBalances(rows, [](const Row& r) { return r.at("tank_return"); });
    EXPECT_LE(tc.worst, 1e-5 * tc.passed);
    EXPECT_LE(pf.worst, 1e-6 * pf.passed);
    EXPECT_NEAR(tanksTake, fieldGives, 0.01 * fieldGives);
    EXPECT_NEAR(tanksGive, blockTakes, 0.002 * blockTakes);
    EXPECT_NEAR(blockTakes, startUp + oilHeat, 1e-4 * blockTakes);
    EXPECT_NEAR(oilHeat, waterHeat, 0.002 * oilHeat);
    EXPECT_GT(work, 0.11 * sun);
    EXPECT_LT(work, 0.14 * sun);
    expectReceiverBalances(rows, "pipe_flow");
}

// A parameter that would corrupt a block's memory keeps the run from starting.
TEST(SolarFieldExample, ARefusedParameterKeepsTheRunFromStarting) {
    const std::string dir = vireo_test::scratchDirectory("refused-tank");
    vireo_test::writeFile(dir + "/tank.vireo",
                          "b 1 CALENDAR\np 1 2023 6 20 0 4 0.25\n"
                          "b 2 TCSTOR 1.4 1.4 1.4 1.4 1.4 1.8\np 2 100 300 5 2300 800 0 1 290\n"
                          "b 3 CSVOUT 2.1\np 3 'tank.csv'\n");
    vireo_test::writeFile(dir + "/tank.csv", "a run before\n");
    const auto run = runModel(dir, "tank.vireo");
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const auto refused = std::find_if(run.trace.begin(), run.trace.end(), [](const auto& r) { return r.code() == 308005; });
    ASSERT_NE(refused, run.trace.end()) << run.out;
    EXPECT_EQ((*refused)["s1"], "TCSTOR");
    EXPECT_EQ((*refused)["i3"], "2");
    EXPECT_EQ((*refused)["i10"], "2");
    EXPECT_EQ(vireo_test::readFile(dir + "/tank.csv"), "a run before\n");  // a run that did not start writes nothing
}

// A state outside the water and steam routines' range ends the run with their report,
// after one line that names the block, its model line, the model time and the block's
// inputs: no closing message of the engine, nothing after the report. The results of a
// run before are not left behind as if they were this run's.
TEST(SteamCycleModel, AnOutOfRangeStateEndsTheRunWithTheReport) {
    const std::string dir = vireo_test::scratchDirectory("out-of-range");
    fs::copy_file(vireo_test::sourceDir() + "/tests/pp/out-of-range.vireo", dir + "/out-of-range.vireo");
    vireo_test::writeFile(dir + "/out-of-range.csv", "a run before\n");
    const auto run = runModel(dir, "out-of-range.vireo");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(vireo_test::readFile(dir + "/out-of-range.csv"), "");
    ASSERT_FALSE(run.trace.empty());
    const auto& named = run.trace.back();
    EXPECT_EQ(named.code(), 404902) << run.out;
    EXPECT_EQ(named["s0"], "HXCH");
    EXPECT_EQ(named["i1"], "3");
    EXPECT_EQ(named["s1"], "out-of-range.vireo, line 8");
    EXPECT_EQ(named["s2"], "a step");
    EXPECT_EQ(named["s3"], "CALENDAR 1 gives 2023, 6, 20, 0, 171, 1, 4080, 0");  // the first step
    EXPECT_EQ(named["s4"], "390, 2, 1e+06, 100, 0.15, 3e+07");  // block 2's parameters
    const std::string report = vireo_test::readFile(vireo_test::sourceDir() + "/tests/pp/out-of-range.golden");
    ASSERT_GE(run.out.size(), report.size());
    EXPECT_EQ(run.out.substr(run.out.size() - report.size()), report) << run.out;
    for (const auto& record : run.trace) {
        EXPECT_NE(record.code(), 4004);
        EXPECT_NE(record.code(), 4999);
    }
}
