// Loops through the real host with the installed block libraries: a controller carries
// every value back through loop tops of its own, and a delay block in a loop body gives
// its readers the step's start in every pass, as it would outside the loop.
#include "run_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The rows of a CSV file with a header row, as numbers.
std::vector<std::vector<double>> rowsOf(const std::string& path) {
    std::vector<std::vector<double>> rows;
    std::istringstream out(vireo_test::readFile(path));
    std::string line;
    std::getline(out, line);
    while (std::getline(out, line)) {
        std::vector<double> v;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
        rows.push_back(v);
    }
    return rows;
}

LibraryRun runWithLibraries(const std::string& model) {
    vireo_test::ModelRunOptions o;
    o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}};
    LibraryRun r{vireo_test::runModel(model, {}, {}, "m.vireo", o), {}};
    r.rows = rowsOf(r.run.dir + "/out.csv");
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

// A desiccant-cooling plant of the solar-thermal library under DECCTL, two hours: one
// cool (outdoor air at 17 degC carries the load by itself) and one warm. First the body
// of the plant as the controller's loop was refused: ESCOOL 11 reads the level's loop
// top, HXC 13 reads 11, ESCOOL 15 reads 13 and the loop top; the body holds 13 too. Then
// switch A through a loop top of its own: in the cool hour the controller switches the
// heat recovery off and the supply is the outdoor air, in the warm one on.
TEST(LoopBody, EveryCommandOfDecctlReachesThePlantThroughItsOwnLoopTop) {
    const std::string weather =
        "b 1 CALENDAR\np 1 2023 7 1 0 2 1\n"
        "b 2 CSVIN\np 2 0 'hours.csv'\n"
        "b 3 CONST\np 3 26 0.5 40 30 1\n";
    const std::string plant = "b 11 ESCOOL 3.1 3.2 10.1 3.4\np 11 0.9 0 1\n"
                              "b 15 ESCOOL 13.1 2.2 10.1 3.4\np 15 0.9 0 1\n"
                              "b 30 DECCTL 2.1 3.1 2.3 15.1 3.3\np 30 16 50 70 10000 3000 0 0.05 30 2000 0\n"
                              "b 40 CSVOUT 2.1 15.1 30.1\np 40 'out.csv'\n";
    struct Case {
        const char* name;
        std::string model;
    };
    for (const Case& k :
         {Case{"between two readers of the top", weather + "b 10 LOOPTOP 30.2\np 10 0\nb 13 HXC 2.1 11.1 3.5\np 13 0.75 0\n" + plant},
          Case{"switch A through its own top", weather + "b 10 LOOPTOP 30.2\np 10 0\nb 12 LOOPTOP 30.1\np 12 0\n"
                                                          "b 13 HXC 2.1 11.1 12.1\np 13 0.75 0\n" + plant}}) {
        SCOPED_TRACE(k.name);
        vireo_test::ModelRunOptions o;
        o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}};
        const auto run = vireo_test::runModel(k.model, {}, {{"hours.csv", "outdoor,rh,load\n17,0.5,10\n30,0.4,10\n"}},
                                              "m.vireo", o);
        // The run goes through (the controller's warnings tell what the warm hour's supply
        // is), without an error.
        const Codes codes = withoutProgress(run);
        EXPECT_EQ(codes.front(), 4001);
        EXPECT_NE(std::find(codes.begin(), codes.end(), 4051), codes.end()) << run.result.out;
        for (const int code : codes) EXPECT_LT(code, 300000) << run.result.out;
        EXPECT_EQ(run.result.exitStatus, 0);
        if (k.name == std::string("switch A through its own top")) {
            // Rows: outdoor, supply, switch A. The supply is the outdoor air where the heat
            // recovery is off (the humidifier off passes it to float rounding).
            const auto rows = rowsOf(run.dir + "/out.csv");
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0][2], 0.0);
            EXPECT_NEAR(rows[0][1], 17.0, 1e-4);
            EXPECT_EQ(rows[1][2], 1.0);
            EXPECT_LT(rows[1][1], 26.0);
        }
    }
}

// A block whose state moves on at every call (it says so at its initialisation) cannot
// stand in a loop body: each pass would move it on again within the step. The run does
// not start; the message names the block, the controller (the outermost, for nested
// loops) and where the block stands. The same blocks run where no loop top leads to them.
TEST(LoopBody, ABlockThatMovesOnAtEveryCallIsRefusedThere) {
    const std::string head = "b 1 CALENDAR\np 1 2023 1 1 0 3 1\nb 9 CONST\np 9 40 1 10 0.3\n";
    const std::string loop = "b 2 LOOPTOP 5.1\np 2 0\nb 5 LOOPCTL 4.1\np 5 0.0001 50\n";
    const std::string nested = "b 2 LOOPTOP 8.1\np 2 0\nb 3 LOOPTOP 2.1 5.1\n"
                               "b 7 HXC 2.1 5.1 9.2\np 7 0.5 0\nb 8 LOOPCTL 7.1\np 8 0.0001 20\n"
                               "b 5 LOOPCTL 4.1\np 5 0.0001 20\n";
    struct Case {
        const char* name;
        std::string model;
        int refusedBlock;  // 0: the run goes through
        int controller;
    };
    const Case cases[] = {
        {"CTRHYS in the body", head + loop + "b 4 CTRHYS 2.1 9.1\np 4 20 5 0\n", 4, 5},
        {"CTRL4DY in the body",
         head + loop + "b 4 CTRL4DY 2.1 9.1 9.1 9.1 1.7 9.1 9.1 9.4 9.3 9.3 9.4 9.1\np 4 0.4 0 6 600 0 0 0 0 45 4186 10\n",
         4, 5},
        {"CSVOUT reading the loop top", head + loop + "b 4 HXC 2.1 9.1 9.2\np 4 0.5 0\nb 6 CSVOUT 2.1\np 6 'top.csv'\n",
         6, 5},
        {"CTRHYS in the inner body of nested loops", head + nested + "b 4 CTRHYS 3.1 9.1\np 4 20 5 0\n", 4, 8},
        {"CTRHYS behind the loop", head + loop + "b 4 HXC 2.1 9.1 9.2\np 4 0.5 0\nb 6 CTRHYS 5.1 9.1\np 6 20 5 0\n", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vireo_test::ModelRunOptions o;
        o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}};
        const auto run = vireo_test::runModel(k.model, {}, {}, "m.vireo", o);
        if (k.refusedBlock == 0) {
            EXPECT_EQ(withoutProgress(run), cleanRun()) << run.result.out;
            continue;
        }
        // The run does not start (no 4051).
        EXPECT_EQ(withoutProgress(run), (Codes{4001, 304800, 5312, 4007, 4004, 4999})) << run.result.out;
        for (const auto& r : run.messages())
            if (r.code() == 304800) {
                EXPECT_EQ(r["i1"], std::to_string(k.refusedBlock));
                EXPECT_EQ(r["i2"], std::to_string(k.controller));
            }
        EXPECT_EQ(run.result.exitStatus, 1);
    }
}

// Each pass of a loop starts from the outputs its blocks had when the step began: a block
// that leaves an output as it stood (DPTUBE's friction factor and loss coefficient without
// flow) leaves the step before's, not a pass's. Here the loop top gives a flow at each
// step's first pass and none at the others; one call per step without flow gives what the
// loop must end with.
TEST(LoopBody, APassStartsFromTheOutputsTheStepBeganWith) {
    const std::string head = "b 1 CALENDAR\np 1 2023 1 1 0 3 1\nb 9 CONST\np 9 0 20 1\n";
    const std::string tube = "p 4 0.2 10 0.1\nb 6 CSVOUT 4.1 4.2 4.3 4.4\np 6 'out.csv'\n";
    vireo_test::ModelRunOptions o;
    o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}};
    const auto looped = runWithLibraries(head + "b 2 LOOPTOP 5.1\np 2 500\nb 4 DPTUBE 2.1 9.2\n" + tube +
                                         "b 7 HXC 9.1 4.1 9.3\np 7 0 0\nb 5 LOOPCTL 7.1\np 5 0 5\n");
    const auto once = runWithLibraries(head + "b 4 DPTUBE 9.1 9.2\n" + tube);
    EXPECT_EQ(withoutProgress(looped.run), cleanRun()) << looped.run.result.out;
    EXPECT_EQ(withoutProgress(once.run), cleanRun()) << once.run.result.out;
    ASSERT_EQ(looped.rows.size(), 3u);
    EXPECT_EQ(looped.rows, once.rows);
}
