// Input references against the outputs a block has: every block of every shipped library,
// as the real loader identifies it, read one past its outputs. A reference past the
// declared outputs is refused when the model is compiled; one past the outputs a block's
// parameters, file or wiring leave it in the model is refused at initialisation. Either
// way the run does not start, and the message names the reference, where it is written
// and the count.
#include "block_harness.h"
#include "library_table.h"
#include "run_vireo.h"
#include "running_parameters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vireo_test::runVireo;

struct Block {
    std::string routine;
    std::string name;
    vireo_test::Identity id;
};

// Every name of every block the four libraries identify, in library order.
std::vector<Block> everyBlock() {
    std::vector<Block> blocks;
    for (const char* lib : {"VireoEM", "VireoST", "VireoPP", "VireoUB"}) {
        const vireo_test::BlockLibrary& library = vireo_test::library(lib);
        for (const std::string& routine : vireo_test::blockFormNames(vireo_test::exportedNames(library.path()))) {
            const vireo_test::Identity id = vireo_test::identify(library.block(routine));
            if (!id.answered) continue;
            for (const std::string& name : id.names()) blocks.push_back({routine, name, id});
        }
    }
    return blocks;
}

// The block list of `vireo -b`: the names the engine's loader found.
std::set<std::string> listedNames() {
    std::set<std::string> names;
    std::istringstream out(runVireo({"-b"}).out);
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] != '\t') continue;
        std::istringstream words(line);
        for (std::string w; words >> w;) names.insert(w);
    }
    return names;
}

// What a refusal names: reader, source, output read, the outputs the source has (a count
// at compiling, their list at initialisation), and the reference as written.
using Refusal = std::tuple<int, int, int, std::string, std::string>;

std::set<Refusal> refusals(const vireo_test::RunResult& r, int code) {
    std::set<Refusal> found;
    for (const auto& t : r.trace)
        if (!t.isCall() && t.code() == code)
            found.insert({std::stoi(t["i1"]), std::stoi(t["i2"]), std::stoi(t["i3"]), code == 304022 ? t["i4"] : t["s3"],
                          t["s2"]});
    return found;
}

// The outputs 1 to inUse but those not given, as the refusal at initialisation lists them.
std::string given(int inUse, const std::set<int>& notGiven = {}) {
    std::vector<std::string> runs;
    int count = 0;
    for (int k = 1; k <= inUse; ++k) {
        if (notGiven.contains(k)) continue;
        int last = k;
        while (last < inUse && !notGiven.contains(last + 1)) ++last;
        count += last - k + 1;
        if (last == k) runs.push_back(std::to_string(k));
        else if (last == k + 1) runs.insert(runs.end(), {std::to_string(k), std::to_string(last)});
        else runs.push_back(std::to_string(k) + " to " + std::to_string(last));
        k = last;
    }
    if (count == 0) return "none of its outputs";
    std::string text = count == 1 ? "output " : "outputs ";
    for (std::size_t i = 0; i < runs.size(); ++i) text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return text;
}

std::string reference(int block, int output) { return std::to_string(block) + "." + std::to_string(output); }

// Each refusal's message is followed by the place of its reference: the model and the
// line the reader's statement gives the reference on.
void expectPlaces(const vireo_test::RunResult& r, int code, const std::map<int, int>& lineOfReader) {
    std::vector<vireo_test::TraceRecord> m;
    for (const auto& t : r.trace)
        if (!t.isCall()) m.push_back(t);
    for (std::size_t k = 0; k < m.size(); ++k) {
        if (m[k].code() != code) continue;
        ASSERT_LT(k + 1, m.size());
        EXPECT_EQ(m[k + 1].code(), 5312);
        EXPECT_EQ(m[k + 1]["s0"], "m.vireo");
        EXPECT_EQ(m[k + 1]["i1"], std::to_string(lineOfReader.at(std::stoi(m[k]["i1"])))) << m[k].line;
    }
}

class OnePastTheOutputs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { blocks_ = new std::vector<Block>(everyBlock()); }
    static void TearDownTestSuite() { delete blocks_; }
    static const std::vector<Block>& blocks() { return *blocks_; }
    static std::vector<Block>* blocks_;
};
std::vector<Block>* OnePastTheOutputs::blocks_ = nullptr;

TEST_F(OnePastTheOutputs, EveryBlockTheLoaderFindsIsWalked) {
    std::set<std::string> walked;
    for (const Block& b : blocks()) walked.insert(b.name);
    EXPECT_EQ(walked, listedNames());
    EXPECT_GE(walked.size(), 120u);
}

// Each block placed bare under each of its names, and read at its last declared output
// and one past it (reference written on the line after the reader's name, which is where
// the message must point): only the second is refused, with the declared count, and no
// block is initialised.
TEST_F(OnePastTheOutputs, PastTheDeclaredOutputsIsACompileError) {
    std::string model;
    int line = 0;
    std::map<int, int> lineOfReader;
    std::set<Refusal> expected;
    int n = 0;
    for (const Block& b : blocks()) {
        const int source = ++n, reader = 1000 + n, out = b.id.outputCount();
        model += "b " + std::to_string(source) + " " + b.name + "\n";
        std::string refs = out >= 1 ? reference(source, out) + " " : "";
        refs += reference(source, out + 1);
        model += "b " + std::to_string(reader) + " CSVOUT\n   " + refs + "\n";
        line += 3;
        lineOfReader[reader] = line;
        expected.insert({reader, source, out + 1, std::to_string(out), reference(source, out + 1)});
    }
    const std::string dir = vireo_test::scratchDirectory("references");
    vireo_test::writeFile(dir + "/m.vireo", model);
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    const auto r = runVireo({"m.vireo"}, o);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(refusals(r, 304022), expected);
    expectPlaces(r, 304022, lineOfReader);
    for (int code : r.codes()) EXPECT_NE(code, 4051) << "the model ran";
}

// Each block placed as it runs (its running parameters, every input connected, the texts
// it needs) and read at its last declared output: accepted, but for the blocks whose
// placement leaves outputs unused. Those, and the blocks that can leave outputs unused in
// other placements, are read at the last output they use (accepted) and one past it
// (refused at initialisation with the count they use).
TEST_F(OnePastTheOutputs, PastTheOutputsInUseIsAnInitialisationError) {
    const auto& running = vireo_test::runningParameters();
    std::string model = "b 9000 CONST\np 9000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    int line = 2;
    std::map<int, int> lineOfReader;
    std::set<Refusal> expected;
    int n = 0, readers = 0;
    auto read = [&](int source, int output, bool refused, const std::string& outputs) {
        const int reader = 5000 + ++readers;
        model += "b " + std::to_string(reader) + " CSVOUT " + reference(source, output) + "\np " +
                 std::to_string(reader) + " 'out" + std::to_string(reader) + ".csv'\n";
        lineOfReader[reader] = ++line;
        ++line;
        if (refused) expected.insert({reader, source, output, outputs, reference(source, output)});
    };
    auto place = [&](const std::string& name, int inputs, const std::vector<float>& parameters,
                     const std::vector<std::string>& texts) {
        const int number = ++n;
        model += "b " + std::to_string(number) + " " + name;
        for (int k = 0; k < inputs; ++k) model += " 9000.1";
        model += "\n";
        ++line;
        if (!parameters.empty() || !texts.empty()) {
            model += "p " + std::to_string(number);
            for (float v : parameters) {
                std::ostringstream text;
                text.precision(9);
                text << v;
                model += " " + text.str();
            }
            for (const std::string& t : texts) model += " '" + t + "'";
            model += "\n";
            ++line;
        }
        return number;
    };
    // The outputs in use of the generic placements that leave some unused.
    const std::map<std::string, int> inUseOfRunning = {
        {"ubconst", 3},    // three values given
        {"ubcsvin", 3},    // a file of three columns
        {"st0003", 11},    // ten nodes and the stored energy
        {"st0014", 7},     // SORB model 1 at the reference temperature
        {"st0011", 4},     // MIXQHC: output 5 is never computed
        {"st0043", 7},     // R134A: nor are outputs 8 to 10
        {"pp0009", 5},     // PFSTOR: nor is output 6
        {"em0029", 0},     // SKYALL computes nothing
    };
    const std::map<std::string, std::vector<std::string>> texts = {
        {"ubcsvin", {"in.csv"}}, {"ubcsvout", {"each.csv"}}, {"em0026", {"no-commands.txt"}}};
    int loop = 0;
    for (const Block& b : blocks()) {
        const auto p = running.find(b.routine);
        const std::vector<float> parameters = p != running.end() ? p->second : std::vector<float>{};
        const auto t = texts.find(b.routine);
        const int group = b.id.group();
        int inputs = b.id.maxInputs() > 20 ? b.id.minInputs() : b.id.maxInputs();
        if (group == 2) inputs = 0;  // the free timer
        int number = 0;
        if (group == -4 || group == 4) {
            // A loop of its own: top, a body block, controller.
            if (loop++ > 0) continue;
            const int top = n + 1, body = n + 2, controller = n + 3;
            model += "b " + std::to_string(top) + " LOOPTOP 9000.1 " + reference(controller, 1) + "\nb " +
                     std::to_string(body) + " TC2TF " + reference(top, 1) + "\nb " + std::to_string(controller) +
                     " LOOPCTL " + reference(body, 1) + "\np " + std::to_string(controller) + " 0.01 10\n";
            line += 4;
            n += 3;
            read(top, 2, false, "");
            read(controller, 3, false, "");
            continue;
        }
        number = place(b.name, inputs, parameters, t != texts.end() ? t->second : std::vector<std::string>{});
        const int out = b.id.outputCount();
        if (out < 1) continue;
        const auto used = inUseOfRunning.find(b.routine);
        read(number, out, used != inUseOfRunning.end(), used != inUseOfRunning.end() ? given(used->second) : "");
    }
    // The placements that leave outputs unused, at the last output in use and one past it.
    auto edges = [&](int source, int inUse, const std::set<int>& notGiven = {}) {
        read(source, inUse, false, "");
        read(source, inUse + 1, true, given(inUse, notGiven));
    };
    edges(place("CONST", 0, {5, 6, 7}, {}), 3);
    edges(place("CONST", 0, std::vector<float>(19, 1.0f), {}), 19);
    edges(place("CSVIN", 0, {}, {"bom.csv"}), 2);
    edges(place("CSVIN", 0, {}, {"in.csv", "3 1"}), 2);
    edges(place("TANKST", 6, {0.3f, 5, 0.6f, 4186, 1000, 0.8f, 0.6f, 20}, {}), 6);
    // Outputs among those in use that a placement leaves without a value: each refused, with
    // the list of those it gives, and the others accepted.
    auto gaps = [&](int source, int inUse, const std::set<int>& notGiven) {
        for (int k = 1; k <= inUse; ++k) read(source, k, notGiven.contains(k), given(inUse, notGiven));
    };
    struct Placed {
        float model;
        int inUse;
        std::set<int> notGiven;
    };
    int sorbModel3 = 0;
    for (const auto& [model, inUse, notGiven] : std::vector<Placed>{
             {-0.2f, 7, {}}, {0, 7, {}}, {0.2f, 3, {}}, {1, 2, {1}}, {2, 10, {1, 2, 6}}, {3, 2, {1}}}) {
        const int sorb = place("SORB", 3, {model}, {});
        gaps(sorb, inUse, notGiven);
        read(sorb, inUse + 1, true, given(inUse, notGiven));
        if (model == 2) sorbModel3 = sorb;
    }
    for (const auto& [model, inUse, notGiven] :
         std::vector<Placed>{{1, 12, {5, 6, 7, 8}}, {2, 12, {6, 7}}, {3, 12, {5}}, {4.9f, 12, {}}}) {
        std::vector<float> parameters = running.at("st0044");
        parameters[0] = model;
        gaps(place("PVTCOOL", 16, parameters, {}), inUse, notGiven);
    }
    gaps(place("CTRL4DY", 12, running.at("st0039"), {}), 11, {5});
    edges(place("GENGT", 10, running.at("em0022"), {}), 2);
    edges(place("GENGT2", 10, running.at("em0122"), {}), 2);

    const std::string dir = vireo_test::scratchDirectory("references");
    vireo_test::writeFile(dir + "/m.vireo", model);
    vireo_test::writeFile(dir + "/in.csv", "a,b,c\n1,2,3\n4,5,6\n");
    vireo_test::writeFile(dir + "/bom.csv", "\xEF\xBB\xBF" "1;2\n3;4\n");
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    const auto r = runVireo({"m.vireo", "-s"}, o);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(refusals(r, 304022), std::set<Refusal>{});
    EXPECT_EQ(refusals(r, 304460), expected);
    expectPlaces(r, 304460, lineOfReader);
    // The message lists the outputs the source gives.
    std::map<int, std::string> listed;
    for (const auto& t : r.trace)
        if (!t.isCall() && t.code() == 304460) listed[std::stoi(t["i2"])] = t["s3"];
    EXPECT_EQ(listed[sorbModel3], "outputs 3 to 5 and 7 to 10");
    EXPECT_EQ(listed[sorbModel3 - 1], "output 2");
}

}  // namespace
