// The steam-cycle blocks through the built library: the heat exchanger against the
// effectiveness relations of a counterflow and a parallel-flow exchanger and against the
// energy balance through the property routines and through IAPWS-IF97, the turbine
// against IF97 isentropic drops, the start-up hold, and the enthalpy of evaporation.
#include "pp_blocks.h"
#include "message_capture.h"
#include "steam.h"
#include "steam_reference.h"
#include "steam_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace vireo::steam;

namespace {

// HXCH parameters: model, U, area, side-1 medium and oil line, side-2 medium and oil line,
// passes or segments. An oil line of constant cp has both points at that cp.
std::vector<float> hxch(float model, float u, float area, float cp1, float cp2, float passes) {
    const float medium1 = cp1 > 0 ? 1.0f : 0.0f, medium2 = cp2 > 0 ? 1.0f : 0.0f;
    return {model, u, area, medium1, 0, cp1, 400, cp1, medium2, 0, cp2, 400, cp2, passes};
}

struct Streams {
    float t1, m1, t2, m2;
};
std::vector<float> inputs(const Streams& s, float p1 = 1e6f, float p2 = 1e6f) {
    return {s.t1, s.m1, p1, s.t2, s.m2, p2};
}

double parallelFlow(double ntu, double a) { return (1.0 - std::exp(-ntu * (1.0 + a))) / (1.0 + a); }

// Half a unit in the last place of a single-precision output.
double half(float x) { return 0.5 * (std::nextafter(std::fabs(x), INFINITY) - std::fabs(x)); }

// How far a water outlet's enthalpy h (J/kg) may lie from the enthalpy of its temperature
// t (degC) at p (Pa) when the one is the other's, both rounded to single precision: the
// rounding of h and that of t times the heat capacity, with room for the heat
// capacity's change over the rounding.
double resolved(float t, float h, double p) {
    return half(h) + 1.01 * steamHeatCapacity(t, p) * half(t);
}

}  // namespace

TEST(HeatExchanger, NoFlowOrNoPassesLeaveTheTemperatures) {
    const Streams s{390, 5, 200, 3};
    auto cells = pp_test::instance("pp0015", hxch(0, 500, 100, 2300, 4000, 0));
    ASSERT_EQ(cells.init(), 0);
    const auto out = cells.step(inputs(s, 2e6f, 5e6f));
    EXPECT_EQ(out[0], 390.0f);
    EXPECT_EQ(out[3], 200.0f);
    EXPECT_EQ(out[1], 2e6f);
    EXPECT_EQ(out[4], 5e6f);
    const double t1 = 390, t2 = 200, p1 = 2e6f, p2 = 5e6f;
    EXPECT_EQ(out[2], static_cast<float>(steamEnthalpy(t1, p1)));
    EXPECT_EQ(out[5], static_cast<float>(steamEnthalpy(t2, p2)));
    // Without flow on either side the inlets cross to the opposite outlets.
    auto swapped = pp_test::instance("pp0015", hxch(0, 500, 100, 2300, 4000, 50));
    ASSERT_EQ(swapped.init(), 0);
    for (const Streams none : {Streams{390, 0, 200, 3}, Streams{390, 5, 200, -1}}) {
        const auto o = swapped.step(inputs(none));
        EXPECT_EQ(o[0], 200.0f);
        EXPECT_EQ(o[3], 390.0f);
    }
}

TEST(HeatExchanger, OilCellsBalanceTheHeatOnceSteady) {
    // Equal capacity rates (the counterflow formula's 0/0) and unequal ones either way, at
    // a constant heat capacity and on lines that rise with the temperature (a thermal
    // oil's 1520 J/(kg K) at 0 degC to 2590 at 400 on side 1, 1800 to 2400 on side 2), each
    // side's heat the integral of its line written here. Carried as their temperatures at
    // the heat capacity a cell started from, the lines made up to 2.6 % of the heat.
    struct Line {
        float cp0, cp400;
        double heat(double from, double to) const {
            return cp0 * (to - from) + 0.5 * (double{cp400} - cp0) / 400.0 * (to * to - from * from);
        }
    };
    for (const auto& [one, two] : {std::pair<Line, Line>{{2300, 2300}, {2300, 2300}}, {{1520, 2590}, {1800, 2400}}}) {
        for (const Streams s : {Streams{390, 5, 200, 5}, Streams{390, 5, 200, 3}, Streams{390, 2, 200, 6}}) {
            std::vector<float> parameters = hxch(0, 300, 200, one.cp0, two.cp0, 300);
            parameters[7] = one.cp400;
            parameters[12] = two.cp400;
            auto b = pp_test::instance("pp0015", parameters);
            ASSERT_EQ(b.init(), 0);
            const auto out = b.step(inputs(s));
            ASSERT_TRUE(pp_test::allFinite(out));
            const double given = s.m1 * one.heat(out[0], s.t1), taken = s.m2 * two.heat(s.t2, out[3]);
            EXPECT_GT(given, 0.0);
            EXPECT_NEAR(given, taken, 1e-5 * given) << s.m1 << " " << s.m2 << ", line from " << one.cp0;
            EXPECT_LT(out[3], s.t1);
            EXPECT_GT(out[0], s.t2);
        }
    }
}

TEST(HeatExchanger, SegmentChainIsTheParallelFlowExchanger) {
    struct Case {
        float area, segments, areaRun;  // the area the segments add up to
    };
    // A multiple, the model's 5 segments of 2.5 for 10 and 4, and segments below 1 each.
    for (const Case c : {Case{10, 5, 10}, Case{10, 4, 12.5f}, Case{2, 4, 2}}) {
        const Streams s{390, 5, 200, 3};
        const double c1 = 2300.0 * s.m1, c2 = 4000.0 * s.m2, u = 800;
        auto b = pp_test::instance("pp0015", hxch(1, u, c.area, 2300, 4000, c.segments));
        ASSERT_EQ(b.init(), 0);
        const auto out = b.step(inputs(s));
        const double cMin = std::min(c1, c2), cMax = std::max(c1, c2);
        const double q = parallelFlow(u * c.areaRun / cMin, cMin / cMax) * cMin * (s.t1 - s.t2);
        EXPECT_NEAR(out[0], s.t1 - q / c1, 1e-4) << c.area << " / " << c.segments;
        EXPECT_NEAR(out[3], s.t2 + q / c2, 1e-4) << c.area << " / " << c.segments;
    }
}

TEST(HeatExchanger, WaterBalancesThroughItsEnthalpy) {
    // Oil of 2300 J/(kg K) heats water; the oil's heat is the water's enthalpy rise
    // through the property routines within 1e-5 and the resolution of the single-precision
    // outputs, and the outlet enthalpy of water that is not wet is that of its
    // temperature within what those outputs resolve (the temperature's iteration stopped
    // up to 0.04 Btu/lbm, 93 J/kg, off it). No temperature leaves those of the inlets, and
    // in parallel flow the water leaves at most at the oil's outlet temperature. Cases:
    // - compressed water at 10 MPa (saturated at 311 degC) that cannot evaporate, and
    //   water at 2 MPa that evaporates and superheats; warmed with the heat capacity a
    //   cell started from, the liquid took 1 % more than the oil gave, the steam 2 %;
    // - saturated water at 21 MPa in a trickle: a vapour's heat capacity near the critical
    //   point, taken where the exchange starts, carried its enthalpy to 4469 kJ/kg, and
    //   asking its temperature there ended the run;
    // - trickles of 1e-9 and 1e-12 kg/s through the segments: the heat that brings the
    //   streams together was searched to 1e-6 W, which left the water 198 J/kg and 70
    //   kJ/kg beyond the enthalpy of its temperature, the oil's;
    // - cells that settle into a swing between two states with the oil's outlet 5.6 K
    //   and 7.7 K apart from pass to pass: the last pass's missed the balance by 3 % and
    //   4.8 %, the mean of the two keeps it within 3e-4 (no state of the cells is the
    //   balanced one).
    struct Case {
        float model, u, area, passes;
        Streams s;
        float p2;
        bool evaporates;
        double balance = 1e-5;
    };
    const Case cases[] = {
        {0, 1000, 100, 200, {300, 4, 120, 2}, 1e7f, false},
        {0, 1000, 100, 200, {390, 8, 150, 1}, 2e6f, true},
        {0, 500, 400, 300, {399.04535f, 1.42166f, 369.32733f, 0.00217093f}, 2.1e7f, true},
        {1, 500, 400, 1, {399.04535f, 1.42166f, 369.32733f, 0.00217093f}, 2.1e7f, true},
        {1, 500, 40, 10, {340.2f, 2, 100, 1e-9f}, 4e6f, true},
        {1, 500, 40, 10, {340.2f, 2, 100, 1e-12f}, 4e6f, true},
        {0, 1000, 60, 300, {363.91135f, 0.78441513f, 33.962265f, 0.058841922f}, 7e6f, true, 3e-4},
        {0, 2000, 400, 300, {372.29565f, 0.4896588f, 55.187576f, 0.05916604f}, 4e6f, true, 3e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", water " << c.s.m2 << " kg/s at " << c.p2 << " Pa");
        auto b = pp_test::instance("pp0015", hxch(c.model, c.u, c.area, 2300, 0, c.passes));
        ASSERT_EQ(b.init(), 0);
        // A state the water and steam routines refuse ends the process: the step runs in
        // a child first.
        ASSERT_EXIT(
            {
                b.step(inputs(c.s, 1e6f, c.p2));
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
        const auto m = vireo_test::messagesOf([&] { b.step(inputs(c.s, 1e6f, c.p2)); });
        EXPECT_TRUE(m.codes.empty());  // settled
        const auto& out = b.OUT;
        ASSERT_TRUE(pp_test::allFinite(out));
        const double p2 = c.p2;
        const double psia = pa2psi_(&p2), tsF = saturationTemperature(psia), ts = (tsF - 32.0) / 1.8;
        EXPECT_EQ(out[3] > ts + 1.0, c.evaporates) << out[3] << " against " << ts;
        const double t2In = c.s.t2, t2Out = out[3];
        const double given = c.s.m1 * 2300.0 * (c.s.t1 - out[0]);
        const double taken = c.s.m2 * (out[5] - steamEnthalpy(t2In, p2));
        EXPECT_NEAR(given, taken, c.balance * taken + c.s.m1 * 2300.0 * half(out[0]) + c.s.m2 * half(out[5]))
            << out[0] << " " << out[3];
        const double hf = saturatedLiquidEnthalpy(p2), hg = hf + evaporationEnthalpy(p2);
        if (out[5] < hf || out[5] > hg) {
            EXPECT_NEAR(out[5], steamEnthalpy(t2Out, p2), resolved(out[3], out[5], p2));
        }
        EXPECT_LE(out[3], c.model == 0 ? c.s.t1 : out[0]);
        EXPECT_GE(out[3], c.s.t2);
        EXPECT_GE(out[0], c.s.t2);
        EXPECT_LE(out[0], c.s.t1);
    }
}

TEST(HeatExchanger, OilGivesWhatTheWaterTakesOnIf97InBothModels) {
    // Oil of 2300 J/(kg K) heats water (500 W/(m2 K) over 40 m2, 300 passes or 10
    // segments): the oil's heat against the water's enthalpy rise from its IF97 inlet
    // enthalpy. A sub-cooled or superheated outlet's enthalpy is IF97's at its temperature;
    // a wet one must sit at IF97's saturation temperature with an enthalpy between the
    // saturated liquid's and vapour's, and that enthalpy must be the oil's heat. Both models
    // carry the water as its enthalpy, so they balance to the formulations' difference
    // (0.5 %); warmed with the heat capacity a cell started from, the water took up to 12 %
    // more than the oil gave (compressed water's rises towards saturation). The water never
    // passes the oil, to the last bit of the outlets: in counterflow it leaves at most at
    // the oil's inlet temperature, in parallel flow at most at the oil's own outlet
    // temperature (the block compares the two itself). The segments added a segment's
    // whole heat at the capacity of wet steam, without bound: the last of the cases below
    // ended the run (5708 kJ/kg), and 2 segments left the water at 301 degC beside oil at
    // 257. The seeded sweep of the IF97 table leaves the water sub-cooled, wet and
    // superheated; where the oil leaves the evaporation only a hair above the saturation
    // temperature, the cells may take more than 300 passes to settle, and balance all the
    // same. The sweep runs again with a thermal oil's line, 1520 J/(kg K) at 0 degC rising
    // to 2590 at 400 (its heat the line's integral, written here): the oil carried as its
    // temperature at the heat capacity a step started from gave 3.7 % (cells) and 5.4 %
    // (segments) less than the water took. Its cells are let pass up to 1000 times.
    using pp_reference::GeneratorState;
    enum Outlet { subcooled, wet, superheated };
    struct Result {
        Outlet outlet;
        bool settled;
    };
    struct Line {
        float cp0, cp400;  // J/(kg K) at 0 and 400 degC
        double heat(double from, double to) const {  // J/kg
            const double slope = (double{cp400} - cp0) / 400.0;
            return cp0 * (from - to) + 0.5 * slope * (from * from - to * to);
        }
    };
    const auto run = [](float model, float passes, const GeneratorState& s, Line oil = {2300, 2300}) {
        SCOPED_TRACE(testing::Message() << "model " << model << " (" << passes << "), oil " << s.oil << " degC "
                                        << s.oilFlow << " kg/s, water " << s.water << " degC " << s.waterFlow
                                        << " kg/s " << s.p << " Pa, line " << oil.cp0 << " to " << oil.cp400);
        std::vector<float> parameters = hxch(model, 500, 40, oil.cp0, 0, passes);
        parameters[7] = oil.cp400;
        auto b = pp_test::instance("pp0015", parameters);
        EXPECT_EQ(b.init(), 0);
        const Streams in{static_cast<float>(s.oil), static_cast<float>(s.oilFlow), static_cast<float>(s.water),
                         static_cast<float>(s.waterFlow)};
        const auto m = vireo_test::messagesOf([&] { b.step(inputs(in, 1e6f, static_cast<float>(s.p))); });
        const bool settled = m.codes.empty();
        if (!settled) {
            EXPECT_EQ(m.codes, std::vector<int>{208001});
        }
        const auto& out = b.OUT;
        const pp_reference::Isobar& line = pp_reference::isobar(s.p);
        // Which side of the wet line the block's own formulation puts the outlet.
        const double hf = saturatedLiquidEnthalpy(s.p), hg = hf + evaporationEnthalpy(s.p);
        const Outlet outlet = out[5] < hf ? subcooled : (out[5] > hg ? superheated : wet);
        if (outlet == wet) {
            EXPECT_NEAR(out[3], line.ts, 0.1);
            EXPECT_GT(out[5], line.hf);
            EXPECT_LT(out[5], line.hg);
        } else {
            EXPECT_EQ(out[3] > line.ts, outlet == superheated) << out[3];
            // Its temperature is that of its enthalpy by the block's own formulation.
            EXPECT_NEAR(out[5], steamEnthalpy(out[3], s.p), resolved(out[3], out[5], s.p));
        }
        const double hOut = outlet == wet ? out[5] : pp_reference::enthalpy(s.p, out[3]);
        const double given = double{in.m1} * oil.heat(in.t1, out[0]);
        const double taken = double{in.m2} * (hOut - s.hIn);
        EXPECT_NEAR(given, taken, 0.005 * given);
        EXPECT_GE(out[0], in.t2);
        EXPECT_LE(out[3], model == 0.0f ? in.t1 : out[0]);
        return Result{outlet, settled};
    };
    const auto at = [](double oil, double oilFlow, double water, double waterFlow, double p) {
        return GeneratorState{oil, oilFlow, water, waterFlow, p, pp_reference::enthalpy(p, water)};
    };
    struct Case {
        float model, passes;
        GeneratorState s;
        Outlet expected;
    };
    const Case cases[] = {
        {0, 300, at(300, 1, 100, 0.3, 1e6), wet},  // quality 0.45
        {0, 300, at(340.2, 2, 100, 0.15, 4e6), superheated},  // the trough-plant example's
        {0, 300, at(353.9, 0.83, 69.6, 0.061, 6e6), superheated},  // was 168.4 kW taken of 149.6 kW given
        {0, 300, at(311.1, 0.53, 161.0, 0.043, 1e7), wet},  // was 31.2 kW taken of 28.1 kW given
        {0, 300, at(255.1, 1.84, 83.2, 0.052, 4e6), wet},  // was 58.4 kW taken of 56.6 kW given
        {1, 10, at(300, 1, 100, 0.3, 1e6), wet},
        {1, 10, at(390, 2, 100, 0.15, 4e6), superheated},  // was 159 kW against 403 kW
        {1, 2, at(390, 2, 100, 0.05, 4e6), superheated},
        {1, 4, at(390, 2, 100, 0.05, 4e6), superheated},
        {1, 10, at(390, 2, 100, 0.05, 4e6), superheated},
    };
    for (const Case& c : cases) {
        const Result r = run(c.model, c.passes, c.s);
        EXPECT_EQ(r.outlet, c.expected);
        EXPECT_TRUE(r.settled);
    }
    for (const float model : {0.0f, 1.0f}) {
        int outlets[3] = {};
        for (const GeneratorState& s : pp_reference::kGeneratorStates)
            ++outlets[run(model, model == 0 ? 300 : 10, s).outlet];
        for (const int count : outlets) EXPECT_GE(count, 10) << "model " << model;
        for (const GeneratorState& s : pp_reference::kGeneratorStates)
            run(model, model == 0 ? 1000 : 10, s, {1520, 2590});
    }
}

TEST(HeatExchanger, CellsPassUntilTheySettleAndCountTheStepsThatDoNot) {
    // The example's operating point needs about 50 passes; the block stops once the
    // cells settle, so a cap of 300 gives what 1000 give. At 10 passes the oil still
    // gives more than the water takes (457.8 kW against 397.2 kW): the step is reported
    // once, counted after, and the count given at the end of the run.
    const Streams s{340.2f, 2, 100, 0.15f};
    auto settledAt = [&](float passes) {
        auto b = pp_test::instance("pp0015", hxch(0, 500, 40, 2300, 0, passes));
        EXPECT_EQ(b.init(), 0);
        return b.step(inputs(s, 1e6f, 4e6f));
    };
    const auto capped = settledAt(300), many = settledAt(1000);
    EXPECT_EQ(capped, many);
    auto b = pp_test::instance("pp0015", hxch(0, 500, 40, 2300, 0, 10));
    ASSERT_EQ(b.init(), 0);
    const auto m = vireo_test::messagesOf([&] {
        for (int k = 0; k < 3; ++k) b.step(inputs(s, 1e6f, 4e6f));
        b.call(2);
    });
    EXPECT_EQ(m.codes, (std::vector<int>{208001, 208002}));
    for (const auto& record : m.records) {
        if (record.isCall()) continue;
        EXPECT_EQ(record["s1"], "HXCH");
        if (record.code() == 208002) {
            EXPECT_EQ(record["i8"], "3");
        }
    }
}

TEST(HeatExchanger, HotWaterEvaporatesWater) {
    // Side 1 water too, carried as its enthalpy like side 2: compressed at 5 MPa from
    // 260 degC, it evaporates water at 0.5 MPa (152 degC) from 100 degC. Each side's heat
    // through its own outlet enthalpy, within the resolution of the single-precision
    // outputs; side 1 cooled with the heat capacity of each cell's temperature, the sides
    // missed each other by 3 %.
    auto b = pp_test::instance("pp0015", hxch(0, 1000, 100, 0, 0, 200));
    ASSERT_EQ(b.init(), 0);
    const Streams s{260, 4, 100, 0.3f};
    const auto out = b.step(inputs(s, 5e6f, 5e5f));
    ASSERT_TRUE(pp_test::allFinite(out));
    EXPECT_GT(out[3], 160.0f);  // evaporated and superheated
    const double p1 = 5e6, p2 = 5e5, t1In = s.t1, t2In = s.t2;
    const double given = s.m1 * (steamEnthalpy(t1In, p1) - out[2]);
    const double taken = s.m2 * (out[5] - steamEnthalpy(t2In, p2));
    EXPECT_NEAR(given, taken, 1e-5 * taken);

    // Against IF97 over a seeded sweep of water heating water at 1 to 10 MPa: compressed
    // water that stays liquid, and steam that condenses as it heats the other side, in
    // both models. An outlet's enthalpy is IF97's at its temperature, or where the block
    // leaves it wet (at IF97's saturation temperature, between its saturated liquid's and
    // vapour's enthalpy) its own. The sides balance within 0.5 %, the formulations'
    // difference; neither leaves the temperatures of the inlets, and in parallel flow
    // side 2 leaves at most at side 1's outlet temperature. Without condensing, steam
    // cooled past its saturation temperature as liquid and kept its heat of evaporation:
    // side 2 took 3 % of what side 1 gave.
    enum Outlet { liquid, wet, vapour };
    for (const float model : {0.0f, 1.0f}) {
        int condensed = 0, wet1 = 0, wet2 = 0;
        for (const pp_reference::WaterPair& w : pp_reference::kWaterPairs) {
            SCOPED_TRACE(testing::Message() << "model " << model << ": " << w.t1 << " degC, " << w.m1 << " kg/s, "
                                            << w.p1 << " Pa, against " << w.t2 << " degC, " << w.m2 << " kg/s, "
                                            << w.p2 << " Pa");
            auto pair = pp_test::instance("pp0015", hxch(model, 1000, 60, 0, 0, model == 0 ? 300 : 10));
            ASSERT_EQ(pair.init(), 0);
            const Streams in{static_cast<float>(w.t1), static_cast<float>(w.m1), static_cast<float>(w.t2),
                             static_cast<float>(w.m2)};
            const auto m = vireo_test::messagesOf([&] {
                pair.step(inputs(in, static_cast<float>(w.p1), static_cast<float>(w.p2)));
            });
            const auto& o = pair.OUT;
            // Each outlet as IF97 has it, in the phase the block's own formulation gives it
            // (their saturation temperatures differ by a few mK).
            const auto outlet = [](double p, double t, double h, Outlet& phase) {
                const pp_reference::Isobar& line = pp_reference::isobar(p);
                const double hf = saturatedLiquidEnthalpy(p), hg = hf + evaporationEnthalpy(p);
                phase = h < hf ? liquid : (h > hg ? vapour : wet);
                if (phase == liquid) return pp_reference::enthalpy(p, std::fmin(t, line.ts));
                if (phase == vapour) return pp_reference::enthalpy(p, std::fmax(t, std::nextafter(line.ts, 1e9)));
                EXPECT_NEAR(t, line.ts, 0.1);
                EXPECT_GT(h, line.hf);
                EXPECT_LT(h, line.hg);
                return h;
            };
            Outlet phase1, phase2;
            const double h1 = outlet(w.p1, o[0], o[2], phase1), h2 = outlet(w.p2, o[3], o[5], phase2);
            const double given = double{in.m1} * (w.h1In - h1), taken = double{in.m2} * (h2 - w.h2In);
            EXPECT_NEAR(given, taken, 0.005 * given) << o[0] << " and " << o[3] << " degC";
            condensed += w.t1 > pp_reference::isobar(w.p1).ts && phase1 == liquid;
            wet1 += phase1 == wet;
            wet2 += phase2 == wet;
            EXPECT_LE(o[0], in.t1);
            EXPECT_GE(o[0], in.t2);
            EXPECT_LE(o[3], model == 0.0f ? in.t1 : o[0]);
            EXPECT_GE(o[3], in.t2);
            if (!m.codes.empty()) {
                EXPECT_EQ(m.codes, std::vector<int>{208001});
            }
        }
        EXPECT_GE(condensed, 10) << "model " << model;
        EXPECT_GE(wet1, 10) << "model " << model;
        EXPECT_GE(wet2, 10) << "model " << model;
    }
}

TEST(HeatExchanger, RefusesParametersItCannotRunWith) {
    struct Refusal {
        std::vector<float> parameters;
        std::vector<int> codes, named;  // parameters named from 1
    };
    std::vector<float> segmentsZero = hxch(1, 500, 10, 2300, 4000, 0);
    // Only the cells (0) and the segments (1): a model 2 stepped nothing, silently.
    std::vector<float> noModel = hxch(2, 500, 10, 2300, 4000, 20);
    std::vector<float> oilAtZero = hxch(0, 500, 10, 2300, 4000, 20);
    oilAtZero[7] = 0;     // side 1, second point
    oilAtZero[10] = -5;   // side 2, first point
    // The passes' bound ties them to the model: asked only of parameters the table takes.
    std::vector<float> noArea = hxch(0, 500, 0, 2300, 4000, 5000);
    std::vector<float> endless = hxch(0, 500, 10, 2300, 4000, 5000);
    // A negative or NaN heat-transfer coefficient exchanged nothing, silently.
    std::vector<float> backwards = hxch(1, -500, 10, 2300, 4000, 5);
    std::vector<float> noCoefficient = hxch(0, NAN, 10, 2300, 4000, 20);
    for (const Refusal& r : {Refusal{segmentsZero, {308040}, {14}}, Refusal{oilAtZero, {308002, 308002}, {8, 11}},
                             Refusal{noArea, {308001}, {3}}, Refusal{endless, {308004}, {14}},
                             Refusal{noModel, {308011}, {1}}, Refusal{backwards, {308003}, {2}},
                             Refusal{noCoefficient, {308003}, {2}}}) {
        auto b = pp_test::instance("pp0015", r.parameters);
        const auto m = vireo_test::messagesOf([&] { b.init(); });
        EXPECT_EQ(m.codes, r.codes);
        std::vector<int> named;
        for (const auto& record : m.records) {
            if (record.isCall()) continue;
            named.push_back(std::stoi(record["i10"]));
            EXPECT_EQ(record["s1"], "HXCH");
        }
        EXPECT_EQ(named, r.named);
    }
    // Water on both sides needs no oil line; no passes are allowed in the cell model.
    auto water = pp_test::instance("pp0015", {0, 500, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(vireo_test::messagesOf([&] { water.init(); }).codes, std::vector<int>{});
}

TEST(StartUpHold, HoldsTheFlowUntilTheStartUpEnergyIsDelivered) {
    // cp 2000, cold start 1e9 J, decaying by 8e8 J with 1e-4 /s.
    const std::vector<float> parameters{2000, 1e9f, 8e8f, 1e-4f, 0};
    auto b = pp_test::instance("pp0018", parameters);
    ASSERT_EQ(b.init(), 0);
    // The first step with flow passes all of it: nothing is needed yet.
    EXPECT_EQ(b.step({390, 5, 600, 290})[1], 5.0f);
    // A stop of ten hours: the need is nearly the cold start.
    float time = 600;
    for (int k = 0; k < 60; ++k) EXPECT_EQ(b.step({390, 0, time += 600, 290})[1], 0.0f);
    const double off = 600.0 + (time - 600.0);
    const double need = 1e9 - 8e8 * std::exp(-1e-4 * off);
    EXPECT_NEAR(b.RP[2], need, 1e-6 * need);
    // Restart: each step of flow brings 600 s x 5 kg/s x 2000 x 100 K = 6e8 J; the flow
    // is held back until the need is paid, and the step that pays it passes the rest.
    double delivered = 0.0;
    for (int k = 0; k < 3; ++k) {
        const float released = b.step({390, 5, time += 600, 290})[1];
        delivered += (1.0 - released / 5.0) * 6e8;
        if (k == 0) {
            EXPECT_EQ(released, 0.0f);
        }
    }
    EXPECT_NEAR(delivered, need, 1e-5 * need);
    EXPECT_EQ(b.step({390, 5, time += 600, 290})[1], 5.0f);
}

// A repeated call at one time (a loop's later pass, an iteration) repeats the step from
// its start over the step's length with its own inputs: after it the block stands where
// one call on those inputs leaves it, however the calls before it in the step went, in
// this step and in the steps after.
TEST(StartUpHold, ARepeatedCallAtOneTimeRepeatsTheStepFromItsStart) {
    const std::vector<float> parameters{2000, 1e9f, 8e8f, 1e-4f, 1e-9f};
    struct Case {
        std::vector<float> before;  // an earlier call of the step at 4200 s
        std::vector<float> last;    // the step's last call
    };
    const Case cases[] = {{{390, 5, 4200, 290}, {390, 5, 4200, 290}},  // part of the need paid twice over
                          {{390, 0, 4200, 290}, {390, 5, 4200, 290}},  // no flow first: the stop's clock
                          {{390, 5, 4200, 290}, {390, 0, 4200, 290}},  // flow first, then none
                          {{500, 9, 4200, 290}, {390, 2, 4200, 290}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " then " + ::testing::PrintToString(c.last));
        auto once = pp_test::instance("pp0018", parameters);
        auto often = pp_test::instance("pp0018", parameters);
        for (auto* b : {&once, &often}) {
            ASSERT_EQ(b->init(), 0);
            b->step({390, 5, 600, 290});
            b->step({390, 0, 3600, 290});
        }
        often.step(c.before);
        EXPECT_EQ(often.step(c.last), once.step(c.last));
        EXPECT_EQ(often.RP, once.RP);
        for (const float time : {4800.0f, 5400.0f, 6000.0f})
            EXPECT_EQ(often.step({390, 5, time, 290}), once.step({390, 5, time, 290})) << time;
    }
}

TEST(EvaporationBlock, EnthalpyOfEvaporationUpToTheCriticalPressure) {
    auto b = pp_test::instance("pp0014", {});
    ASSERT_EQ(b.init(), 0);
    for (const double p : {1e3, 1e5, 1e7, 2.2e7}) {
        EXPECT_EQ(b.step({static_cast<float>(p)})[0], static_cast<float>(evaph_(&p))) << p;
    }
    // The formulation's critical pressure is 3208.2348 psia, 2.21176e7 Pa: from there on 0.
    for (const float p : {2.2118e7f, 2.212e7f, 5e7f}) EXPECT_EQ(b.step({p})[0], 0.0f) << p;
}

TEST(SteamTurbine, NoWorkWithoutSteamOrFlow) {
    auto b = pp_test::instance("pp0016", {10, 1e7f, 1e6f, 0.85f});
    ASSERT_EQ(b.init(), 0);
    // Liquid at the inlet (100 °C at 1 MPa), then steam without flow.
    for (const std::vector<float>& in : {std::vector<float>{10, 100, 1e6f}, std::vector<float>{0, 500, 1e7f}}) {
        const double t = in[1], p = in[2];
        EXPECT_EQ(b.step(in), (std::vector<float>{0, in[1], in[2], static_cast<float>(steamEnthalpy(t, p)), 0}));
    }
    // A design flow of 0 is refused: the cone law divides by it.
    auto refused = pp_test::instance("pp0016", {0, 1e7f, 1e6f, 0.85f});
    const auto m = vireo_test::messagesOf([&] { refused.init(); });
    EXPECT_EQ(m.codes, std::vector<int>{308041});
}

TEST(SteamTurbine, WorksBelowTheIsentropicDropAtTheConeLawPressure) {
    // Design: 10 kg/s from 10 MPa to 1 MPa. At the design point the cone law gives the
    // design outlet pressure exactly; the work stays below the isentropic drop to that
    // pressure (IF97 through zsdt_) for efficiency factors up to 1, and the outlet
    // enthalpy is the inlet's less the work, which grows with the efficiency factor.
    float previous = 0.0f;
    for (const float efficiency : {0.6f, 0.85f, 1.0f}) {
        auto b = pp_test::instance("pp0016", {10, 1e7f, 1e6f, efficiency});
        ASSERT_EQ(b.init(), 0);
        const auto out = b.step({10, 500, 1e7f});
        ASSERT_TRUE(pp_test::allFinite(out));
        EXPECT_EQ(out[2], 1e6f);
        double p1 = 1e7 / 6894.0, p2 = 1e6 / 6894.0, t1 = 932.0, s1, h1, t2, x1, x2, v1, v2;
        const double isentropic = (hpt2_(&p1, &t1) - zsdt_(&p1, &p2, &t1, &s1, &h1, &t2, &x1, &x2, &v1, &v2)) * 2326.0;
        EXPECT_GT(out[0], previous) << efficiency;
        EXPECT_LT(out[0], isentropic) << efficiency;
        previous = out[0];
        const double t = 500, p = 1e7f;
        EXPECT_NEAR(out[3], steamEnthalpy(t, p) - out[0], 1.0);
        EXPECT_LT(out[1], 500.0f);
        EXPECT_FLOAT_EQ(out[4], (500.0f - out[1]) / 500.0f);
    }
    // Less flow, less pressure drop.
    auto b = pp_test::instance("pp0016", {10, 1e7f, 1e6f, 0.85f});
    ASSERT_EQ(b.init(), 0);
    const auto part = b.step({5, 500, 1e7f});
    EXPECT_NEAR(part[2], std::sqrt(1e14 - (1e14 - 1e12) * 0.25), 1.0);
}

TEST(SteamTurbine, IsentropicEfficiencyIsCloseToItsFactor) {
    // At the design point, against IF97's isentropic drop to the design outlet pressure:
    // the polytropic exponent gamma eta / (gamma - 1) gives an isentropic efficiency within
    // 0.05 of an efficiency factor of 0.85 (the exponent divided by gamma at the enthalpy
    // less 1 Btu/lbm gave 0.31). At a factor of 1 the work is the isentropic drop within
    // the difference of the formulations (0.3 %), never above it, also where the gas-like
    // form would give more than that drop in the wet region.
    for (const pp_reference::Expansion& e : pp_reference::kExpansions) {
        SCOPED_TRACE(testing::Message() << e.p1 << " Pa, " << e.t1 << " degC to " << e.p2 << " Pa");
        for (const float factor : {0.85f, 1.0f}) {
            auto b = pp_test::instance("pp0016", {10, static_cast<float>(e.p1), static_cast<float>(e.p2), factor});
            ASSERT_EQ(b.init(), 0);
            const auto out = b.step({10, static_cast<float>(e.t1), static_cast<float>(e.p1)});
            const double efficiency = out[0] / e.drop;
            if (factor < 1.0f) {
                EXPECT_NEAR(efficiency, factor, 0.05);
            } else {
                EXPECT_NEAR(efficiency, 1.0, 0.006);
                EXPECT_LT(efficiency, 1.003);
            }
        }
    }
}
