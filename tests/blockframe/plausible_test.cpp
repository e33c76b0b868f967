// Values a model hands its blocks in the wrong unit, walked over every block from the
// tables the libraries declare them in:
// - every parameter row with a plausible range: a value inside it draws no word, one
//   outside it on either side exactly one warning naming the parameter, at initialisation
//   and after the editor changes it, and the block runs with it;
// - every fraction no physics lets exceed 1: beyond it a counted error naming the
//   parameter, and the block never steps;
// - every input rule: one value that breaks it is warned of once, naming the input, the
//   same value again is only counted, the last call reports the count; a value that is no
//   finite number is the model's to see and draws no such word;
// - the newcomer's slips of the issue, run as models through the host: a heat capacity in
//   kJ/(kg K), a tank of "300" m3, a ground reflectance of 20, a CALENDAR step of 3600.
#include "block_harness.h"
#include "library_table.h"
#include "message_capture.h"
#include "param_tables.h"
#include "run_vireo.h"
#include "running_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

using vireo::block::InputRule;
using vireo::block::Param;
using vireo_test::BlockInstance;

namespace {

constexpr int kImplausible = 209610, kImpossibleInput = 209611, kCounted = 209612;

// The water and steam blocks end the process on a state outside their formulation, as
// designed (status 1): their steps run in a child process, whose messages reach the trace
// all the same.
const std::set<std::string> kEndTheProcess = {"pp0013", "pp0014", "pp0015", "pp0016"};

template <class Fn>
vireo_test::Messages sent(const std::string& routine, Fn&& fn) {
    if (!kEndTheProcess.contains(routine)) return vireo_test::messagesOf(fn);
    return vireo_test::messagesOf([&] {
        EXPECT_EXIT(
            {
                fn();
                std::fflush(nullptr);
                std::_Exit(0);
            },
            [](int) { return true; }, "");
    });
}

std::string number(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(x));
    return text;
}

std::string libraryOf(const std::string& routine) {
    const std::string prefix = routine.substr(0, 2);
    return prefix == "em" ? "VireoEM" : prefix == "st" ? "VireoST" : prefix == "pp" ? "VireoPP" : "VireoUB";
}

std::vector<vireo_test::ParamTable> allParamTables() {
    std::vector<vireo_test::ParamTable> all;
    for (auto* tables : {vireo_test::emParamTables, vireo_test::stParamTables, vireo_test::ppParamTables,
                         vireo_test::ubParamTables})
        for (auto& t : tables()) all.push_back(std::move(t));
    return all;
}

std::vector<vireo_test::InputTable> allInputTables() {
    std::vector<vireo_test::InputTable> all;
    for (auto* tables : {vireo_test::emInputTables, vireo_test::stInputTables, vireo_test::ppInputTables})
        for (auto& t : tables()) all.push_back(std::move(t));
    return all;
}

// The parameters a block runs on, one per declared parameter.
std::vector<float> baseOf(const vireo_test::ParamTable& t) {
    std::vector<float> p;
    if (const auto row = vireo_test::runningParameters().find(t.routine); row != vireo_test::runningParameters().end())
        p = row->second;
    p.resize(std::size_t(std::max(t.maxParameters, 0)), 0.0f);
    return p;
}

// Each parameter's row under a name, a ranged row repeated for its run.
std::vector<const Param*> rowsOf(std::span<const Param> table) {
    std::vector<const Param*> rows;
    for (const Param& p : table)
        for (int k = 0; k < std::max(p.count, 1); ++k) rows.push_back(&p);
    return rows;
}

// A text as the trace writes it, its backslashes doubled.
std::string traced(std::string text) {
    for (std::size_t k = text.find('\\'); k != std::string::npos; k = text.find('\\', k + 2)) text.insert(k, 1, '\\');
    return text;
}

// The warnings that weigh parameter i by its row (the frame's, or the row's own code), from
// records; a quantity derived from it (a tank's shape) has a name of its own.
int weighed(const std::vector<vireo_test::TraceRecord>& records, int code, std::size_t i, const Param& p) {
    return int(std::count_if(records.begin(), records.end(), [&](const vireo_test::TraceRecord& r) {
        return !r.isCall() && r.code() == code && r["i10"] == std::to_string(i + 1) &&
               (r["s2"].empty() || r["s2"] == traced(p.name));
    }));
}
// The warnings naming input k.
int warnedOf(const std::vector<vireo_test::TraceRecord>& records, int input, const InputRule& rule) {
    return int(std::count_if(records.begin(), records.end(), [&](const vireo_test::TraceRecord& r) {
        return !r.isCall() && r.code() == kImpossibleInput && r["i10"] == std::to_string(input + 1) &&
               r["s2"] == traced(rule.name);
    }));
}
int weighedAny(const std::vector<vireo_test::TraceRecord>& records, int code) {
    return int(std::count_if(records.begin(), records.end(), [&](const vireo_test::TraceRecord& r) {
        return !r.isCall() && r.code() == code;
    }));
}

// Parameters with a value outside the range of row i on either side, as a slip of unit
// gives them: the parameter alone scaled, or every parameter of its unit scaled alike (all
// lengths in mm), so that the ties between them (an outlet narrower than the inlet, a pipe
// deeper than wide) hold; for a range that reaches down to 0 or below, a value below it.
// The smallest slips first: the walk takes on each side the first the block runs on.
std::vector<std::vector<float>> outside(const std::vector<const Param*>& rows, std::vector<float> base,
                                        std::size_t i) {
    const Param& p = *rows[i];
    const auto& r = p.plausible;
    if (!(base[i] > 0) && r.range.low > 0) base[i] = std::min(2 * r.range.low, r.range.high);  // 0 for none
    std::vector<std::vector<float>> sides;
    const float x = base[i];
    if (r.range.low <= 0) {
        std::vector<float> given = base;
        given[i] = r.range.low - std::max(1.0f, r.range.high - r.range.low);
        if (p.bound.holds(given[i]) && !r.holds(given[i])) sides.push_back(given);
    }
    for (const float scale : {0.1f, 1e-2f, 1e-3f, 1e-4f, 1e-6f, 10.0f, 100.0f, 1e3f, 1e4f, 1e6f}) {
        if (!(x > 0) || (r.range.low <= 0 && scale < 1)) continue;
        for (const bool alike : {false, true}) {
            std::vector<float> given = base;
            for (std::size_t k = 0; k < rows.size() && k < given.size(); ++k)
                if ((k == i || (alike && std::string(rows[k]->unit) == p.unit)) && given[k] > 0) given[k] *= scale;
            if (p.bound.holds(given[i]) && !r.holds(given[i])) sides.push_back(given);
        }
    }
    return sides;
}

// A value its range takes, for a parameter whose running value lies outside it (0 for
// none): the range's low end, which ties between parameters take most readily.
float inside(const Param& p, float running) { return p.plausible.holds(running) ? running : p.plausible.range.low; }

}  // namespace

TEST(PlausibleRanges, EveryRowWarnsOnceOutsideItsRangeAtInitialisationAndAfterAChange) {
    std::vector<std::string> faults;
    int walked = 0;
    for (const auto& t : allParamTables()) {
        const auto& library = vireo_test::library(libraryOf(t.routine));
        const auto f = library.block(t.routine);
        const auto id = vireo_test::identify(f);
        const std::size_t forms = std::max<std::size_t>(t.forms.size(), 1);
        for (std::size_t form = 0; form < forms; ++form) {
            const int opMode = int(form) + 1;
            const auto rows = rowsOf(t.forms.empty() ? t.params : t.forms[form]);
            std::vector<float> base = baseOf(t);
            for (std::size_t i = 0; i < rows.size() && i < base.size(); ++i)
                if (!rows[i]->plausible.range.none) base[i] = inside(*rows[i], base[i]);
            for (std::size_t i = 0; i < rows.size() && i < base.size(); ++i) {
                const Param& p = *rows[i];
                if (p.plausible.range.none) continue;
                const int code = p.plausible.code.number != 0 ? p.plausible.code.number : kImplausible;
                const std::string where = t.routine + " " + id.names()[form] + " parameter " + std::to_string(i + 1) +
                                          " (" + p.name + ")";
                const vireo_test::Placement placed{.inputs = id.maxInputs(), .parameters = base, .opMode = opMode};
                {
                    BlockInstance b(f, placed);
                    const auto m = vireo_test::messagesOf([&] { b.init(); });
                    if (weighed(m.records, code, i, p) != 0) faults.push_back(where + " warned of at " + number(base[i]));
                }
                bool below = false, above = false;
                for (const std::vector<float>& given : outside(rows, base, i)) {
                    const float v = given[i];
                    if ((v < p.plausible.range.low && below) || (v > p.plausible.range.high && above)) continue;
                    BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = given, .opMode = opMode});
                    int status = 0;
                    const auto m = vireo_test::messagesOf([&] { status = b.init(); });
                    if (status >= 300000) continue;  // refused: a larger slip, tried next
                    (v < p.plausible.range.low ? below : above) = true;
                    ++walked;
                    if (weighed(m.records, code, i, p) != 1)
                        faults.push_back(where + " at " + number(v) + ": " + std::to_string(weighed(m.records, code, i, p)) +
                                         " warnings");
                    // The same value given by the editor during the run: one warning again.
                    BlockInstance changed(f, placed);
                    std::fill(changed.IN.begin(), changed.IN.end(), 0.5f);
                    vireo_test::messagesOf([&] { changed.init(); });
                    const auto c = sent(t.routine, [&] {
                        // A block that ends the process on its inputs would not reach the change.
                        if (!kEndTheProcess.contains(t.routine)) changed.step();
                        for (std::size_t k = 0; k < given.size(); ++k)
                            if (given[k] != base[k]) changed.changeParameter(int(k), given[k]);
                        changed.step();
                    });
                    if (weighed(c.records, code, i, p) != 1)
                        faults.push_back(where + " changed to " + number(v) + ": " +
                                         std::to_string(weighed(c.records, code, i, p)) + " warnings");
                }
                if (!below && !above) faults.push_back(where + ": no value outside its range runs");
            }
        }
    }
    std::string all;
    for (const std::string& f : faults) all += "\n" + f;
    EXPECT_EQ(all, "");
    EXPECT_GE(walked, 200);
}

TEST(PlausibleRanges, EveryFractionAboveOneIsRefused) {
    std::vector<std::string> faults;
    int walked = 0;
    for (const auto& t : allParamTables()) {
        const auto f = vireo_test::library(libraryOf(t.routine)).block(t.routine);
        const auto id = vireo_test::identify(f);
        const std::size_t forms = std::max<std::size_t>(t.forms.size(), 1);
        for (std::size_t form = 0; form < forms; ++form) {
            const auto rows = rowsOf(t.forms.empty() ? t.params : t.forms[form]);
            const std::vector<float> base = baseOf(t);
            for (std::size_t i = 0; i < rows.size() && i < base.size(); ++i) {
                const auto& bound = rows[i]->bound;
                if (bound.none || bound.whole || bound.low != 0.0f || bound.high != 1.0f) continue;
                // Per cent for a fraction, and a value just past it.
                for (const float v : {80.0f, std::nextafter(1.0f, 2.0f)}) {
                    ++walked;
                    std::vector<float> given = base;
                    given[i] = v;
                    BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = given, .opMode = int(form) + 1});
                    int status = 0;
                    const auto m = vireo_test::messagesOf([&] { status = b.init(); });
                    const bool named = std::any_of(m.records.begin(), m.records.end(), [&](const auto& r) {
                        return !r.isCall() && r.code() == rows[i]->code.number && r["i10"] == std::to_string(i + 1);
                    });
                    if (status < 300000 || !named)
                        faults.push_back(t.routine + " parameter " + std::to_string(i + 1) + " (" + rows[i]->name +
                                         ") at " + number(v) + ": status " + std::to_string(status));
                }
            }
        }
    }
    // A fraction read only in some forms is refused among the block's ties: HXEARTH's fan
    // efficiency where the fan's heat counts.
    for (const float v : {80.0f, 1.5f}) {
        std::vector<float> p = vireo_test::runningParameters().at("st0031");
        p[6] = v, p[7] = 0;  // the fan before the pipe, its heat counted
        BlockInstance b(vireo_test::library("VireoST").block("st0031"), {.inputs = 5, .parameters = p});
        int status = 0;
        const auto m = vireo_test::messagesOf([&] { status = b.init(); });
        EXPECT_GE(status, 300000) << v;
        EXPECT_EQ(m.codes, std::vector<int>{309615}) << v;
        ++walked;
    }
    std::string all;
    for (const std::string& f : faults) all += "\n" + f;
    EXPECT_EQ(all, "");
    EXPECT_GE(walked, 40);
}

namespace {

// An ordinary value of an input, from its unit, held within its rule: every rule of a
// block kept at once, so that one broken stands alone.
float ordinary(const InputRule& r) {
    static const std::map<std::string, float> typical = {
        {"$^\\circ$C", 20}, {"K", 300},   {"degF", 68},  {"Pa", 1e5f}, {"hPa", 1013},         {"kg/s", 1},
        {"kg/h", 100},      {"W/m$^2$", 500}, {"kJ/(h m$^2$)", 1800}, {"J/m$^2$", 1e7f}, {"h", 12},
        {"d", 100},         {"degrees", 30}, {"m/s", 3},  {"\\%", 50}, {"km", 1},            {"cm", 2},
        {"m", 1},           {"kg/kg", 0.5f}, {"g/kg dry air", 5}, {"$\\mu$m", 0.5f},      {"form 0", 1}};
    const auto t = typical.find(r.unit);
    float x = t != typical.end() ? t->second : 0.5f;
    const auto& b = r.bound;
    if (!b.none) x = std::clamp(x, b.aboveLow ? std::nextafter(b.low, FLT_MAX) : b.low, b.high);
    return x;
}

}  // namespace

TEST(InputRules, EveryRuleWarnsOnceCountsTheRestAndLetsNonNumbersPass) {
    std::vector<std::string> faults;
    int walked = 0;
    for (const auto& t : allInputTables()) {
        const auto f = vireo_test::library(libraryOf(t.routine)).block(t.routine);
        const auto id = vireo_test::identify(f);
        std::vector<float> parameters;
        if (const auto row = vireo_test::runningParameters().find(t.routine); row != vireo_test::runningParameters().end())
            parameters = row->second;
        parameters.resize(std::size_t(id.maxParameters()), 0.0f);
        const std::size_t forms = std::max<std::size_t>(t.forms.size(), 1);
        for (std::size_t form = 0; form < forms; ++form) {
            const std::span<const InputRule> rules = t.forms.empty() ? t.rules : t.forms[form];
            std::vector<float> base(std::size_t(id.maxInputs()), 0.5f);
            for (const InputRule& r : rules) base[std::size_t(r.input)] = ordinary(r);
            const auto place = [&] {
                BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = parameters, .opMode = int(form) + 1});
                vireo_test::messagesOf([&] { b.init(); });
                return b;
            };
            const std::string block = t.routine + " " + id.names()[form];
            {
                BlockInstance b = place();
                const auto m = sent(t.routine, [&] { b.step(base); });
                if (weighedAny(m.records, kImpossibleInput) != 0) faults.push_back(block + " warns of ordinary inputs");
            }
            for (const InputRule& r : rules) {
                const auto k = std::size_t(r.input);
                const std::string where = block + " input " + std::to_string(r.input + 1) + " (" + r.name + ")";
                std::vector<float> broken;
                const auto& b = r.bound;
                if (!b.none && b.high < FLT_MAX) broken.push_back(b.high + std::max(1.0f, std::fabs(b.high) / 2));
                if (!b.none && b.low > -FLT_MAX) broken.push_back(b.low - std::max(1.0f, std::fabs(b.low) / 2));
                if (r.notAbove >= 0) broken.push_back(base[std::size_t(r.notAbove)] + r.slack + 1);
                for (const float v : broken) {
                    ++walked;
                    std::vector<float> in = base;
                    in[k] = v;
                    BlockInstance inst = place();
                    // A block that ends the process on its state does so after the frame's
                    // word: the first step is all there is to hold.
                    if (kEndTheProcess.contains(t.routine)) {
                        const auto first = sent(t.routine, [&] { inst.step(in); });
                        if (warnedOf(first.records, r.input, r) != 1)
                            faults.push_back(where + " at " + number(v) + ": not warned of once");
                        continue;
                    }
                    const auto first = vireo_test::messagesOf([&] { inst.step(in); });
                    const auto again = vireo_test::messagesOf([&] { inst.step(in); });
                    const auto last = vireo_test::messagesOf([&] { inst.last(); });
                    // A value may break another input's rule with its own (a global irradiance
                    // below the diffuse one): each is warned of once, each counted.
                    const int broken = weighedAny(first.records, kImpossibleInput);
                    if (warnedOf(first.records, r.input, r) != 1)
                        faults.push_back(where + " at " + number(v) + ": not warned of once, naming it");
                    if (weighedAny(again.records, kImpossibleInput) != 0)
                        faults.push_back(where + " at " + number(v) + ": warned of again");
                    const auto count = std::find_if(last.records.begin(), last.records.end(),
                                                    [](const auto& x) { return x.code() == kCounted; });
                    if (count == last.records.end() || (*count)["i8"] != std::to_string(2 * broken))
                        faults.push_back(where + " at " + number(v) + ": the last call does not count " +
                                         std::to_string(2 * broken));
                }
                // No number, or none finite: no slip of unit, and no word of the frame's.
                for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
                    std::vector<float> in = base;
                    in[k] = v;
                    BlockInstance inst = place();
                    const auto m = sent(t.routine, [&] {
                        inst.step(in);
                        inst.last();
                    });
                    if (weighedAny(m.records, kImpossibleInput) + weighedAny(m.records, kCounted) != 0)
                        faults.push_back(where + " at " + number(v) + ": warned of");
                }
            }
        }
    }
    std::string all;
    for (const std::string& f : faults) all += "\n" + f;
    EXPECT_EQ(all, "");
    EXPECT_GE(walked, 250);
}

namespace {

// The first record of a code about block number `block` naming item `item` (i10).
bool names(const vireo_test::RunResult& run, int code, const std::string& block, const std::string& item) {
    return std::any_of(run.trace.begin(), run.trace.end(), [&](const vireo_test::TraceRecord& r) {
        return !r.isCall() && r.code() == code && r["i3"] == block && r["i10"] == item;
    });
}

vireo_test::RunResult runModel(const std::string& name, const std::string& text) {
    const std::string dir = vireo_test::scratchDirectory("plausible-" + name);
    vireo_test::writeFile(dir + "/" + name + ".vireo", text);
    vireo_test::RunOptions options;
    options.workingDirectory = dir;
    return vireo_test::runVireo({name + ".vireo"}, options);
}

int warningsFromTheFrame(const vireo_test::RunResult& run) {
    const auto codes = run.codes();
    return int(std::count_if(codes.begin(), codes.end(), [](int c) { return c / 10 % 1000 == 961; }));
}

}  // namespace

// A solar hot-water field whose fluid's heat capacity is written in kJ/(kg K): the
// collector computes with 4.186 J/(kg K) and heats its outlet a thousand times too far.
TEST(UnitSlips, AHeatCapacityInKilojoulesIsWarnedOf) {
    const auto model = [](const std::string& cp) {
        return "b 1 CALENDAR\np 1 2023 6 21 12 3 1\n"
               "b 2 CONST\np 2 40 0.05 800 25\n"
               "b 3 SCETA 2.1 2.2 2.3 2.4\np 3 2.5 0.8 3.5 0.015 " + cp + " 1 1 0\n"
               "b 4 CSVOUT 3.1\np 4 'out.csv'\n";
    };
    const auto slip = runModel("sceta-kj", model("4.186"));
    EXPECT_EQ(slip.exitStatus, 0);
    EXPECT_TRUE(names(slip, kImplausible, "3", "5")) << ::testing::PrintToString(slip.codes());
    EXPECT_EQ(slip.first(kImplausible)["s3"], "J/(kg K)");
    const auto right = runModel("sceta-j", model("4186"));
    EXPECT_EQ(warningsFromTheFrame(right), 0) << ::testing::PrintToString(right.codes());
}

// "300" m3 meant as 300 litres beside a diameter of 0.6 m: each lies in its own range, but
// together they make a tank a kilometre high.
TEST(UnitSlips, ATankVolumeInLitresIsWarnedOf) {
    const auto model = [](const std::string& volume) {
        return "b 1 CALENDAR\np 1 2023 6 21 12 3 1\n"
               "b 2 CONST\np 2 60 0.05 15 0.02 20 0\n"
               "b 3 TANKST 2.1 2.2 2.3 2.4 2.5 1.8\np 3 " + volume + " 10 0.6 4186 1000 0.8 0.6 20\n"
               "b 4 CSVOUT 3.1\np 4 'out.csv'\n";
    };
    const auto slip = runModel("tank-litres", model("300"));
    EXPECT_EQ(slip.exitStatus, 0);
    EXPECT_TRUE(names(slip, kImplausible, "3", "1")) << ::testing::PrintToString(slip.codes());
    const auto right = runModel("tank-cubic-metres", model("0.3"));
    EXPECT_EQ(warningsFromTheFrame(right), 0) << ::testing::PrintToString(right.codes());
}

// A ground reflectance of 20, per cent meant, reaches GH2GT2 through a CONST: warned of at
// its first step, and the steps after it counted at the end.
TEST(UnitSlips, AReflectanceInPerCentIsWarnedOfAndCounted) {
    const auto model = [](const std::string& albedo) {
        return "b 1 CALENDAR\np 1 2023 6 21 10.5 3 1\n"
               "b 2 CONST\np 2 700 150 40 180 " + albedo + "\n"
               "b 3 GH2GT2 2.1 2.2 2.3 2.4 2.5 1.1 1.2 1.3 1.4\np 3 0 52.52 13.4 1\n"
               "b 4 CSVOUT 3.1\np 4 'out.csv'\n";
    };
    const auto slip = runModel("albedo-percent", model("20"));
    EXPECT_EQ(slip.exitStatus, 0);
    EXPECT_TRUE(names(slip, kImpossibleInput, "3", "5")) << ::testing::PrintToString(slip.codes());
    EXPECT_EQ(slip.first(kCounted)["i8"], "3");
    const auto right = runModel("albedo-fraction", model("0.2"));
    EXPECT_EQ(warningsFromTheFrame(right), 0) << ::testing::PrintToString(right.codes());
}

// A CALENDAR step of 3600, seconds meant: 8760 such steps reach the year 5620.
TEST(UnitSlips, ACalendarStepInSecondsIsWarnedOf) {
    const auto model = [](const std::string& length) {
        return "b 1 CALENDAR\np 1 2023 1 1 0 8760 " + length + "\nb 2 CSVOUT 1.1\np 2 'out.csv'\n";
    };
    const auto slip = runModel("step-seconds", model("3600"));
    EXPECT_EQ(slip.exitStatus, 0);
    EXPECT_TRUE(names(slip, kImplausible, "1", "6")) << ::testing::PrintToString(slip.codes());  // the step length
    EXPECT_TRUE(names(slip, kImplausible, "1", "5")) << ::testing::PrintToString(slip.codes());  // the time covered
    const auto right = runModel("step-hours", model("1"));
    EXPECT_EQ(warningsFromTheFrame(right), 0) << ::testing::PrintToString(right.codes());
}

namespace {

// One parameter slip: a block placed with its running parameters but for `given` (index
// from 0, value), and the word it must draw naming parameter `named` (from 1).
struct Slip {
    const char* routine;
    const char* what;
    std::vector<std::pair<int, float>> given;
    int code;
    int named;  // 0: a word that names no parameter or input
    int opMode = 1;
    std::vector<std::pair<int, float>> inputs = {};  // a slip of an input: given at the first step
};

// The slips of unit that ran silently before (exit status 0, no warning): a temperature in
// kelvin, a length in mm, an energy in MWh, a coefficient in the wrong unit or sign, two
// pressures swapped. Each is warned of, or refused, at initialisation and again when the
// editor makes it during the run; an input's at the first step that brings it.
const Slip kSlips[] = {
    {"pp0016", "STURB design inlet pressure in kPa, below the outlet", {{1, 1e4f}}, 300820, 3},
    {"pp0016", "STURB design pressures swapped", {{1, 1e6f}, {2, 1e7f}}, 300820, 3},
    {"pp0010", "CNTRL lowest flow in kg/h", {{3, 0.5f * 3600}}, 200821, 4},
    {"st0044", "PVTCOOL temperature coefficient as a fraction", {{0, 3}, {27, -0.004f}}, 209610, 28},
    {"st0044", "PVTCOOL temperature coefficient without its sign", {{0, 3}, {27, 0.4f}}, 209610, 28},
    {"st0031", "HXEARTH building temperature in kelvin", {{12, 293.15f}}, 209610, 13},
    {"st0031", "HXEARTH damping length in mm", {{8, 2000}}, 209610, 9},
    {"st0031", "HXEARTH hour of the year for the day", {{17, 4800}}, 209610, 18},
    {"em0028", "TSOIL mean surface temperature in kelvin", {{7, 283.15f}}, 209610, 8},
    {"em0028", "TSOIL hour of the year for the day", {{1, 4800}}, 209610, 2},
    {"st0022", "DECCTL minimum supply temperature in kelvin", {{0, 289.15f}}, 209610, 1},
    {"st0022", "DECCTL heater outlet temperature in kelvin", {{2, 343.15f}}, 209610, 3},
    {"st0022", "DECCTL nominal air flow in m3/s", {{3, 10000.0f / 3600}}, 209610, 4},
    {"st0038", "DECCTY minimum supply temperature in kelvin", {{0, 289.15f}}, 209610, 1},
    {"st0030", "COOLTW design temperatures in kelvin", {{1, 308.15f}, {2, 302.15f}, {5, 297.15f}}, 209610, 6},
    {"st0037", "AIRHEAT nominal water inlet temperature in kelvin", {{1, 343.15f}}, 209610, 2},
    {"st0039", "CTRL4DY hot-water supply temperature in kelvin", {{8, 318.15f}}, 209610, 9},
    {"st0040", "CTRLDA generator temperature in kelvin", {{3, 343.15f}}, 209610, 4},
    {"st0001", "SCAIRC insulation conductivity in mW/(m K)", {{11, 40}}, 209610, 12},
    {"st0011", "MIXQHC auxiliary power in kW", {{0, 1}}, 209610, 1},
    {"pp0018", "PCSSTU start-up energy in MWh", {{1, 0.28f}}, 209610, 2},
    {"pp0018", "PCSSTU decay coefficient per hour", {{3, 0.36f}}, 209610, 4},
    {"pp0003", "RECEIV heat capacity in kJ/K", {{7, 500}}, 209610, 8},
    {"pp0002", "TROUGH receiver area in cm2", {{2, 2e5f}}, 209610, 3},
    {"pp0002", "TROUGH aperture area in cm2", {{0, 545e4f}}, 209610, 3},
    {"pp0004", "SHADE row distance in mm", {{0, 17000}}, 209610, 1},
    {"st0007", "DPTUBE length of 10 m in mm", {{1, 10000}}, 209610, 2},
    {"st0018", "DPDIF length of 1 m in mm", {{2, 1000}}, 209610, 3},
    {"st0030", "COOLTW water inlet temperature in kelvin", {}, 209611, 3, 1, {{2, 308.15f}}},
    {"pp0002", "TROUGH sun azimuth counted from south, a morning sun", {}, 209611, 5, 1, {{4, -60}}},
    // An input that is a fraction for one model alone: the block's own word, naming no input.
    {"em0009", "G2GDH model 4 ground reflectance in per cent", {{0, 4}}, 205820, 0, 1, {{2, 20}}},
    {"em0010", "G2GDD model 5 hour of the year for the day", {{0, 5}}, 205820, 0, 1, {{2, 4100}}},
    {"em0011", "G2GDM model 4 sunset hour angle of 400 degrees", {{0, 4}}, 205820, 0, 1, {{2, 400}}},
};

}  // namespace

TEST(UnitSlips, EverySlipThatRanSilentlyIsWarnedOfOrRefusedAtInitialisationAndAfterAChange) {
    for (const Slip& s : kSlips) {
        SCOPED_TRACE(s.what);
        const auto f = vireo_test::library(libraryOf(s.routine)).block(s.routine);
        const auto id = vireo_test::identify(f);
        std::vector<float> base = vireo_test::runningParameters().at(s.routine);
        base.resize(std::size_t(id.maxParameters()), 0.0f);
        std::vector<float> slipped = base;
        for (const auto& [i, v] : s.given) slipped[std::size_t(i)] = v;
        const auto named = [&](const vireo_test::Messages& m) {
            return std::count_if(m.records.begin(), m.records.end(), [&](const auto& r) {
                return !r.isCall() && r.code() == s.code && (s.named == 0 || r["i10"] == std::to_string(s.named));
            });
        };
        if (!s.inputs.empty()) {
            std::vector<float> in(std::size_t(id.maxInputs()), 0.5f);
            for (const auto& table : allInputTables())
                if (table.routine == s.routine)
                    for (const InputRule& r : table.rules) in[std::size_t(r.input)] = ordinary(r);
            for (const auto& [k, x] : s.inputs) in[std::size_t(k)] = x;
            BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = slipped, .opMode = s.opMode});
            vireo_test::messagesOf([&] { b.init(); });
            const auto m = vireo_test::messagesOf([&] { b.step(in); });
            EXPECT_EQ(named(m), 1) << ::testing::PrintToString(m.codes);
            continue;
        }
        {
            BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = slipped, .opMode = s.opMode});
            int status = 0;
            const auto m = vireo_test::messagesOf([&] { status = b.init(); });
            EXPECT_EQ(named(m), 1) << ::testing::PrintToString(m.codes);
            EXPECT_EQ(status >= 300000, s.code >= 300000);
        }
        // The same values made by the editor before the first step.
        BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = base, .opMode = s.opMode});
        const auto clean = vireo_test::messagesOf([&] { b.init(); });
        EXPECT_EQ(named(clean), 0) << ::testing::PrintToString(clean.codes);
        const auto changed = sent(s.routine, [&] {
            for (const auto& [i, v] : s.given) b.changeParameter(i, v);
            b.step();
        });
        EXPECT_EQ(named(changed), 1) << ::testing::PrintToString(changed.codes);
    }
}

namespace {

// A value real plants have, and the block it is given to: no word of the frame's.
struct RealValue {
    const char* routine;
    const char* what;
    std::vector<std::pair<int, float>> given;
    std::vector<std::pair<int, float>> inputs = {};
};

const RealValue kRealValues[] = {
    // The largest trough fields: Solana's 2.2 km2 of aperture, its receivers a 26th of it.
    {"pp0002", "TROUGH aperture of Solana", {{0, 2.2e6f}, {2, 2.2e6f / 26}}},
    {"pp0003", "RECEIV of Solana's field, 40 kJ/(m2 K)", {{0, 2.2e6f / 26}, {7, 2.2e6f / 26 * 4e4f}}},
    {"st0008", "SCETA field of 157 000 m2 as one collector", {{0, 156694}, {5, 1}}},
    // A ventilated PV facade 12 m wide and 30 m high.
    {"st0002", "PVT facade 12 m wide, 30 m high", {{0, 30}, {9, 12}}},
    // A minute of cloud enhancement on a collector at a high site.
    {"st0008", "SCETA at 1800 W/m2 for a minute", {}, {{2, 1800}}},
    {"em0108", "GH2GT2 global 1800 W/m2, diffuse 300", {}, {{0, 1800}, {1, 300}}},
    // An earth tube whose surface is shut out.
    {"st0031", "HXEARTH damping length 1e-6 m", {{8, 1e-6f}}},
    // Building services at their ends: a double-effect generator, brine, a cold cellar.
    {"st0040", "CTRLDA double-effect generator at 180 degC", {{3, 150}, {4, 180}}},
    {"st0040", "CTRLDA brine at -20 degC", {{6, -20}, {7, -15}, {8, -25}}},
    {"st0037", "AIRHEAT at -25 degC air, 130 degC water", {{1, 130}, {5, -25}}},
    {"st0031", "HXEARTH beside a cellar at 8 degC", {{12, 8}}},
    {"em0028", "TSOIL in a desert, 30 and 45 degC", {{7, 30}, {8, 45}}},
    {"st0001", "SCAIRC with vacuum insulation panels", {{11, 0.004f}}},
    {"st0011", "MIXQHC with a 2 MW auxiliary heater", {{0, 2e6f}}},
    {"pp0018", "PCSSTU of a 100 MW block: 300 MWh, a day's time constant", {{1, 1.08e12f}, {2, 8e11f}, {3, 1.2e-5f}}},
    {"st0022", "DECCTL of a unit for 60 m3/h", {{3, 60}, {4, 60}, {8, 30}}},
    {"st0007", "DPTUBE main duct of 400 m", {{1, 400}}},
    {"pp0016", "STURB condensing stage from 100 bar to 8 kPa", {{1, 1e7f}, {2, 8e3f}}},
};

}  // namespace

TEST(RealPlants, TheirValuesDrawNoWarningOfTheFrame) {
    for (const RealValue& v : kRealValues) {
        SCOPED_TRACE(v.what);
        const auto f = vireo_test::library(libraryOf(v.routine)).block(v.routine);
        const auto id = vireo_test::identify(f);
        std::vector<float> p = vireo_test::runningParameters().at(v.routine);
        p.resize(std::size_t(id.maxParameters()), 0.0f);
        for (const auto& [i, x] : v.given) p[std::size_t(i)] = x;
        std::vector<float> in(std::size_t(id.maxInputs()), 0.5f);
        for (const auto& table : allInputTables())
            if (table.routine == v.routine)
                for (const InputRule& r : table.rules) in[std::size_t(r.input)] = ordinary(r);
        for (const auto& [i, x] : v.inputs) in[std::size_t(i)] = x;
        BlockInstance b(f, {.inputs = id.maxInputs(), .parameters = p});
        int status = 0;
        const auto first = vireo_test::messagesOf([&] { status = b.init(); });
        EXPECT_LT(status, 300000) << ::testing::PrintToString(first.codes);
        const auto then = sent(v.routine, [&] {
            if (!v.inputs.empty()) b.step(in);
        });
        for (const auto* m : {&first, &then})
            EXPECT_EQ(weighedAny(m->records, kImplausible) + weighedAny(m->records, kImpossibleInput) +
                          weighedAny(m->records, 200821),
                      0)
                << ::testing::PrintToString(m->codes);
    }
}

namespace {

// Which side of a range a slip of unit moves a value to: one that makes the number
// smaller (kJ for J, kPa for Pa) lands below, one that makes it larger (mm for m, kelvin
// for degrees Celsius) above. A slip named on the other side asks the user about a
// mistake that cannot have given the value.
int sideOf(const std::string& slip, const std::string& unit) {
    namespace s = vireo::block::slip;
    static const std::set<std::string> below = {
        s::kiloJoules, s::perArea, s::gramsPerCubicCentimetre, s::metresForMillimetres, s::kilometres,
        s::kilometresOrSign, s::cubicMetresPerSecond, s::pressureUnit, s::kilowattsForWatts, s::energyUnit,
        s::negative, s::negativeFlow, s::belowAbsoluteZero, "given in minutes instead of seconds",
        "given in kPa or bar instead of hPa", "given in degrees Celsius instead of kelvin",
        "the heat capacity given in kJ/K or MJ/K instead of J/K"};
    static const std::set<std::string> above = {
        s::joulesForKilo, s::perVolume, s::joulesPerArea, s::wholeCollector, s::litres, s::millimetres, s::feet,
        s::squareCentimetres, s::kilogramsPerHour, s::litresPerHour, s::seconds, s::secondsForMinutes,
        s::kilometresPerHour, s::percent, s::kelvin, s::milliwatts, s::perHour, s::hourOfYear, s::dayOfYear,
        s::hourOfYearForDay, "given in m instead of km", "given in mm instead of cm", "given in Pa instead of hPa"};
    // It asks of a value in W/m2 alone: one in another unit it cannot have given.
    if (slip == s::extraterrestrial) return unit == "W/m$^2$" ? 1 : 2;
    return below.contains(slip) ? -1 : above.contains(slip) ? 1 : 0;
}

}  // namespace

TEST(UnitSlips, EverySlipNamedCanHaveGivenAValueOnItsSide) {
    std::vector<std::string> faults;
    const auto hold = [&](const std::string& where, const std::string& unit, const char* low, const char* high) {
        if (low != nullptr && sideOf(low, unit) > 0) faults.push_back(where + ": below, " + low);
        if (high != nullptr && (sideOf(high, unit) < 0 || sideOf(high, unit) > 1))
            faults.push_back(where + ": above, " + high);
    };
    for (const auto& t : allParamTables())
        for (std::size_t form = 0; form < std::max<std::size_t>(t.forms.size(), 1); ++form)
            for (const Param& p : t.forms.empty() ? t.params : t.forms[form])
                if (!p.plausible.range.none)
                    hold(t.routine + " " + p.name, p.unit, p.plausible.below, p.plausible.above);
    for (const auto& t : allInputTables())
        for (std::size_t form = 0; form < std::max<std::size_t>(t.forms.size(), 1); ++form)
            for (const InputRule& r : t.forms.empty() ? t.rules : t.forms[form])
                hold(t.routine + " input " + r.name, r.unit, r.below, r.above);
    std::string all;
    for (const std::string& f : faults) all += "\n" + f;
    EXPECT_EQ(all, "");
}

// A block refused at initialisation gets no word on values it would have run with: TSOIL
// whose data file is missing, its soil's density in g/cm3, is refused for the file alone;
// a tank whose shape its volume in litres makes implausible, for its node count.
TEST(UnitSlips, ARefusedBlockGetsNoWordOnTheValuesItWouldHaveRunWith) {
    const auto f = vireo_test::library("VireoEM").block("em0028");
    BlockInstance b(f, {.inputs = 2,
                        .parameters = {0, 200, 1, 1.8f, 1000, 1.5f, 0, 10, 18, 0},
                        .strings = {"no-such-soil-file.csv", "*"}});
    int status = 0;
    const auto m = vireo_test::messagesOf([&] { status = b.init(); });
    EXPECT_GE(status, 300000);
    EXPECT_EQ(weighedAny(m.records, kImplausible), 0) << ::testing::PrintToString(m.codes);
    // TANKST of "300" m3, litres meant, with a node count its rule refuses.
    BlockInstance tank(vireo_test::library("VireoST").block("st0003"),
                       {.inputs = 6, .parameters = {300, 1, 0.6f, 4186, 1000, 0.8f, 0.6f, 20}});
    const auto t = vireo_test::messagesOf([&] { status = tank.init(); });
    EXPECT_GE(status, 300000);
    EXPECT_EQ(weighedAny(t.records, kImplausible), 0) << ::testing::PrintToString(t.codes);
}
