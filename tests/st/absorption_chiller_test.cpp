// The absorption chiller ACM through the block harness, judged from its outputs: the
// powers against the flows and temperatures it puts out, the first law, the performance of
// a single-effect machine and its trends, the off states, the start ratio, the steps it
// counts, refused parameters, inputs without a sensible machine, and two instances.
// Units: kW, kg/s, kJ/(kg K), kW/K.
#include "block_harness.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using vireo_test::BlockInstance;
using vireo_test::messagesOf;

namespace {

// A small single-effect machine of about 7 kW: start temperatures, UA values of
// generator, condenser, absorber and evaporator, solution flow and heat-exchanger
// coefficient, heat capacities of the three waters, the ratio of the start temperatures
// (80 - 32)/(35 - 8), design power.
const std::vector<float> kMachine = {80, 35, 32, 8, 1.5f, 3.0f, 2.0f, 2.5f, 0.05f, 0.7f, 4.19f, 4.19f, 4.19f,
                                     48.0f / 27.0f, 7};

// The three circuits: inlet temperature and flow of driving, cooling and chilled water.
struct Streams {
    float tgin = 85, mdotg = 0.6f, tain = 30, mdota = 1.2f, tein = 15, mdote = 0.6f;
    std::vector<float> inputs() const { return {tgin, mdotg, tain, mdota, tein, mdote}; }
};

enum Out { qe, qg, qa, qc, teout, tgout, taout, tcout, cop, ddt };

BlockInstance chiller(const std::vector<float>& parameters = kMachine) {
    return BlockInstance(vireo_test::library("VireoST").block("st0026"), {.inputs = 6, .parameters = parameters});
}

// One step of a fresh, initialised chiller; what it sent beside the outputs.
struct Step {
    std::vector<float> out;
    std::vector<float> rp;
    std::vector<int> codes;
};
Step once(const Streams& s, const std::vector<float>& parameters = kMachine) {
    auto b = chiller(parameters);
    const auto m = messagesOf([&] {
        b.init();
        b.step(s.inputs());
    });
    return {b.OUT, b.RP, m.codes};
}

void expectOff(const std::vector<float>& out, const Streams& s) {
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(out[teout], s.tein);
    EXPECT_EQ(out[tgout], s.tgin);
    EXPECT_EQ(out[taout], s.tain);
    EXPECT_EQ(out[tcout], s.tain);
    EXPECT_EQ(out[cop], 0.0f);
}

bool allFinite(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

// The operating points of the performance tests: each circuit swept alone around 85 degC
// driving, 30 degC cooling and 15 degC chilled water.
std::vector<Streams> sweep(float Streams::*inlet, std::initializer_list<float> values) {
    std::vector<Streams> points;
    for (float v : values) {
        Streams s;
        s.*inlet = v;
        points.push_back(s);
    }
    return points;
}
const std::vector<Streams> kDriving = sweep(&Streams::tgin, {75, 80, 85, 90, 95});
const std::vector<Streams> kCooling = sweep(&Streams::tain, {27, 28.5f, 30, 31, 32});
const std::vector<Streams> kChilled = sweep(&Streams::tein, {12, 13.5f, 15, 16.5f, 18});

}  // namespace

// Each power is what its circuit's flow and temperatures say, to round-off, and COP is
// cooling over generator power. The first law closes only approximately, since the
// solution heat exchanger enters through its two shares at generator and absorber alone:
// over the operating points here the powers in and out differ by at most 2.5 % of the
// heat put in (2.3 % found), and a step that misses by more says so.
TEST(AbsorptionChiller, BalancesFromItsOutputs) {
    for (const auto* points : {&kDriving, &kCooling, &kChilled})
        for (const Streams& s : *points) {
            const auto step = once(s);
            const auto& o = step.out;
            SCOPED_TRACE(std::to_string(s.tgin) + " " + std::to_string(s.tain) + " " + std::to_string(s.tein));
            ASSERT_EQ(step.codes, std::vector<int>{});
            const double cp = 4.19;
            EXPECT_NEAR(o[qe], s.mdote * cp * (s.tein - o[teout]), 1e-4 * o[qe]);
            EXPECT_NEAR(o[qg], s.mdotg * cp * (s.tgin - o[tgout]), 1e-4 * o[qg]);
            EXPECT_NEAR(o[qa], s.mdota * cp * (o[taout] - s.tain), 1e-4 * o[qa]);
            EXPECT_NEAR(o[qc], s.mdota * cp * (o[tcout] - o[taout]), 1e-4 * o[qc]);
            EXPECT_NEAR(o[cop], o[qe] / o[qg], 1e-6);
            const double in = o[qg] + o[qe], out = o[qa] + o[qc];
            EXPECT_LE(std::fabs(in - out), 0.025 * in);
            // RP holds the solution put out.
            EXPECT_EQ(std::vector<float>(step.rp.begin() + 5, step.rp.end()), o);
        }
    // Away from its design point the method misses by more (up to 8 %): such a step keeps
    // its result but is counted as unsettled, the first one reported.
    int missed = 0, running = 0;
    for (const float tgin : {70.0f, 80.0f, 90.0f, 100.0f})
        for (const float tain : {24.0f, 30.0f, 36.0f})
            for (const float tein : {9.0f, 14.0f, 20.0f})
                for (const float mdotg : {0.2f, 0.6f, 1.5f}) {
                    const auto step = once({tgin, mdotg, tain, 1.2f, tein, 0.6f});
                    const auto& o = step.out;
                    if (o[qe] <= 0 || step.codes == std::vector<int>{205261}) continue;
                    ++running;
                    const double in = o[qg] + o[qe], out = o[qa] + o[qc];
                    const bool off = std::fabs(in - out) > 0.025 * in;
                    missed += off;
                    EXPECT_EQ(step.codes, off ? std::vector<int>{205264} : std::vector<int>{})
                        << tgin << " " << tain << " " << tein << " " << mdotg << ": " << in << " against " << out;
                }
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, running);
}

// Single-effect machines run at a COP of 0.5 to 0.8 with 75-95 degC driving, 27-32 degC
// cooling and 12-18 degC chilled water. More cooling from hotter driving or warmer
// chilled water, less from warmer cooling water.
TEST(AbsorptionChiller, PerformanceAndTrendsOfASingleEffectMachine) {
    const auto cooling = [](const std::vector<Streams>& points) {
        std::vector<float> q;
        for (const Streams& s : points) {
            const auto o = once(s).out;
            EXPECT_GE(o[cop], 0.5f) << s.tgin << " " << s.tain << " " << s.tein;
            EXPECT_LE(o[cop], 0.8f) << s.tgin << " " << s.tain << " " << s.tein;
            q.push_back(o[qe]);
        }
        return q;
    };
    const auto driving = cooling(kDriving), chilled = cooling(kChilled), cooled = cooling(kCooling);
    EXPECT_TRUE(std::is_sorted(driving.begin(), driving.end(), std::less_equal<>()));
    EXPECT_TRUE(std::is_sorted(chilled.begin(), chilled.end(), std::less_equal<>()));
    EXPECT_TRUE(std::is_sorted(cooled.begin(), cooled.end(), std::greater_equal<>()));
    EXPECT_GT(driving.back(), 2 * driving.front());
}

// Off: no powers, outlets at their inlets (the condenser's at the cooling-water inlet),
// COP 0, and the characteristic temperature difference of this instance's last
// computation (0 before any), whatever another instance computed since. Off before the
// passes or within them, RP goes back to the start values; off for a negative cooling
// power after the tenth pass, RP keeps the passes' temperatures.
TEST(AbsorptionChiller, OffStates) {
    const std::vector<float> start(kMachine.begin(), kMachine.begin() + 4);
    const auto rpStart = [&](const BlockInstance& b) {
        EXPECT_EQ(std::vector<float>(b.RP.begin(), b.RP.begin() + 4), start);
        EXPECT_EQ(b.RP[4], kMachine[13]);
    };
    auto b = chiller();
    auto other = chiller({90, 40, 35, 5, 3, 6, 4, 5, 0.04f, 0.8f, 4.19f, 4.19f, 4.19f, 55.0f / 35.0f, 7});
    const auto m = messagesOf([&] {
        b.init();
        other.init();

        // The run condition: chilled water above 7 degC and all three flows.
        Streams cold;
        cold.tein = 7;
        b.step(cold.inputs());
        expectOff(b.OUT, cold);
        EXPECT_EQ(b.OUT[ddt], 0.0f);
        rpStart(b);

        const float ddtOfB = b.step(Streams{}.inputs())[ddt];
        other.step(Streams{}.inputs());
        ASSERT_NE(other.OUT[ddt], ddtOfB);
        for (float Streams::*flow : {&Streams::mdotg, &Streams::mdota, &Streams::mdote}) {
            Streams s;
            s.*flow = 0;
            b.step(s.inputs());
            expectOff(b.OUT, s);
            EXPECT_EQ(b.OUT[ddt], ddtOfB);
            rpStart(b);
        }

        // Within the first pass: an evaporator below 1 degC (almost no chilled water),
        // and an absorber at the generator's temperature (all waters at 20 degC).
        const Streams starved{95, 0.6f, 20, 1.2f, 7.5f, 0.01f};
        const Streams even{20, 0.6f, 20, 1.2f, 20, 0.6f};
        for (const Streams& s : {starved, even}) {
            b.step(s.inputs());
            expectOff(b.OUT, s);
            EXPECT_TRUE(std::isfinite(b.OUT[ddt]));
            EXPECT_NE(b.OUT[ddt], ddtOfB);  // that of the pass that ended it
            rpStart(b);
        }
    });
    EXPECT_EQ(m.codes, std::vector<int>{});

    // Too little driving heat: after ten passes the cooling power is negative.
    Streams weak;
    weak.tgin = 55;
    const auto step = once(weak);
    expectOff(step.out, weak);
    EXPECT_GT(step.rp[0], 50.0f);  // the passes' generator temperature, not the start value
    EXPECT_NE(std::vector<float>(step.rp.begin(), step.rp.begin() + 4), start);
    EXPECT_EQ(std::vector<float>(step.rp.begin() + 5, step.rp.end()), step.out);
    EXPECT_LT(step.out[ddt], 0.0f);
}

// A start ratio that disagrees with the start temperatures by more than 1e-3 is warned
// about at initialisation and replaced by theirs: the passes then settle, and the result
// is that of a machine given the agreeing ratio.
TEST(AbsorptionChiller, TheStartTemperaturesDecideTheRatio) {
    auto given = kMachine;
    given[13] = 2.5f;
    auto b = chiller(given);
    const auto m = messagesOf([&] {
        EXPECT_EQ(b.init(), 205260);
        b.step(Streams{}.inputs());
    });
    ASSERT_EQ(m.codes, std::vector<int>{205260});
    EXPECT_EQ(m.records[0]["r0"], "2.5");
    EXPECT_NEAR(std::stof(m.records[0]["r1"]), 48.0 / 27.0, 1e-5);
    const auto agreeing = once(Streams{});
    EXPECT_EQ(agreeing.codes, std::vector<int>{});
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(b.OUT[i], agreeing.out[i], 1e-5 * std::fabs(agreeing.out[i]) + 1e-6) << i;

    // Within 1e-3 the given ratio stands; the passes then swing a little, which the
    // settling check reports.
    given[13] = 48.0f / 27.0f * 1.0009f;
    EXPECT_EQ(once(Streams{}, given).codes, std::vector<int>{205261});
}

// Steps whose passes have not settled keep their result; steps without a solution end in
// the off state; a step with an input that is not a number keeps its outputs. The first
// of these in an instance is warned about, the others counted in IP 10, and the last call
// reports the count.
TEST(AbsorptionChiller, UnsettledAndUnsolvedStepsAreCounted) {
    auto heavy = kMachine;  // a large solution flow couples the passes strongly
    heavy[8] = 0.5f;
    auto unsettled = chiller(heavy);
    const Streams hot{95, 0.6f, 27, 1.2f, 18, 0.6f};
    auto m = messagesOf([&] {
        unsettled.init();
        unsettled.step(hot.inputs());
        unsettled.step(hot.inputs());
    });
    ASSERT_EQ(m.codes, std::vector<int>{205261});
    EXPECT_NE(m.records[0]["r0"], m.records[0]["r1"]);
    EXPECT_GT(unsettled.OUT[qe], 0.0f);
    EXPECT_EQ(unsettled.IP[10], 2);

    // A generator that starts below the condenser (as a parameter changed during a run
    // may set it) has no solution concentration; the off state keeps the characteristic
    // temperature difference of the last step computed.
    auto unsolved = chiller();
    m = messagesOf([&] {
        unsolved.init();
        const float computed = unsolved.step(Streams{}.inputs())[ddt];
        unsolved.BP[0] = 30;
        unsolved.step(Streams{}.inputs());
        EXPECT_EQ(unsolved.OUT[ddt], computed);
        auto nan = Streams{}.inputs();
        nan[2] = NAN;
        unsolved.step(nan);
    });
    ASSERT_EQ(m.codes, std::vector<int>{205262});
    EXPECT_NE(m.records[0]["s0"].find("concentration"), std::string::npos);
    expectOff(unsolved.OUT, Streams{});
    EXPECT_EQ(unsolved.IP[10], 2);

    m = messagesOf([&] {
        unsettled.last();
        unsolved.last();
    });
    EXPECT_EQ(m.codes, (std::vector<int>{205263, 205263}));
    EXPECT_EQ(m.records[0]["i8"], "2");
}

// No step passes on more cooling than the second law allows between its inlets: COP at
// most (1 - Ta/Tg) Te/(Ta - Te) in kelvin, heat in at the generator inlet, out at the
// cooling-water inlet, cold at the chilled-water inlet. Far from their design point the
// closed formulas can give more (a swept state gave 0.980 where 0.976 is the most); that
// is an error, the step ends in the off state and the count comes at the end. Random
// machines and inlets (seeded) are held to it whatever they give.
TEST(AbsorptionChiller, NoCoolingBeyondTheReversibleMachine) {
    const auto limit = [](double tg, double ta, double te) {
        tg += 273.15, ta += 273.15, te += 273.15;
        return (1 - ta / tg) * te / (ta - te);
    };
    const std::vector<float> swept = {73.27f, 43.51f, 39.07f, 3.96f,  31.44f, 84.04f, 124.27f, 127.10f,
                                      1.036f, 0.806f, 4.19f,  4.18f,  4.19f,  2.333f, 466.8f};
    const Streams state{66.69f, 12.83f, 35.34f, 19.28f, 8.70f, 23.43f};
    auto b = chiller(swept);
    auto m = messagesOf([&] {
        b.init();
        b.step(state.inputs());
        b.step(state.inputs());
    });
    EXPECT_EQ(m.codes, (std::vector<int>{205260, 305670}));
    EXPECT_NEAR(std::stod(m.records[1]["r2"]), limit(66.69, 35.34, 8.70), 1e-4);
    EXPECT_GT(std::stod(m.records[1]["r0"]) / std::stod(m.records[1]["r1"]), limit(66.69, 35.34, 8.70));
    expectOff(b.OUT, state);
    m = messagesOf([&] { b.last(); });
    EXPECT_EQ(m.codes, std::vector<int>{305671});
    EXPECT_EQ(m.records[0]["i8"], "2");

    std::mt19937 random(59);
    const auto draw = [&](double lo, double hi) {
        return float(std::uniform_real_distribution<double>(lo, hi)(random));
    };
    int running = 0;
    for (int k = 0; k < 400; ++k) {
        const float tg = draw(65, 95), tc = draw(25, 45), ta = draw(25, 45), te = draw(1, 12);
        const std::vector<float> p = {tg, tc, ta, te, draw(1, 150), draw(1, 150), draw(1, 150), draw(1, 150),
                                      draw(0.05, 2), draw(0.3, 0.9), 4.19f, 4.18f, 4.19f, (tg - ta) / (tc - te), 100};
        const Streams in{draw(60, 100), draw(1, 30), draw(20, 40), draw(1, 40), draw(7.5, 20), draw(1, 30)};
        auto c = chiller(p);
        m = messagesOf([&] {
            c.init();
            c.step(in.inputs());
        });
        const bool beyond = std::find(m.codes.begin(), m.codes.end(), 305670) != m.codes.end();
        if (c.OUT[qe] > 0) {
            ++running;
            EXPECT_FALSE(beyond);
            EXPECT_GT(c.OUT[qg], 0);
            EXPECT_LE(c.OUT[cop], limit(in.tgin, in.tain, in.tein) * (1 + 1e-6)) << k;
        }
    }
    EXPECT_GT(running, 100);
}

// Refused at initialisation, naming the parameter: equal start temperatures of condenser
// and evaporator (their difference divides), UA values and heat capacities not above 0,
// start values and solution-side parameters that are not finite numbers.
TEST(AbsorptionChiller, RefusedParameters) {
    const auto refusals = [](std::vector<float> p) {
        auto b = chiller(p);
        const auto m = messagesOf([&] { b.init(); });
        std::vector<std::string> found;
        for (const auto& r : m.records) found.push_back(std::to_string(r.code()) + ":" + r["i10"]);
        return found;
    };
    auto p = kMachine;
    p[3] = p[1];
    EXPECT_EQ(refusals(p), std::vector<std::string>{"305260:"});
    p = kMachine;
    p[4] = 0, p[7] = -1, p[10] = 0, p[12] = -4.19f, p[0] = NAN, p[9] = INFINITY;
    // The solution exchanger's coefficient is an effectiveness, refused as a fraction.
    EXPECT_EQ(refusals(p), (std::vector<std::string>{"305189:1", "305261:5", "305261:8", "309615:10", "305262:11",
                                                     "305262:13"}));
    p = kMachine;
    p[9] = 70;  // per cent
    EXPECT_EQ(refusals(p), std::vector<std::string>{"309615:10"});
}

// No input makes the chiller crash, hang or put out a value that is not a number: zero
// and negative flows, equal temperatures, temperatures far outside any machine, and
// machines without a heat exchanger, with a vast one or with odd parameters.
TEST(AbsorptionChiller, AnyInputGivesFiniteOutputs) {
    const std::vector<std::vector<float>> machines = {
        kMachine,
        {80, 35, 32, 8, 1.5f, 3, 2, 2.5f, 0, 0, 4.19f, 4.19f, 4.19f, 48.0f / 27.0f, 7},
        {80, 35, 32, 8, 1e30f, 1e30f, 1e30f, 1e30f, 1e20f, 1, 1e-30f, 1e30f, 4.19f, 48.0f / 27.0f, 7},
        {80, 35, 80, 8, 1.5f, 3, 2, 2.5f, -3, -2, 4.19f, 4.19f, 4.19f, 0, 7},
        {500, -300, 32, 8, 1e-30f, 3, 2, 2.5f, 0.05f, 0.7f, 4.19f, 4.19f, 4.19f, 468.0f / -308.0f, 7},
    };
    const std::vector<float> temperatures = {-300, 0, 7.0001f, 20, 85, 400, 1e30f};
    const std::vector<float> flows = {-1, 0, 1e-30f, 0.6f, 1e30f};
    std::vector<std::string> faults;  // gathered inside the capture, which holds standard output
    const auto look = [&](const BlockInstance& b, const std::vector<float>& in) {
        if (allFinite(b.OUT) && allFinite(b.RP)) return;
        std::string f;
        for (float v : in) f += std::to_string(v) + " ";
        faults.push_back(f);
    };
    for (const auto& p : machines) {
        auto b = chiller(p);
        messagesOf([&] {
            b.init();
            for (float t : temperatures)
                for (float f : flows)
                    for (const std::vector<float>& in : {std::vector<float>{t, f, 30, 1.2f, 15, 0.6f},
                                                         std::vector<float>{85, 0.6f, t, f, 15, 0.6f},
                                                         std::vector<float>{85, 0.6f, 30, 1.2f, t, f},
                                                         std::vector<float>{t, f, t, f, t, f},
                                                         std::vector<float>{NAN, 0.6f, INFINITY, 1.2f, 15, -INFINITY}}) {
                        b.step(in);
                        look(b, in);
                    }
            b.last();
        });
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Nothing passes between instances: two machines stepped in turn give what each gives
// alone.
TEST(AbsorptionChiller, TwoInstancesGiveTheirResultsAlone) {
    const std::vector<float> large = {90, 40, 35, 5, 3, 6, 4, 5, 0.04f, 0.8f, 4.19f, 4.19f, 4.19f, 55.0f / 35.0f, 15};
    const std::vector<Streams> points = {Streams{}, kDriving[0], kChilled[4], Streams{85, 0, 30, 1.2f, 15, 0.6f},
                                         kCooling[4]};
    std::vector<std::vector<float>> aloneA, aloneB;
    messagesOf([&] {
        auto a = chiller(), b = chiller(large);
        a.init();
        for (const Streams& s : points) aloneA.push_back(a.step(s.inputs()));
        b.init();
        for (auto it = points.rbegin(); it != points.rend(); ++it) aloneB.push_back(b.step(it->inputs()));

        auto a2 = chiller(), b2 = chiller(large);
        a2.init();
        b2.init();
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(a2.step(points[i].inputs()), aloneA[i]) << i;
            EXPECT_EQ(b2.step(points[points.size() - 1 - i].inputs()), aloneB[i]) << i;
        }
    });
}
