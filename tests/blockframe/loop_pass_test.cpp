// Every block of the block libraries called as the passes of a loop call a block of its
// body: several times within one step, at the same model time, the first passes on other
// inputs, each pass after the first starting from the outputs the block had when the step
// began (the engine gives them back). After the last pass the block must give, in this
// step and in every step after it, exactly what one call on the last pass's inputs gives;
// or it must say at its initialisation that it cannot stand in a loop body (the engine
// refuses it there), and then it must indeed give something else. Inputs that carry the
// model's time or date come from outside the loop and are the same in every pass.
#include "block_harness.h"
#include "library_table.h"
#include "run_vireo.h"
#include "running_parameters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using vireo_test::BlockInstance;

namespace {

// Inputs that carry the step's time or date, as the 0-based input and its value at step k:
// first + k * increment.
struct Held {
    float first, increment;
};
const std::map<std::string, std::map<int, Held>> kTimeInputs = {
    {"st0003", {{5, {0, 360}}}},    // TANKST
    {"st0027", {{6, {0, 360}}}},    // SCDYN
    {"st0028", {{5, {0, 360}}}},    // TANKFM
    {"st0029", {{5, {0, 360}}}},    // SCAIRCD
    {"st0031", {{0, {0, 360}}}},    // HXEARTH
    {"st0032", {{3, {0, 360}}}},    // TUBLOD
    {"st0039", {{4, {0, 360}}}},    // CTRL4DY
    {"st0041", {{4, {0, 360}}}},    // THREEV
    {"em0028", {{0, {0, 3600}}}},   // TSOIL
    {"pp0003", {{4, {0, 360}}}},    // RECEIV
    {"pp0008", {{5, {0, 360}}}},    // TCSTOR
    {"pp0009", {{5, {0, 360}}}},    // PFSTOR
    {"pp0018", {{2, {0, 360}}}},    // PCSSTU
    // The weather generators: year, month, day, hour (and minute).
    {"em0015", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}, {4, {10, 0}}, {5, {30, 0}}}},
    {"em0115", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}, {4, {10, 0}}, {5, {30, 0}}}},
    {"em0016", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}}},
    {"em0116", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}}},
    {"em0017", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}, {4, {10, 0}}, {5, {30, 0}}}},
    {"em0117", {{1, {2023, 0}}, {2, {6, 0}}, {3, {1, 1}}, {4, {10, 0}}, {5, {30, 0}}}},
    {"em0022", {{6, {2023, 0}}, {7, {6, 0}}, {8, {1, 1}}, {9, {10, 0}}, {11, {30, 0}}}},
    {"em0122", {{6, {2023, 0}}, {7, {6, 0}}, {8, {1, 1}}, {9, {10, 0}}, {11, {30, 0}}}},
};

// Inputs drawn from the ranges of the water and steam blocks, which end the process on a
// state outside their formulation: each input's lowest and highest value.
const std::map<std::string, std::vector<std::pair<float, float>>> kInputRanges = {
    {"pp0013", {{60, 450}, {2e5f, 1e7f}}},                                       // STEAM
    {"pp0014", {{2e5f, 1e7f}}},                                                  // EVAPH
    {"pp0015", {{300, 390}, {5, 15}, {1e5f, 1e5f}, {60, 200}, {1, 5}, {1e7f, 1e7f}}},  // HXCH
    {"pp0016", {{5, 9}, {400, 480}, {1e7f, 1e7f}}},                              // STURB: the cone law passes them
};

// Blocks that no loop body can hold or that need what this test has not: those that
// govern the run's course (timers, loop tops and controllers, iterations) are placed by
// the engine itself; MTM and MTMLALO need the weather database, MTMUP and CSVIN have no
// inputs, so nothing a pass changes reaches them.
const std::set<std::string> kNotInABody = {"ubcalendar", "ublooptop", "ubloopctl", "ubiterate", "st0022",
                                           "st0038",     "pp0010",    "pp0017",    "em0018",    "em0118",
                                           "em0026",     "ubcsvin"};

// The blocks that say they cannot stand in a loop body.
const std::set<std::string> kAdvancePerCall = {"em0015", "em0016", "em0017", "em0022", "em0115", "em0116",
                                               "em0117", "em0122", "st0029", "st0036", "st0039", "st0040",
                                               "st0044", "ubcsvout"};

// Ordinary values of the quantities the blocks take.
constexpr float kOrdinary[] = {20, 0.5f, 6, 15, 12, 100, 300, 45, 0.02f, 4, 60, 80, 0.1f, 1, 0, 25, 10, 0.3f, 2, 35};
constexpr int kSeeds = 80, kSteps = 5;
// The weather generators draw a month at a time, which takes long: fewer seeds.
const std::set<std::string> kSlow = {"em0005", "em0015", "em0016", "em0017", "em0022",
                                     "em0115", "em0116", "em0117", "em0122"};

struct Verdict {
    bool refused = false;        // initialisation refused the parameters
    bool perCall = false;        // said it cannot stand in a loop body
    int differ = 0;              // seeds whose passes gave another result than one call
    std::string example;
};

std::string number(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(x));
    return text;
}

Verdict judge(const std::string& library, const std::string& routine, const std::string& scratch) {
    const auto f = vireo_test::library(library).block(routine);
    const auto id = vireo_test::identify(f);
    std::vector<float> parameters;
    if (const auto row = vireo_test::runningParameters().find(routine); row != vireo_test::runningParameters().end())
        parameters = row->second;
    std::vector<std::string> strings;
    if (routine == "ubcsvout") strings = {scratch + "/rows.csv"};
    const auto time = kTimeInputs.find(routine);
    const auto ranges = kInputRanges.find(routine);
    Verdict v;
    for (int opMode = 1; opMode <= id.nameCount(); ++opMode)
        for (unsigned seed = 0; seed < (kSlow.contains(routine) ? 4u : unsigned(kSeeds)); ++seed) {
            std::mt19937 random(seed);
            std::uniform_int_distribution<std::size_t> pick(0, std::size(kOrdinary) - 1);
            std::uniform_real_distribution<float> share(0.0f, 1.0f);
            const int n = id.maxInputs();
            const vireo_test::Placement placement{
                .inputs = n, .parameters = parameters, .strings = strings, .opMode = opMode};
            BlockInstance passes(f, placement), once(f, placement);
            BlockInstance::Counts counts;
            if (passes.init(counts) >= 300000) {
                v.refused = true;
                return v;
            }
            v.perCall = counts.advancesPerCall;
            once.init();
            const auto draw = [&](int i, int step) {
                if (time != kTimeInputs.end())
                    if (const auto h = time->second.find(i); h != time->second.end())
                        return h->second.first + h->second.increment * float(step);
                if (ranges != kInputRanges.end()) {
                    const auto [low, high] = ranges->second[std::size_t(i)];
                    return low + share(random) * (high - low);
                }
                return kOrdinary[pick(random)];
            };
            for (int step = 1; step <= kSteps; ++step) {
                std::vector<float> other(static_cast<std::size_t>(n)), last(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) other[std::size_t(i)] = draw(i, step);
                for (int i = 0; i < n; ++i) last[std::size_t(i)] = draw(i, step);
                const std::vector<float> start = passes.OUT;
                passes.step(other);
                passes.OUT = start;
                passes.step(last);
                passes.OUT = start;
                passes.step(last);
                once.step(last);
                // Bit for bit, so that a NaN kept in an output equals itself.
                if (once.OUT.empty() ||
                    std::memcmp(passes.OUT.data(), once.OUT.data(), once.OUT.size() * sizeof(float)) == 0)
                    continue;
                ++v.differ;
                for (std::size_t o = 0; o < once.OUT.size() && v.example.empty(); ++o)
                    if (std::memcmp(&passes.OUT[o], &once.OUT[o], sizeof(float)) != 0)
                        v.example = id.names()[std::size_t(opMode - 1)] + ", seed " + std::to_string(seed) +
                                    ", step " + std::to_string(step) + ": OUT[" + std::to_string(o) + "] " +
                                    number(passes.OUT[o]) + " after the passes, " + number(once.OUT[o]) +
                                    " after one call";
                break;
            }
        }
    return v;
}

class EveryBlockInALoopBody : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(EveryBlockInALoopBody, GivesWhatOneCallGivesOrSaysItCannotStandThere) {
    const std::string library = GetParam();
    const auto& lib = vireo_test::library(library);
    const std::string scratch = vireo_test::scratchDirectory("loop-pass-" + library);
    int judged = 0;
    for (const std::string& routine : vireo_test::blockFormNames(vireo_test::exportedNames(lib.path()))) {
        if (kNotInABody.contains(routine)) continue;
        // In a process of its own: a block may end it, as the water and steam blocks are
        // designed to on a state outside their formulation.
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            const int nowhere = open("/dev/null", O_WRONLY);
            if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
            const Verdict v = judge(library, routine, scratch);
            const std::string line = std::to_string(v.refused) + " " + std::to_string(v.perCall) + " " +
                                     std::to_string(v.differ) + " " + v.example;
            if (write(ends[1], line.data(), line.size()) < 0) _exit(2);
            _exit(0);
        }
        close(ends[1]);
        std::string text;
        char buffer[1024];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << routine << " ended with status " << status;
        int refused = 0, perCall = 0, differ = 0;
        char example[512] = {};
        std::sscanf(text.c_str(), "%d %d %d %511[^\n]", &refused, &perCall, &differ, example);
        EXPECT_EQ(refused, 0) << routine << " refused its running parameters";
        EXPECT_EQ(perCall != 0, kAdvancePerCall.contains(routine)) << routine;
        if (perCall != 0) {
            // A block that says so must need it: its passes give another result (a
            // writer's rows are not among its outputs).
            if (routine != "ubcsvout") {
                EXPECT_GT(differ, 0) << routine << " says it cannot stand in a loop body";
            }
        } else {
            EXPECT_EQ(differ, 0) << routine << " in a loop body gives another result than one call: " << example;
        }
        ++judged;
    }
    EXPECT_GT(judged, 0) << library;
}

INSTANTIATE_TEST_SUITE_P(Libraries, EveryBlockInALoopBody, ::testing::Values("VireoEM", "VireoST", "VireoPP", "VireoUB"),
                         [](const auto& info) { return info.param.substr(5); });
