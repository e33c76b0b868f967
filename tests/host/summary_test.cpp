// The summaries of a run ("Errors: e, warnings: w") against the messages the run showed:
// every error and warning that reached the user before a summary is counted in it,
// whoever sent it (the engine, a block at its initialisation, step or last call, a
// routine a block calls), and a run that reports anything after the summary before it
// ends with a summary of its own.
#include "run_vireo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vireo_test::runVireo;

struct Counted {
    int errors = 0;
    int warnings = 0;
};

// Each summary's counts against the messages shown before it; the summaries in order.
std::vector<Counted> heldSummaries(const vireo_test::RunResult& r) {
    std::vector<Counted> summaries;
    Counted shown;
    for (const auto& t : r.trace) {
        if (t.isCall()) continue;
        const int code = t.code();
        if (code == 4007) {
            EXPECT_EQ(t["i1"], std::to_string(shown.errors)) << r.out;
            EXPECT_EQ(t["i2"], std::to_string(shown.warnings)) << r.out;
            summaries.push_back(shown);
        } else if (code >= 300000 && code <= 499999) {
            ++shown.errors;
        } else if (code >= 200000 && code <= 299999) {
            ++shown.warnings;
        }
    }
    return summaries;
}

vireo_test::RunResult run(const std::string& model, const std::vector<std::string>& options = {}) {
    const std::string dir = vireo_test::scratchDirectory("summary");
    vireo_test::writeFile(dir + "/m.vireo", model);
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    std::vector<std::string> args{"m.vireo"};
    args.insert(args.end(), options.begin(), options.end());
    return runVireo(args, o);
}

const std::string kClock = "b 1 CALENDAR\np 1 2023 6 21 0 3 1\n";
// A site at sea: a warning SUNAE2 shows at its initialisation and leaves its status clear.
const std::string kAtSea = "b 2 SUNAE2 1.1 1.2 1.3 1.4\np 2 0 47.99 -7.85 1\n";
// Humid air out of range: a warning at the first step, the count at the last call.
const std::string kOutOfRange = "b 3 CONST\np 3 1.5 250\nb 4 HUMR2A 3.1 3.2\n";

TEST(Summary, CountsEveryMessageShownBeforeIt) {
    struct Case {
        std::string name, model;
        std::vector<std::string> options;
        std::size_t summaries;  // one after initialisation, one more when the run reported
        int warningsAtInit;
    };
    const std::vector<Case> cases = {
        {"a warning shown at initialisation", kClock + kAtSea, {}, 1, 1},
        {"the same under a syntax check", kClock + kAtSea, {"-s"}, 1, 1},
        {"a deprecated name and the site", kClock + "b 2 SUNAE 1.1 1.2 1.3 1.4\np 2 0 47.99 7.85 23\n", {}, 1, 2},
        {"warnings of the steps and the last call", kClock + kOutOfRange, {}, 2, 0},
        {"all of them", kClock + kAtSea + kOutOfRange, {}, 2, 1},
        {"an error at initialisation", kClock + kAtSea + "b 5 CSVIN\np 5 0 'missing.csv'\n", {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run(c.model, c.options);
        const auto summaries = heldSummaries(r);
        ASSERT_EQ(summaries.size(), c.summaries) << r.out;
        EXPECT_EQ(summaries.front().warnings, c.warningsAtInit);
        EXPECT_EQ(r.exitStatus, summaries.back().errors > 0 ? 1 : 0);
    }
}

TEST(Summary, AModelWithoutATimerSaysItMakesOnePass) {
    // Legal, and said with a note that no summary counts.
    const auto once = run("b 1 CONST\np 1 3\nb 2 CSVOUT 1.1\np 2 'once.csv'\n");
    EXPECT_EQ(once.codes(), (std::vector<int>{4001, 4007, 104462, 4051, 4004, 4999}));
    EXPECT_EQ(once.exitStatus, 0);
    heldSummaries(once);
    const auto timed = run(kClock + "b 2 CONST\np 2 3\nb 3 CSVOUT 2.1\np 3 'timed.csv'\n");
    for (int code : timed.codes()) EXPECT_NE(code, 104462);
}

}  // namespace
