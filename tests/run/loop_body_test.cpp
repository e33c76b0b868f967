// Loops through the real host with the installed block libraries: a controller carries
// every value back through loop tops of its own, and a delay block in a loop body gives
// its readers the step's start in every pass, as it would outside the loop.
#include "run_probe.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace run_test;

namespace {

// Runs the model with the installed libraries and gives the rows of out.csv.
struct LibraryRun {
    vireo_test::ModelRun run;
    std::vector<std::vector<double>> rows;
};

LibraryRun runWithLibraries(const std::string& model) {
    vireo_test::ModelRunOptions o;
    o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}};
    LibraryRun r{vireo_test::runModel(model, {}, {}, "m.vireo", o), {}};
    std::istringstream out(vireo_test::readFile(r.run.dir + "/out.csv"));
    std::string line;
    std::getline(out, line);
    while (std::getline(out, line)) {
        std::vector<double> v;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
        r.rows.push_back(v);
    }
    return r;
}

std::vector<double> column(const LibraryRun& r, std::size_t c) {
    std::vector<double> v;
    for (const auto& row : r.rows) v.push_back(c < row.size() ? row[c] : -1.0);
    return v;
}

}  // namespace

// LOOPCTL ends its loop at the second pass whose input equals that of the pass before
// (tolerance 0), at the third at the latest. Its input is a delay of the loop top's pass
// count: a delay that held the step's start gives the same value in every pass, so every
// loop ends at its second pass with the count of the step before's last pass; one that
// gave the pass before would change every pass and run to the maximum.
TEST(LoopBody, ADelayBlockGivesItsReadersTheStepsStartInEveryPass) {
    const std::string head =
        "b 1 CALENDAR\np 1 2023 1 1 0 3 1\n"
        "b 2 LOOPTOP 5.1\np 2 0\n"
        "b 3 DELAY 2.2\np 3 7\n"
        "b 9 CONST\np 9 1\n";
    const std::string tail = "p 5 0 3\nb 6 CSVOUT 5.1 5.2 5.3\np 6 'out.csv'\n";
    // A reader in the body (HXC passing its first input through), and the controller
    // reading the delay itself.
    for (const std::string& body : {std::string("b 4 HXC 3.1 3.1 9.1\np 4 0 0\nb 5 LOOPCTL 4.1\n"),
                                    std::string("b 5 LOOPCTL 3.1\n")}) {
        SCOPED_TRACE(body);
        const auto r = runWithLibraries(head + body + tail);
        EXPECT_EQ(withoutProgress(r.run), cleanRun()) << r.run.result.out;
        EXPECT_EQ(column(r, 0), (std::vector<double>{7, 2, 2}));  // the value read: the step's start
        EXPECT_EQ(column(r, 1), (std::vector<double>{2, 2, 2}));  // passes
        EXPECT_EQ(column(r, 2), (std::vector<double>{1, 1, 1}));  // converged
    }
}

// Nested loops: the inner loop leaves and is entered again within each pass of the outer
// one, and still its delay gives the step's start, the value of the outer loop's last
// pass in the step before. (Block 5 reads the outer loop's top besides the delay, which
// puts the inner loop inside the outer one: the blocks behind a delay read the step's
// start and belong to a loop only through what else they read.)
TEST(LoopBody, ADelayInNestedLoopsKeepsItsStepStartAcrossTheInnerLoopsEntries) {
    const auto r = runWithLibraries(
        "b 1 CALENDAR\np 1 2023 1 1 0 2 1\n"
        "b 2 LOOPTOP 8.1\np 2 0\n"
        "b 3 LOOPTOP 2.2 6.1\n"
        "b 4 DELAY 3.2\np 4 5\n"
        "b 9 CONST\np 9 1\n"
        "b 5 HXC 4.1 2.1 9.1\np 5 0 0\n"
        "b 6 LOOPCTL 5.1\np 6 0 4\n"
        "b 7 HXC 6.1 6.1 9.1\np 7 0 0\n"
        "b 8 LOOPCTL 7.1\np 8 0 4\n"
        "b 10 CSVOUT 6.1 6.2 8.1 8.2\np 10 'out.csv'\n");
    EXPECT_EQ(withoutProgress(r.run), cleanRun()) << r.run.result.out;
    // Each inner loop sees the same value twice and ends at its second pass; so does the
    // outer one. The delay's input at the end of step 1 is the inner top's pass count, 2.
    EXPECT_EQ(column(r, 0), (std::vector<double>{5, 2}));
    EXPECT_EQ(column(r, 1), (std::vector<double>{2, 2}));
    EXPECT_EQ(column(r, 2), (std::vector<double>{5, 2}));
    EXPECT_EQ(column(r, 3), (std::vector<double>{2, 2}));
}

// A controller with two loop tops: both give their start value at the first pass of
// every step and count their passes afresh. (The results are read through HXC blocks that
// pass their inputs through: a block that reads a loop top is part of the body, and would
// write every pass.)
TEST(LoopBody, EveryLoopTopOfAControllerStartsAfreshAtEachEntry) {
    const auto r = runWithLibraries(
        "b 1 CALENDAR\np 1 2023 1 1 0 3 1\n"
        "b 2 LOOPTOP 5.1\np 2 0\n"
        "b 3 LOOPTOP 5.2\np 3 100\n"
        "b 9 CONST\np 9 1\n"
        "b 4 HXC 2.2 3.2 9.1\np 4 0 0\n"
        "b 7 HXC 3.1 3.1 9.1\np 7 0 0\n"
        "b 5 LOOPCTL 4.1\np 5 1e30 2\n"
        "b 6 CSVOUT 4.1 4.2 7.1\np 6 'out.csv'\n");
    EXPECT_EQ(withoutProgress(r.run), cleanRun()) << r.run.result.out;
    EXPECT_EQ(column(r, 0), (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(column(r, 1), (std::vector<double>{2, 2, 2}));
    // The second top's value at the last pass: what the controller gave at the first,
    // the first top's count then.
    EXPECT_EQ(column(r, 2), (std::vector<double>{1, 1, 1}));
}
