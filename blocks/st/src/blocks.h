// The block routines of libVireoST: physics only, over a typed view of the block arrays.
// The identity table (table.h) names each of them; the frame does identification and
// dispatch. A block keeps state between calls only in its own arrays.
#ifndef VIREO_ST_BLOCKS_H
#define VIREO_ST_BLOCKS_H

#include "BlockFrame.h"
#include "air_collector_parameters.h"
#include "messages.h"
#include "pipe.h"
#include "table.h"
#include "tank.h"

#include <cfloat>
#include <span>


namespace vireo::st {

using block::BlockView;
using block::IdentifyOnly;
using block::plausible;
using block::plausibleOrNone;
using block::Rule;
namespace usual = block::usual;
namespace in = block::input;

// TANKST's declaration holds five input rules, an eight-row parameter table on table::st0003, and
// four routines: checksHold, tiesHold, init and step, with no last. Its rows differ from TANKFM's
// below by the node count and the conductivity between nodes, so the two enums do not share
// indices even where the names agree: TANKST's start temperature is row 7, TANKFM's initial
// temperature row 5.
struct tankst_block {  // TANKST
    struct In {
        // Inputs 0 to 4 in order. Each loop gives a temperature, then a mass flow. Only the
        // ambient takes the air-temperature rule instead of the plain Celsius one, so the charging
        // and discharging temperatures are held to the same rule as any fluid.
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature of the charging loop"),
            in::massFlow(1, "Mass flow of the charging loop"),
            in::celsius(2, "Inlet temperature of the discharging loop"),
            in::massFlow(3, "Mass flow of the discharging loop"),
            in::airCelsius(4, "Ambient temperature")};
    };
    struct P {
        // Each enumerator is the row of the table below at the same position, volume at 0 through
        // start at 7. A row put into the table without its enumerator would move every later index
        // that step and init read through View.
        enum : int { volume, nodes, diameter, heatCapacity, density, lossCoefficient, conductivity, start };
        // The loss coefficient and the conductivity between nodes use atLeast(0), so 0 passes: no
        // surface loss, or no conduction between nodes. Volume, diameter, heat capacity and
        // density must lie strictly above 0. The node count must be a whole number from 2 up to
        // tank::kMaxNodes, so a one-node tank is refused by the table itself.
        static constexpr block::Param table[] = {
            plausible(usual::tankVolume, {"Volume of the tank", "m$^3$", block::above(0), code::badTankVolume}),
            {"Number of nodes n", "-", block::whole(2, tank::kMaxNodes), code::badNodeCount},
            plausible(usual::tankDiameter, {"Inner diameter", "m", block::above(0), code::badTankDiameter}),
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of the fluid", "J/(kg K)", block::above(0), code::badHeatCapacity}),
            plausible(usual::liquidDensity, {"Density of the fluid", "kg/m$^3$", block::above(0), code::badDensity}),
            {"Heat-loss coefficient of the surface", "W/(m$^2$ K)", block::atLeast(0), code::badLossCoefficient},
            {"Thermal conductivity between nodes", "W/(m K)", block::atLeast(0), code::badConductivity},
            {"Initial temperature of all nodes", "$^\\circ$C", block::finite(), code::notANumber},
        };
    };
    using View = block::View<table::st0003, P>;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// SCETA has rules for inputs 0, 2 and 3, so input 1 carries none here. It has an eight-row table
// on table::st0008 and only step and last, with no init, checksHold or tiesHold declared.
struct sceta_block {  // SCETA
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature of the field"),
            in::irradiance(2, "Irradiance on the collector plane"),
            in::airCelsius(3, "Ambient temperature")};
    };
    struct P {
        // a1 and a2 need only be finite, so negative loss coefficients pass the table. eta0 must
        // be a fraction. The series count is a whole number from 1 to kMostSeries, the row count a
        // whole number from 1 with only FLT_MAX above it, and the mode is bounded by mode(2).
        enum : int { area, eta0, a1, a2, heatCapacity, series, rows, mode };
        static constexpr int kMostSeries = 10000;  // a row is walked collector by collector
        static constexpr block::Param table[] = {
            plausible(usual::surfaceArea, {"Area of one collector", "m$^2$", block::above(0), code::badCollectorArea}),
            {"Optical efficiency $\\eta_0$", "-", block::fraction(), block::frameCode::badFraction},
            {"Linear heat-loss coefficient $a_1$", "W/(m$^2$ K)", block::finite(), code::notANumber},
            {"Quadratic heat-loss coefficient $a_2$", "W/(m$^2$ K$^2$)", block::finite(), code::notANumber},
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of the fluid", "J/(kg K)", block::above(0), code::badHeatCapacity}),
            {"Collectors in series", "-", block::whole(1, kMostSeries), code::badSeriesCount},
            {"Rows in parallel", "-", block::whole(1, FLT_MAX), code::badRowCount},
            {"Mode", "-", block::mode(2), code::badMode},
        };
    };
    using View = block::View<table::st0008, P>;
    static void step(View& b);
    static void last(View& b);
};
// One struct serves two names, and the forms arrays pick rules and rows by position. The first
// form reads a temperature on input 0 and takes the phase row, bounded by mode(2). The second
// reads a pressure on the same input 0 and has a single Not used row.
struct satp_block {  // SATP SATT
    struct In {
        static constexpr block::InputRule rules[] = {in::celsius(0, "Temperature")};
        static constexpr block::InputRule satt[] = {in::pressure(0, "Pressure")};
        // Both forms arrays are spans over the fixed arrays above them. A further name needs an
        // entry at the same position in this array and in P's.
        static constexpr std::span<const block::InputRule> forms[] = {rules, satt};
    };
    struct P {
        enum : int { phase };
        static constexpr block::Param table[] = {{"Phase below the triple point", "-", block::mode(2), code::badMode}};
        // The Not used row gives only a name and a unit: no Bound and no code, unlike the phase
        // row of the first form.
        static constexpr block::Param satt[] = {{"Not used", "-"}};
        static constexpr std::span<const block::Param> forms[] = {table, satt};
    };
    using View = block::View<table::st0009, P>;
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// Three names share one rule, a temperature on input 0. View names no P, so none of the three has
// a parameter table. Only init and step are declared.
struct h2oh_block {  // H2OHL H2OHV H2OHE
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Temperature")};
    };
    using View = block::View<table::st0010>;
    static void init(View& b);
    static void step(View& b);
};
// AIR reads a temperature on input 0 and a pressure on input 1. It has no parameters and step as
// its only routine.
struct air_block {  // AIR
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Temperature"),
            in::pressure(1, "Pressure")};
    };
    using View = block::View<table::st0012>;
    static void step(View& b);
};
// Five forms for five names, taken by position. The first and fourth reuse rules, a humidity ratio
// and a temperature. The second reads a relative humidity as a fraction with the temperature, the
// third the humidity ratio alone, and the fifth the temperature alone. With no P, none of the five
// has parameters.
struct hum_block {  // HUMA2R HUMR2A HUMH2T HUMH HUMH2X
    struct In {
        static constexpr block::InputRule rules[] = {in::humidityRatio(0, "Humidity ratio"), in::celsius(1, "Temperature")};
        static constexpr block::InputRule humr2a[] = {in::fraction(0, "Relative humidity"), in::celsius(1, "Temperature")};
        static constexpr block::InputRule humh2t[] = {in::humidityRatio(0, "Humidity ratio")};
        static constexpr block::InputRule humh2x[] = {in::celsius(0, "Temperature")};
        // The temperature stays on input 1 wherever it is read with a second quantity. Only
        // HUMH2X's form takes it on input 0.
        static constexpr std::span<const block::InputRule> forms[] = {rules, humr2a, humh2t, rules, humh2x};
    };
    using View = block::View<table::st0013>;
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// Four names and four forms of each kind. The first and third rule forms read a lithium-bromide
// mass fraction and a temperature, the second a mass fraction and a vapour pressure, the fourth a
// vapour pressure and a temperature. The routines include takeChange, so changed parameters have a
// routine of their own.
struct lbw_block {  // LBWH LBWT LBWP LBWX
    struct In {
        static constexpr block::InputRule rules[] = {in::fraction(0, "Mass fraction of lithium bromide", "kg/kg"),
                                                     in::celsius(1, "Temperature")};
        static constexpr block::InputRule lbwt[] = {in::fraction(0, "Mass fraction of lithium bromide", "kg/kg"),
                                                    in::pressure(1, "Water vapour pressure")};
        static constexpr block::InputRule lbwx[] = {in::pressure(0, "Water vapour pressure"), in::celsius(1, "Temperature")};
        static constexpr std::span<const block::InputRule> forms[] = {rules, lbwt, rules, lbwx};
    };
    // model and substitute are rows 0 and 1 in every parameter form, so one enum indexes all four
    // tables. Only the first form bounds the model, with mode(3).
    struct P {
        enum : int { model, substitute };
        // An enthalpy model that does not exist would warn at every step and compute McNeely's.
        static constexpr block::Param table[] = {
            {"Model", "-", block::mode(3), code::badMode},
            {"Substitute", "as the output"},
        };
        // The second form names the model row with no bound or code, so any value passes its
        // table.
        static constexpr block::Param lbwt[] = {{"Model", "-"}, {"Substitute", "as the output"}};
        // Forms 2 and 3 both point at this array. Row 0 is marked Not used, and the substitute row
        // is kept at row 1 as in the other forms.
        static constexpr block::Param mcNeelyOnly[] = {{"Not used", "-"}, {"Substitute", "as the output"}};
        static constexpr std::span<const block::Param> forms[] = {table, lbwt, mcNeelyOnly, mcNeelyOnly};
    };
    using View = block::View<table::st0025, P>;
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
    static void last(View& b);
};
// ACM reads six inputs in pairs: a temperature and a mass flow each for the generator, the cooling
// water and the chilled water. It has a fifteen-row table and tiesHold, init, step and last.
struct acm_block {  // ACM
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Generator"),
            in::massFlow(1, "Generator mass flow"),
            in::celsius(2, "Cooling-water inlet temperature"),
            in::massFlow(3, "Cooling-water mass flow"),
            in::celsius(4, "Chilled-water"),
            in::massFlow(5, "Chilled-water mass flow")};
    };
    // The enum groups the rows in fixed runs: four start temperatures (0 to 3), four UA values in
    // kW/K (4 to 7), the solution flow (8), its exchanger coefficient (9), three specific heats in
    // kJ/(kg K) (10 to 12), the start ratio (13) and the design power (14). The table must keep
    // that order.
    struct P {
        enum : int {
            generatorStart, condenserStart, absorberStart, evaporatorStart,
            uaGenerator, uaCondenser, uaAbsorber, uaEvaporator,
            solutionFlow, exchangerCoefficient,
            cpGenerator, cpCooling, cpChilled,
            ratioStart, designPower
        };
        // The start values, the solution flow and the start ratio need only be finite. Each UA
        // value must lie above 0, each heat capacity too. The design-power row carries no bound
        // and no code.
        static constexpr block::Param table[] = {
            {"Start value of the internal generator temperature", "degC", block::finite(), code::badStartValue},
            {"Start value of the internal condenser temperature", "degC", block::finite(), code::badStartValue},
            {"Start value of the internal absorber temperature", "degC", block::finite(), code::badStartValue},
            {"Start value of the internal evaporator temperature", "degC", block::finite(), code::badStartValue},
            {"UA value of the generator", "kW/K", block::above(0), code::badConductance},
            {"UA value of the condenser", "kW/K", block::above(0), code::badConductance},
            {"UA value of the absorber", "kW/K", block::above(0), code::badConductance},
            {"UA value of the evaporator", "kW/K", block::above(0), code::badConductance},
            plausible(usual::loopFlow, {"Solution mass flow through the solution heat exchanger", "kg/s", block::finite(),
                                        code::badStartValue}),
            // An effectiveness: beyond 1 the weak solution would leave colder than the absorber.
            {"Solution heat-exchanger coefficient", "-", block::fraction(), block::frameCode::badFraction},
            plausible(usual::fluidSpecificHeatKilo, {"Specific heat capacity of the generator fluid", "kJ/(kg K)",
                                                     block::above(0), code::acmBadHeatCapacity}),
            plausible(usual::fluidSpecificHeatKilo, {"Specific heat capacity of the cooling water", "kJ/(kg K)",
                                                     block::above(0), code::acmBadHeatCapacity}),
            plausible(usual::fluidSpecificHeatKilo, {"Specific heat capacity of the chilled water", "kJ/(kg K)",
                                                     block::above(0), code::acmBadHeatCapacity}),
            {"Start value of the temperature ratio", "-", block::finite(), code::badStartValue},
            {"Design cooling power", "kW"},
        };
    };
    using View = block::View<table::st0026, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// SCDYN reads beam and diffuse irradiance on separate inputs, 2 and 3, beside the inlet, flow and
// ambient. It has an eleven-row table and tiesHold, init and step, with no last.
struct scdyn_block {  // SCDYN
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature of the field"),
            in::massFlow(1, "Total mass flow of the field"),
            in::irradiance(2, "Beam irradiance on the collector plane"),
            in::irradiance(3, "Diffuse irradiance on the collector plane"),
            in::airCelsius(4, "Ambient temperature")};
    };
    struct P {
        // The capacity uses plausibleOrNone with atLeast(0), so 0 passes. Series and rows are
        // whole numbers from 1. The diffuse factor, initial temperature and segments per collector
        // need only be finite in the table.
        enum : int { area, eta0, a1, a2, diffuseFactor, capacity, cp, series, rows, initial, segments };
        static constexpr block::Param table[] = {
            plausible(usual::surfaceArea, {"Area of one collector", "m$^2$", block::above(0), code::badCollectorArea}),
            {"Optical efficiency $\\eta_0$", "-", block::fraction(), block::frameCode::badFraction},
            {"Linear heat-loss coefficient $a_1$", "W/(m$^2$ K)", block::finite(), code::notANumber},
            {"Quadratic heat-loss coefficient $a_2$", "W/(m$^2$ K$^2$)", block::finite(), code::notANumber},
            {"Incidence-angle factor of the diffuse irradiance", "-", block::finite(), code::notANumber},
            plausibleOrNone(usual::areaHeatCapacity, {"Effective heat capacity per unit collector area", "J/(m$^2$ K)",
                                                      block::atLeast(0), code::badEffectiveCapacity}),
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of the fluid", "J/(kg K)", block::above(0), code::badHeatCapacity}),
            {"Collectors in series per row", "-", block::whole(1, FLT_MAX), code::badSeriesCount},
            {"Rows in parallel", "-", block::whole(1, FLT_MAX), code::badRowCount},
            {"Initial temperature of all segments", "$^\\circ$C", block::finite(), code::notANumber},
            // With the series count it gives the segments per row: initialisation checks those.
            {"Segments per collector", "-", block::finite(), code::notANumber},
        };
    };
    using View = block::View<table::st0027, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// TANKFM reads the same five inputs in the same order as TANKST. Its six-row table drops the node
// count and the conductivity between nodes, and it declares tiesHold, init and step.
struct tankfm_block {  // TANKFM
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature of the charging loop"),
            in::massFlow(1, "Mass flow of the charging loop"),
            in::celsius(2, "Inlet temperature of the discharging loop"),
            in::massFlow(3, "Mass flow of the discharging loop"),
            in::airCelsius(4, "Ambient temperature")};
    };
    struct P {
        // Six rows: the loss coefficient (4) may be 0, while volume, diameter, specific heat and
        // density must lie above 0.
        enum : int { volume, diameter, cp, density, lossCoefficient, initial };
        static constexpr block::Param table[] = {
            plausible(usual::tankVolume, {"Volume of the tank", "m$^3$", block::above(0), code::badTankVolume}),
            plausible(usual::tankDiameter, {"Inner diameter", "m", block::above(0), code::badTankDiameter}),
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of the fluid", "J/(kg K)", block::above(0), code::badHeatCapacity}),
            plausible(usual::liquidDensity, {"Density of the fluid", "kg/m$^3$", block::above(0), code::badDensity}),
            {"Heat-loss coefficient of the surface", "W/(m$^2$ K)", block::atLeast(0), code::badLossCoefficient},
            {"Initial temperature", "$^\\circ$C", block::finite(), code::notANumber},
        };
    };
    using View = block::View<table::st0028, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// MIXQHC reads temperatures on inputs 0 to 2 (two supplies and the set value) and the total mass
// flow on 3. Its three rows sit on table::st0011, and it declares init and step.
struct mixqhc_block {  // MIXQHC
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Temperature $T_1$ of supply 1"),
            in::celsius(1, "Temperature $T_2$ of supply 2"),
            in::celsius(2, "Set temperature $T$"),
            in::massFlow(3, "Total mass flow")};
    };
    struct P {
        // The power limit uses plausibleOrNone with atLeast(0), so a limit of 0 passes. Row 1 is
        // Not used, with no bound. The heat capacity must lie above 0.
        enum : int { powerLimit, unused, heatCapacity };
        static constexpr block::Param table[] = {
            plausibleOrNone(usual::auxiliaryPower,
                            {"Largest auxiliary power", "W", block::atLeast(0), code::badPowerLimit}),
            {"Not used", "-"},
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of the fluid", "J/(kg K)", block::above(0), code::badHeatCapacity}),
        };
    };
    using View = block::View<table::st0011, P>;
    static void init(View& b);
    static void step(View& b);
};
// TUBLOD reads the inlet temperature, the mass flow and the ambient. Its table opens with four
// shared pipe rows, followed by its own rows for the wall, diameter, start temperature, density
// and segments. It declares checksHold, init and step.
struct tublod_block {  // TUBLOD
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature"),
            in::massFlow(1, "Mass flow"),
            in::airCelsius(2, "Ambient temperature")};
    };
    struct P {
        // The own enumerators start at pipe::kCommonCount. They index this table correctly only
        // while the shared rows placed ahead of them number exactly kCommonCount.
        enum : int { wallHeatCapacity = pipe::kCommonCount, wallDensity, wallThickness, diameter, startTemperature,
                     density, segments };
        // The segment row's upper end is kMostSegments + 1 with belowHigh, and the count is
        // truncated. So 998.7 passes and is taken as 998, while 999 is refused, leaving 1 to 998
        // segments.
        static constexpr int kMostSegments = 998;
        static constexpr block::Param table[] = {
            pipe::kCommon[pipe::lossCoefficient],
            pipe::kCommon[pipe::surcharge],
            pipe::kCommon[pipe::heatCapacity],
            pipe::kCommon[pipe::length],
            // A wall of none of the three holds no heat: 0 stands for none.
            plausibleOrNone(usual::solidSpecificHeat,
                            {"Specific heat capacity of the wall", "J/(kg K)", block::atLeast(0), code::badWall}),
            plausibleOrNone(usual::solidDensity, {"Density of the wall", "kg/m$^3$", block::atLeast(0), code::badWall}),
            plausibleOrNone(usual::wallThickness, {"Wall thickness", "m", block::atLeast(0), code::badWall}),
            plausible(usual::pipeDiameter, {"Inner diameter", "m", block::above(0), code::badPipeDiameter}),
            {"Initial temperature of wall and fluid", "$^\\circ$C", block::finite(), code::parameterNotFinite},
            plausible(usual::liquidDensity, {"Density of the fluid", "kg/m$^3$", block::above(0), code::badDensity}),
            // Truncated, as the segment count is taken.
            {"Number of segments", "-", block::Bound{.low = 1.0f, .high = kMostSegments + 1.0f, .belowHigh = true},
             code::badSegmentCount},
        };
    };
    using View = block::View<table::st0032, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// MIXER reads two streams, each a temperature and a mass flow on inputs 0 to 3. It has no
// parameters and step as its only routine.
struct mixer_block {  // MIXER
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Temperature of stream 1"),
            in::massFlow(1, "Mass flow of stream 1"),
            in::celsius(2, "Temperature of stream 2"),
            in::massFlow(3, "Mass flow of stream 2")};
    };
    using View = block::View<table::st0034>;
    static void step(View& b);
};
// CTRHYS has no In struct, so no input rules are declared for it. Its three rows are the switch-on
// value, a hysteresis of at least 0 and the lock minimum, and it declares init and step.
struct ctrhys_block {  // CTRHYS
    struct P {
        // Only the hysteresis is held to a lower bound. The switch-on value and the lock minimum
        // may take any finite value, negative ones too.
        enum : int { switchOn, hysteresis, lockMinimum };
        static constexpr block::Param table[] = {
            {"Switch-on value $x_{max}$", "unit of $x$", block::finite(), code::parameterNotFinite},
            {"Hysteresis $\\Delta x$", "unit of $x$ and $x_{cr}$", block::atLeast(0), code::badHysteresis},
            {"Minimum of the locking quantity", "unit of $x_{cr}$", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0036, P>;
    // Its switch and lock move at every call, a repeated one too.
    static constexpr bool kAdvancesPerCall = true;
    static void init(View& b);
    static void step(View& b);
};
// CTRL4DY has rules for inputs 0 to 3, 5 to 8 and 11, so inputs 4, 9 and 10 carry none here.
// Inputs 2 and 3 share the label "Heat store", and inputs 5 and 6 share "Hot-water store".
struct ctrl4dy_block {  // CTRL4DY
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Collector temperature"),
            in::celsius(1, "Return temperature of the collector loop"),
            in::celsius(2, "Heat store"),
            in::celsius(3, "Heat store"),
            in::celsius(5, "Hot-water store"),
            in::celsius(6, "Hot-water store"),
            in::massFlow(7, "Hot water drawn"),
            in::celsius(8, "Cold-water temperature"),
            in::celsius(11, "Heating supply temperature")};
    };
    struct P {
        // Eleven rows. The flows, temperatures, powers, run time and the together switch need only
        // be finite. The water heat capacity and the heating temperature drop must lie above 0.
        enum : int { primaryFlow, secondaryFlow, switchOn, minimumRun, primaryPower, secondaryPower, together,
                     chargingFlow, supply, heatCapacity, heatingDrop };
        static constexpr block::Param table[] = {
            plausible(usual::loopFlow,
                      {"Primary collector-loop flow", "kg/s", block::finite(), code::parameterNotFinite}),
            plausible(usual::loopFlow,
                      {"Secondary collector-loop flow", "kg/s", block::finite(), code::parameterNotFinite}),
            {"Switch-on temperature difference", "K", block::finite(), code::parameterNotFinite},
            {"Minimum run time of the collector loop", "unit of input 5", block::finite(), code::parameterNotFinite},
            {"Primary pump power", "W", block::finite(), code::parameterNotFinite},
            {"Secondary pump power", "W", block::finite(), code::parameterNotFinite},
            {"Both pumps start together when its whole part is not 0", "-", block::finite(), code::parameterNotFinite},
            plausible(usual::loopFlow,
                      {"Charging flow of the hot-water store", "kg/s", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Hot-water supply temperature", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::fluidSpecificHeat,
                      {"Specific heat capacity of water", "J/(kg K)", block::above(0), code::badHeatCapacity}),
            {"Temperature drop of the heating", "K", block::above(0), code::badTemperatureDrop},
        };
    };
    using View = block::View<table::st0039, P>;
    // Its pumps switch and its run-time clock starts at every call, a repeated one too.
    static constexpr bool kAdvancesPerCall = true;
    static void init(View& b);
    static void step(View& b);
};
// CTRLDA has rules for inputs 0, 1, 2, 4, 5 and 7. Its fourteen rows are three flows, six
// temperatures and five powers in kW, each bound only to be finite. It declares tiesHold, init and
// step.
struct ctrlda_block {  // CTRLDA
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Hot store"),
            in::celsius(1, "Generator outlet"),
            in::celsius(2, "Evaporator outlet"),
            in::celsius(4, "Cold store"),
            in::celsius(5, "Cold store"),
            in::celsius(7, "Cooling-tower water")};
    };
    struct P {
        // The powers follow the temperatures: generatorPump is row 9 and distributionPump row 13.
        enum : int { generatorFlow, absorberFlow, evaporatorFlow, lowestGenerator, generatorStart, lowestAbsorber,
                     coldSupply, coldReturn, lowestEvaporator, generatorPump, absorberPump, evaporatorPump,
                     chillerPower, distributionPump };
        static constexpr block::Param table[] = {
            plausible(usual::loopFlow, {"Generator flow", "kg/s", block::finite(), code::parameterNotFinite}),
            plausible(usual::loopFlow, {"Absorber flow", "kg/s", block::finite(), code::parameterNotFinite}),
            plausible(usual::loopFlow, {"Evaporator flow", "kg/s", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Lowest generator temperature", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Start temperature of the generator", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Lowest absorber inlet temperature", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Cold supply temperature", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Cold return temperature", "$^\\circ$C", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature, {"Lowest evaporator outlet temperature", "$^\\circ$C", block::finite(),
                                                  code::parameterNotFinite}),
            {"Generator pump power", "kW", block::finite(), code::parameterNotFinite},
            {"Absorber pump power", "kW", block::finite(), code::parameterNotFinite},
            {"Evaporator pump power", "kW", block::finite(), code::parameterNotFinite},
            {"Chiller power", "kW", block::finite(), code::parameterNotFinite},
            {"Distribution pump power at the design flow", "kW", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0040, P>;
    // Its chiller and circuits switch at every call, a repeated one too.
    static constexpr bool kAdvancesPerCall = true;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// THREEV reads the total mass flow on input 0 and the two inlet temperatures on 1 and 2. It
// declares init and step.
struct threev_block {  // THREEV
    struct In {
        static constexpr block::InputRule rules[] = {
            in::massFlow(0, "Total mass flow"),
            in::celsius(1, "Temperature of inlet 1"),
            in::celsius(2, "Temperature of inlet 2")};
    };
    struct P {
        // The running time's own bound is only finite. plausibleOrOff wraps a usual range of 1 to
        // 3600 s whose text names a value given in minutes, so 2 entered for two minutes sits
        // inside the range.
        enum : int { runningTime };
        static constexpr block::Param table[] = {
            // An actuator crosses its stroke in seconds to minutes; one in minutes for seconds
            // moves 60 times too fast.
            block::plausibleOrOff(block::usually(1.0f, 3600.0f, "given in minutes instead of seconds", block::slip::digits),
                                  {"Running time of the actuator over the full stroke", "s", block::finite(),
                                   code::parameterNotFinite}),
        };
    };
    using View = block::View<table::st0041, P>;
    static void init(View& b);
    static void step(View& b);
};
// TUBLO reads the same three inputs as TUBLOD. It takes only the four shared pipe rows, in the
// same order as TUBLOD's first four. P has no enum of its own, and step is its only routine.
struct tublo_block {  // TUBLO
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature"),
            in::massFlow(1, "Mass flow"),
            in::airCelsius(2, "Ambient temperature")};
    };
    struct P {
        static constexpr block::Param table[] = {
            pipe::kCommon[pipe::lossCoefficient],
            pipe::kCommon[pipe::surcharge],
            pipe::kCommon[pipe::heatCapacity],
            pipe::kCommon[pipe::length],
        };
    };
    using View = block::View<table::st0042, P>;
    static void step(View& b);
};
// R134A has neither input rules nor a parameter table, only init and step.
struct r134a_block {  // R134A
    // A density or temperature where no state exists it warns of itself.
    using View = block::View<table::st0043>;
    static void init(View& b);
    static void step(View& b);
};

// DPTUBE and DPCH read an air temperature on input 1 and a flap angle on input 2. The angle is
// bounded from 0 to 90 degrees, with the angle-unit slip at both ends. Forms choose the tube table
// or the channel table, and checksHold, init and step are declared.
struct dptube_block {  // DPTUBE DPCH
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air temperature"),
            {2, "Opening angle of the flap", "degrees", block::within(0.0f, 90.0f), block::slip::angleUnit, block::slip::angleUnit}};
    };
    struct P {
        // Both enums start at 0 and index different tables, Tube the first form and Channel the
        // second. Tube's flap is row 3, bounded by mode(2), and the tube table's row 4 is Not
        // used. Channel's flapType is row 4, bounded by mode(4).
        enum Tube : int { diameter, length, roughness, flap };
        enum Channel : int { width, height, channelLength, channelRoughness, flapType };
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Inner diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductLength, {"Length", "m", block::above(0), code::badLength}),
            plausible(usual::roughness, {"Wall roughness", "mm", block::above(0), code::badLength}),
            {"Flap", "-", block::mode(2), code::badFlapType},
            {"Not used", "-"},
        };
        // A channel may be smooth; a negative roughness has no friction factor at all.
        static constexpr block::Param channel[] = {
            plausible(usual::ductSize, {"Width", "m", block::above(0), code::badLength}),
            plausible(usual::ductSize, {"Height", "m", block::above(0), code::badLength}),
            plausible(usual::ductLength, {"Length", "m", block::above(0), code::badChannelLength}),
            plausibleOrNone(usual::roughness, {"Wall roughness", "mm", block::atLeast(0), code::badLength}),
            {"Flap type", "-", block::mode(4), code::badFlapType},
        };
        // Position 0 takes the tube table and position 1 the channel table. The tube's roughness
        // must lie above 0, while the channel's may be 0.
        static constexpr std::span<const block::Param> forms[] = {table, channel};
    };
    using View = block::View<table::st0007, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// DHYD and DSTAR share one table of two sides, each above 0 with the bad-length code. There is no
// In, and tiesHold, init and step are declared.
struct dhyd_block {  // DHYD DSTAR
    struct P {
        enum : int { sideA, sideB };
        // A side not above 0 is a bad length, as for the channel of DPCH.
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Side a", "m", block::above(0), code::badLength}),
            plausible(usual::ductSize, {"Side b", "m", block::above(0), code::badLength}),
        };
    };
    using View = block::View<table::st0016, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// DPDIF and VDIF share one table and one input rule, the air temperature on input 1. takeChange is
// declared beside init, tiesHold and step.
struct dpdif_block {  // DPDIF VDIF
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air temperature")};
    };
    struct P {
        // All three rows must lie above 0: inlet diameter (0), outlet diameter (1) and length (2).
        enum : int { inletDiameter, outletDiameter, length };
        // VDIF's outlet diameter must differ from the inlet's: initialisation checks it.
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Inlet diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Outlet diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::fittingLength, {"Length", "m", block::above(0), code::badLength}),
        };
    };
    using View = block::View<table::st0018, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// Six names over three parameter shapes. One input rule, the air temperature on input 1, serves
// all six.
struct dpzeta_block {  // DPZETA DPIN DPOUT VZETA VIN VOUT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air temperature")};
    };
    struct P {
        // area and loss are rows 0 and 1. Every form has the area at row 0, so area indexes all
        // three tables.
        enum : int { area, loss };
        static constexpr block::Param table[] = {
            plausible(usual::ductArea, {"Cross-section area", "m$^2$", block::above(0), code::badArea}),
            {"Loss coefficient", "-", block::above(0), code::zetaNotPositive},
        };
        // Both inlet forms take the type: with none of the four, VIN would divide by a loss of 0.
        static constexpr block::Param inlet[] = {
            plausible(usual::ductArea, {"Cross-section area", "m$^2$", block::above(0), code::badArea}),
            {"Inlet type", "-", block::whole(0, 3), code::badInletType},
        };
        static constexpr block::Param outlet[] = {
            plausible(usual::ductArea, {"Cross-section area", "m$^2$", block::above(0), code::badArea}),
            {"Not used", "-"},
        };
        // Positions 0 and 3 take the area and a loss above 0, positions 1 and 4 the area and an
        // inlet type from 0 to 3, and positions 2 and 5 the area and a Not used row. Each pair
        // points at the same array, so one edit changes both.
        static constexpr std::span<const block::Param> forms[] = {table, inlet, outlet, table, inlet, outlet};
    };
    using View = block::View<table::st0019, P>;
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// DPRED and VRED share four rows: two diameters above 0, a length that may be 0 (plausibleOrNone
// with atLeast(0)) and an inlet type, a whole number from 0 to 3.
struct dpred_block {  // DPRED VRED
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air temperature")};
    };
    struct P {
        enum : int { inletDiameter, outletDiameter, length, inletType };
        // The outlet narrower than the inlet, and a cone not too steep: initialisation
        // checks those.
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Inlet diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Outlet diameter", "m", block::above(0), code::badDiameter}),
            plausibleOrNone(usual::fittingLength, {"Length", "m", block::atLeast(0), code::badLength}),
            {"Inlet type of a sudden contraction", "-", block::whole(0, 3), code::badInletType},
        };
    };
    using View = block::View<table::st0020, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// DPBOWR and VBOWR read the air temperature on input 1. Their forms differ only in the bend
// angle's lower bound.
struct dpbowr_block {  // DPBOWR VBOWR
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air temperature")};
    };
    struct P {
        enum : int { diameter, radius, angle };
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Bend radius", "m", block::above(0), code::badBendRadius}),
            {"Bend angle", "degrees", block::atLeast(0), code::badAngle},
        };
        // A bend of 0 degrees loses nothing: VBOWR would take an infinite flow from any drop.
        static constexpr block::Param vbowr[] = {
            plausible(usual::ductSize, {"Diameter", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Bend radius", "m", block::above(0), code::badBendRadius}),
            {"Bend angle", "degrees", block::above(0), code::badAngle},
        };
        // Position 0 admits a bend angle of 0 degrees through atLeast(0). Position 1 requires an
        // angle above 0.
        static constexpr std::span<const block::Param> forms[] = {table, vbowr};
    };
    using View = block::View<table::st0021, P>;
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// DPBRAR and DPJUNR share one table without forms: three leg diameters above 0 and a branch angle
// from 0 to 90 degrees. Their air temperature comes on input 2, where the other duct blocks here
// read it on input 1.
struct dpbrar_block {  // DPBRAR DPJUNR
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(2, "Air temperature")};
    };
    struct P {
        enum : int { common, straight, branch, angle };
        static constexpr block::Param table[] = {
            plausible(usual::ductSize, {"Diameter of the common leg", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Diameter of the straight leg", "m", block::above(0), code::badDiameter}),
            plausible(usual::ductSize, {"Diameter of the branch", "m", block::above(0), code::badDiameter}),
            {"Angle between branch and straight leg", "degrees", block::within(0, 90), code::badAngle},
        };
    };
    using View = block::View<table::st0023, P>;
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// DPPARA has no input rules and no parameters, only step.
struct dppara_block {  // DPPARA
    using View = block::View<table::st0024>;
    static void step(View& b);
};
// GR reads the air and surface temperatures on inputs 0 and 1 and a characteristic length above 0
// on input 2. The length's slips name a negative value and one off by digits.
struct gr_block {  // GR
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Air temperature"),
            in::celsius(1, "Surface temperature"),
            {2, "Characteristic length", "m", block::above(0.0f), block::slip::negative, block::slip::digits}};
    };
    using View = block::View<table::st0033>;
    static void step(View& b);
};

// DWHEEL reads the process and regeneration air, each a temperature and a relative humidity as a
// fraction. Only the process air's temperature takes the air rule. step is its only routine.
struct dwheel_block {  // DWHEEL
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Process-air inlet temperature"),
            in::fraction(1, "Process-air inlet relative humidity"),
            in::celsius(2, "Regeneration-air inlet temperature"),
            in::fraction(3, "Regeneration-air inlet relative humidity")};
    };
    struct P {
        // The effectiveness (row 0) must be a fraction. The power (row 1) may be any finite number
        // in any unit.
        enum : int { effectiveness, power };
        static constexpr block::Param table[] = {
            // Beyond 1 the process air leaves drier than the regeneration inlet could make
            // it; below 0 the water goes against its drive, the regeneration air drying.
            {"Effectiveness", "-", block::fraction(), code::badEffectiveness},
            {"Power while the wheel turns", "any unit", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0004, P>;
    static void step(View& b);
};
// EVCOOL has rules for inputs 0, 1 and 3, so input 2 carries none here. step is its only routine.
struct evcool_block {  // EVCOOL
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Air inlet temperature"),
            in::fraction(1, "Air inlet relative humidity"),
            in::humidityRatio(3, "Highest humidity ratio of the outlet air")};
    };
    struct P {
        // Four rows: the efficiency a fraction, the nominal quantity above 0, and the power and
        // water factor any finite number.
        enum : int { efficiency, nominal, power, waterFactor };
        static constexpr block::Param table[] = {
            // Beyond 1 the air leaves supersaturated; below 0 it is dried.
            {"Humidifier efficiency", "-", block::fraction(), code::badEffectiveness},
            {"Nominal operating quantity", "any unit", block::above(0), code::badNominalQuantity},
            {"Power at the nominal operating quantity", "any unit", block::finite(), code::parameterNotFinite},
            {"Factor from the rise of the humidity ratio to output 4", "any unit", block::finite(),
             code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0006, P>;
    static void step(View& b);
};
// SORB reads the relative humidity as a fraction on input 0 and the temperature on input 1. It
// declares tiesHold, init, takeChange, step and last.
struct sorb_block {  // SORB
    struct In {
        static constexpr block::InputRule rules[] = {
            in::fraction(0, "Relative humidity of the air"),
            in::celsius(1, "Temperature")};
    };
    struct P {
        // The tolerance row's own bound is any(), and its orDefault carries a bound above 0. The
        // iterations row's bound has no finite lower end, while its orDefault carries whole(1,
        // kMostIterations).
        enum : int { model, tolerance, iterations };
        // Far more than halving or the temperature correction needs; a step that does not
        // converge costs that many isotherm evaluations.
        static constexpr float kMostIterations = 1000.0f;
        // The model's open interval from -0.5 to 3.5 refuses both ends. So 3.49 passes and 3.5 and
        // -0.5 are refused, leaving values whose nearest whole number is 0 to 3.
        static constexpr block::Param table[] = {
            // Read to its nearest whole number, but its fractions choose as well (model 1's
            // inverse and corrected forms): the rule is on the number itself, not a count.
            {"Model", "-", {.low = -0.5f, .high = 3.5f, .aboveLow = true, .belowHigh = true}, code::badMode},
            {"Tolerance of the relative humidity in the temperature correction", "-", block::any(), {},
             block::orDefault(1.0e-4f, block::Bound{.low = 0.0f, .aboveLow = true})},
            {"Largest number of iterations of model 1", "-", block::whole(-std::numeric_limits<float>::infinity(), kMostIterations),
             code::tooManyIterations, block::orDefault(20.0f, block::whole(1.0f, kMostIterations))},
        };
    };
    using View = block::View<table::st0014, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
    static void last(View& b);
};
// ESCOOL reads EVCOOL's three inputs on the same indices and has EVCOOL's rows without the nominal
// quantity. step is its only routine.
struct escool_block {  // ESCOOL
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Air inlet temperature"),
            in::fraction(1, "Air inlet relative humidity"),
            in::humidityRatio(3, "Highest humidity ratio of the outlet air")};
    };
    struct P {
        // Three rows: efficiency (0) a fraction, and power (1) and water factor (2) any finite
        // number.
        enum : int { efficiency, power, waterFactor };
        static constexpr block::Param table[] = {
            // Beyond 1 the air leaves supersaturated; below 0 it is dried.
            {"Humidifier efficiency", "-", block::fraction(), code::badEffectiveness},
            {"Power while on", "any unit", block::finite(), code::parameterNotFinite},
            {"Factor from the rise of the humidity ratio to output 4", "any unit", block::finite(),
             code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0035, P>;
    static void step(View& b);
};
// AIRHEAT has rules for inputs 0, 1, 2 and 4, so input 3 carries none here. It declares tiesHold,
// init, step and last.
struct airheat_block {  // AIRHEAT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Air inlet temperature"),
            in::fraction(1, "Air inlet relative humidity"),
            in::celsius(2, "Water inlet temperature"),
            in::massFlow(4, "Water mass flow")};
    };
    struct P {
        // Ten rows mixing kW, degC, m3/h, kg/m3, kJ/(kg K) and m. The water flow, density, heat
        // capacity, air flow and both face dimensions must lie above 0. The nominal heat,
        // temperatures and fan power need only be finite.
        enum : int { nominalHeat, nominalWaterInlet, nominalWaterFlow, waterDensity, waterHeatCapacity, nominalAirInlet,
                     nominalAirFlow, fanPower, faceWidth, faceHeight };
        static constexpr block::Param table[] = {
            {"Nominal heat output given to the air", "kW", block::finite(), code::parameterNotFinite},
            plausible(usual::serviceTemperature,
                      {"Nominal water inlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::waterVolumeFlow,
                      {"Nominal water volume flow", "m$^3$/h", block::above(0), code::badCoilParameter}),
            plausible(usual::liquidDensity, {"Water density", "kg/m$^3$", block::above(0), code::badCoilParameter}),
            plausible(usual::fluidSpecificHeatKilo,
                      {"Water specific heat capacity", "kJ/(kg K)", block::above(0), code::badHeatCapacity}),
            plausible(usual::airTemperature,
                      {"Nominal air inlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::airVolumeFlow, {"Nominal air volume flow at full fan speed", "m$^3$/h", block::above(0),
                                             code::badCoilParameter}),
            {"Fan electric power at full speed", "any unit", block::finite(), code::parameterNotFinite},
            plausible(usual::moduleLength,
                      {"First dimension of the coil's free face", "m", block::above(0), code::badCoilParameter}),
            plausible(usual::moduleLength,
                      {"Second dimension of the coil's free face", "m", block::above(0), code::badCoilParameter}),
        };
    };
    using View = block::View<table::st0037, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};

// SCAIRC reads inputs 1 to 5, ending with the air pressure on input 5, so input 0 carries no rule
// here. It declares checksHold, step and last, with no init.
struct scairc_block {  // SCAIRC
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air inlet temperature"),
            in::irradiance(2, "Irradiance on the collector plane"),
            in::airCelsius(3, "Ambient temperature"),
            in::windSpeed(4, "Wind speed"),
            in::airPressure(5, "Air pressure")};
    };
    // Inheriting aircollector::Parameters brings its enum in, so View's indices from series to gap
    // are the shared rows 0 to 17. buildTable with N = 0 returns exactly count, 18, rows, with row
    // 8 labelled as the fins between the channels.
    struct P : aircollector::Parameters {
        static constexpr auto table = aircollector::buildTable("Thickness of the fins between the channels");
    };
    using View = block::View<table::st0001, P>;
    static bool checksHold(View& b);
    static void step(View& b);
    static void last(View& b);
};
// SCAIRCD takes the shared rows plus five of its own. Its rules skip input 5 and read the air
// pressure on input 6. It declares checksHold, tiesHold, init and step.
struct scaircd_block {  // SCAIRCD
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(1, "Air inlet temperature"),
            in::irradiance(2, "Irradiance on the collector plane"),
            in::airCelsius(3, "Ambient temperature"),
            in::windSpeed(4, "Wind speed"),
            in::airPressure(6, "Air pressure")};
    };
    struct P : aircollector::Parameters {
        // The own rows continue the shared enum from count, 18: backThickness 18, backDensity 19,
        // backHeatCapacity 20, finDensity 21 and finHeatCapacity 22. buildTable<5> appends them in
        // that order, giving 23 rows. A further row needs N raised and the enum extended together.
        enum : int { backThickness = count, backDensity, backHeatCapacity, finDensity, finHeatCapacity };
        // Row 8's label here names the absorber and the fins together, where SCAIRC's names the
        // fins between the channels.
        static constexpr auto table = aircollector::buildTable<5>(
            "Thickness of the absorber and the fins",
            {{plausible(usual::sheetThickness, {"Back-plate thickness", "m", block::above(0), code::badSize}),
              plausible(usual::solidDensity, {"Back-plate density", "kg/m$^3$", block::above(0), code::badCapacity}),
              plausible(usual::solidSpecificHeat,
                        {"Back-plate specific heat capacity", "J/(kg K)", block::above(0), code::badCapacity}),
              plausible(usual::solidDensity,
                        {"Density of absorber and fins", "kg/m$^3$", block::above(0), code::badCapacity}),
              plausible(usual::solidSpecificHeat, {"Specific heat capacity of absorber and fins", "J/(kg K)",
                                                   block::above(0), code::badCapacity})}});
    };
    using View = block::View<table::st0029, P>;
    // A call at the time of the one before keeps that call's step and ignores its own
    // inputs: the first pass of a loop would decide the step.
    static constexpr bool kAdvancesPerCall = true;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// HXXI reads the supply and exhaust air, each a temperature bounded from -100 to 100 degC, with
// slips for digits and kelvin, and a relative humidity as a fraction.
struct hxxi_block {  // HXXI
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Supply-air inlet temperature", in::kCelsius, block::within(-100.0f, 100.0f), block::slip::digits, block::slip::kelvin},
            in::fraction(1, "Supply-air inlet relative humidity"),
            {2, "Exhaust-air inlet temperature", in::kCelsius, block::within(-100.0f, 100.0f), block::slip::digits, block::slip::kelvin},
            in::fraction(3, "Exhaust-air inlet relative humidity")};
    };
    struct P {
        // Seventeen rows: channel count, height, width and length for each side, then plate
        // thickness, channel kind, rib thickness, the two rib counts, conductivity, the two cell
        // counts and the air pressure at row 16.
        enum : int {
            supplyChannels, supplyHeight, supplyWidth, supplyLength,
            exhaustChannels, exhaustHeight, exhaustWidth, exhaustLength,
            plate, kind, ribThickness, supplyRibs, exhaustRibs, conductivity, u, v, pressure
        };
        // Counts are taken by their whole parts; the grid holds at most 199 cells a side.
        static constexpr block::Bound kChannels{.low = 1.0f, .high = 1e9f, .belowHigh = true};
        // kCells excludes 200, so after truncation 1 to 199 cells pass: 199.9 counts as 199.
        // kChannels works the same way up to just below 1e9.
        static constexpr block::Bound kCells{.low = 1.0f, .high = 200.0f, .belowHigh = true};
        // The ribs are read only when the channels are ribbed: checked at initialisation
        // together with the kind of channels.
        static constexpr block::Param table[] = {
            {"Supply-air channels", "-", kChannels, code::badGridCount},
            plausible(usual::channelSize, {"Height of a supply-air channel", "m", block::above(0), code::badSize}),
            plausible(usual::channelSize, {"Width of a supply-air channel", "m", block::above(0), code::badSize}),
            plausible(usual::moduleLength, {"Length of a supply-air channel", "m", block::above(0), code::badSize}),
            {"Exhaust-air channels", "-", kChannels, code::badGridCount},
            plausible(usual::channelSize, {"Height of an exhaust-air channel", "m", block::above(0), code::badSize}),
            plausible(usual::channelSize, {"Width of an exhaust-air channel", "m", block::above(0), code::badSize}),
            plausible(usual::moduleLength, {"Length of an exhaust-air channel", "m", block::above(0), code::badSize}),
            plausible(usual::sheetThickness, {"Plate thickness", "m", block::above(0), code::badSize}),
            {"Kind of channels", "-", block::finite(), code::parameterNotFinite},
            {"Rib thickness", "m"},
            {"Ribs across a supply-air channel", "-"},
            {"Ribs across an exhaust-air channel", "-"},
            {"Conductivity of plate and ribs", "W/(m K)", block::above(0), code::badThermalConductivity},
            {"Cells across the supply-air flow", "-", kCells, code::badGridCount},
            {"Cells across the exhaust-air flow", "-", kCells, code::badGridCount},
            plausible(usual::airPressure, {"Air pressure", "Pa", block::above(0), code::badAirPressure}),
        };
    };
    using View = block::View<table::st0017, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// HXC reads the two inlet temperatures on inputs 0 and 1. step is its only routine.
struct hxc_block {  // HXC
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Inlet temperature of stream 1"),
            in::celsius(1, "Inlet temperature of stream 2")};
    };
    struct P {
        // The effectiveness (row 0) must be a fraction. The running value (row 1) may be any
        // finite number.
        enum : int { effectiveness, running };
        static constexpr block::Param table[] = {
            // Beyond 0 to 1 a stream leaves past the other's inlet, or away from it.
            {"Temperature effectiveness $\\varepsilon$", "-", block::fraction(), code::badEffectiveness},
            {"Value of output 3 while running", "any unit", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0005, P>;
    static void step(View& b);
};
// HXS reads the hot and cold sides, each an inlet temperature and a mass flow. It declares init,
// takeChange and step.
struct hxs_block {  // HXS
    struct In {
        static constexpr block::InputRule rules[] = {
            in::celsius(0, "Hot-side inlet temperature"),
            in::massFlow(1, "Hot-side mass flow"),
            in::celsius(2, "Cold-side inlet temperature"),
            in::massFlow(3, "Cold-side mass flow")};
    };
    struct P {
        // arrangement is bounded by mode(3). UA and both heat capacities must lie above 0.
        enum : int { arrangement, ua, cpHot, cpCold };
        static constexpr block::Param table[] = {
            {"Flow arrangement", "-", block::mode(3), code::badMode},
            {"Heat-transfer coefficient times area UA", "W/K", block::above(0), code::badTransferCapacity},
            plausible(usual::fluidSpecificHeat, {"Specific heat capacity of the hot stream", "J/(kg K)", block::above(0),
                                                 code::badStreamHeatCapacity}),
            plausible(usual::fluidSpecificHeat, {"Specific heat capacity of the cold stream", "J/(kg K)", block::above(0),
                                                 code::badStreamHeatCapacity}),
        };
    };
    using View = block::View<table::st0015, P>;
    static void init(View& b);
    // What init derives from the parameters is all it does: it serves after a change too.
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};

// PVTCOOL has ten input rules over indices 0 to 15. The two irradiances are in kJ/(h m2) with
// factor 3.6, since 1 W/m2 is 3.6 kJ/(h m2). The pressure is in hPa, from 300 to 1200, with slips
// for kPa or bar and for Pa. The humidity is in percent, from 0 to 100, and the fluid mass flow in
// kg/h.
struct pvtcool_block {  // PVTCOOL
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Global irradiance on the collector plane", "kJ/(h m$^2$)", 3.6f),
            in::irradiance(1, "Beam irradiance on the collector plane", "kJ/(h m$^2$)", 3.6f),
            in::airCelsius(5, "Ambient temperature"),
            {6, "Ambient pressure", "hPa", block::within(300.0f, 1200.0f), "given in kPa or bar instead of hPa", "given in Pa instead of hPa"},
            {7, "Relative humidity of the ambient air", "\\%", block::within(0.0f, 100.0f), block::slip::negative, block::slip::digits},
            in::airCelsius(8, "Sky temperature"),
            in::windSpeed(9, "Wind speed"),
            in::celsius(12, "Inlet temperature of the fluid"),
            in::massFlow(13, "Mass flow of the fluid", "kg/h"),
            in::airCelsius(15, "Ground temperature")};
    };
    struct P {
        // Thirty enumerators for thirty rows in the same order. The model admits 1 up to but not
        // including 5, and the collector area must be at least 0.5 m2. eta0, the absorptance, the
        // surface emissivity and transmittance, the PV efficiency and the ground emissivity must
        // each be a fraction.
        enum : int {
            model, pvModel, ukMode, uiMode, aa, beta, gammaa, eta0, bu, b1, b2, alphath, epsalpha, ceff, cf, kdth,
            unrth, ugf, epspv, taupv, kdpv, unrpv, etastc, ik, impp, ul, umpp, ct, relax, epsgr
        };
        // Every parameter a finite number. The PV model and its characteristic are read by
        // the PV models alone: initialisation checks them together with the model.
        static constexpr block::Param table[] = {
            {"Model", "-", {.low = 1.0f, .high = 5.0f, .belowHigh = true}, code::badMode},
            {"PV model", "-", block::finite(), code::parameterNotFinite},
            {"Outer convective coefficient", "-", block::finite(), code::parameterNotFinite},
            {"Coefficient between absorber and fluid", "-", block::finite(), code::parameterNotFinite},
            // Its smallest, one segment of the collector, is 0.5 m2.
            plausible(block::usually(0.5f, 1.0e6f, block::slip::digits, block::slip::squareCentimetres),
                      {"Collector area", "m$^2$", block::atLeast(0.5f), code::areaBelowSegment}),
            {"Tilt angle", "degrees", block::finite(), code::parameterNotFinite},
            {"Azimuth of the collector", "degrees", block::finite(), code::parameterNotFinite},
            {"Zero-loss efficiency $\\eta_0$", "-", block::fraction(), block::frameCode::badFraction},
            {"Wind dependence $b_u$ of the zero-loss efficiency", "s/m", block::finite(), code::parameterNotFinite},
            {"Heat-loss coefficient $b_1$", "W/(m$^2$ K)", block::finite(), code::parameterNotFinite},
            {"Wind-dependent heat-loss coefficient $b_2$", "J/(m$^3$ K)", block::finite(), code::parameterNotFinite},
            {"Absorptance", "-", block::fraction(), block::frameCode::badFraction},
            {"Factor of the long-wave balance in the net irradiance", "-", block::finite(), code::parameterNotFinite},
            plausible(usual::areaHeatCapacityKilo,
                      {"Effective heat capacity per area", "kJ/(m$^2$ K)", block::above(0), code::badCapacity}),
            plausible(usual::fluidSpecificHeatKilo,
                      {"Specific heat capacity of the fluid", "kJ/(kg K)", block::above(0), code::badCapacity}),
            {"Diffuse-irradiance modifier", "-", block::finite(), code::parameterNotFinite},
            {"Incidence-angle-modifier model", "-", block::finite(), code::parameterNotFinite},
            {"Heat-transfer coefficient between absorber and surface layer", "W/(m$^2$ K)", block::finite(),
             code::parameterNotFinite},
            {"Long-wave emissivity of the surface", "-", block::fraction(), block::frameCode::badFraction},
            {"Transmittance of the surface layer", "-", block::fraction(), block::frameCode::badFraction},
            {"Diffuse-irradiance modifier", "-", block::finite(), code::parameterNotFinite},
            {"Incidence-angle-modifier model", "-", block::finite(), code::parameterNotFinite},
            {"PV efficiency at standard test conditions", "-", block::fraction(), block::frameCode::badFraction},
            {"Short-circuit current", "A", block::finite(), code::parameterNotFinite},
            {"Current at the maximum power point", "A", block::finite(), code::parameterNotFinite},
            {"Open-circuit voltage", "V", block::finite(), code::parameterNotFinite},
            {"Voltage at the maximum power point", "V", block::finite(), code::parameterNotFinite},
            {"Temperature coefficient of the PV", "\\%/K", block::finite(), code::parameterNotFinite},
            {"Relaxation factor of the iteration of models 2 to 4", "-", block::finite(), code::parameterNotFinite},
            {"Long-wave emissivity of the ground", "-", block::fraction(), block::frameCode::badFraction,
             block::orDefault(0.0f)},
        };
    };
    using View = block::View<table::st0044, P>;
    // Every call advances the collector by its own time step, a repeated one too.
    static constexpr bool kAdvancesPerCall = true;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
    static void last(View& b);
};
// PVT reads the irradiance, ambient temperature, wind speed and inside temperature on inputs 0, 1,
// 2 and 4. It has thirteen rows and declares init, step and last.
struct pvt_block {  // PVT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Irradiance on the module"),
            in::airCelsius(1, "Ambient temperature"),
            in::windSpeed(2, "Wind speed"),
            in::airCelsius(4, "Temperature of the inside space behind the wall")};
    };
    struct P {
        enum : int {
            length, gapDepth, thickness, efficiency, frontEmissivity, backEmissivity, absorptance, transmittance,
            conductivity, gapWidth, wallAbsorptance, wallEmissivity, wallResistance
        };
        // kEmissivity excludes 0 and includes 1, so an emissivity of 0 is refused for the module's
        // front and back and for the wall alike.
        static constexpr block::Bound kEmissivity{.low = 0, .high = 1, .aboveLow = true};
        static constexpr block::Param table[] = {
            plausible(usual::facadeLength,
                      {"Characteristic length of the convection coefficients", "m", block::above(0), code::badSize}),
            plausible(usual::channelSize, {"Gap depth", "m", block::above(0), code::badSize}),
            plausible(usual::wallThickness, {"Module thickness", "m", block::finite(), code::parameterNotFinite}),
            {"Electrical efficiency of the module", "-", block::fraction(), block::frameCode::badFraction},
            {"Emissivity of the module front", "-", kEmissivity, code::badOpenEmissivity},
            {"Emissivity of the module back", "-", kEmissivity, code::badOpenEmissivity},
            {"Absorptance of the module", "-", block::fraction(), block::frameCode::badFraction},
            {"Transmittance of the module", "-", block::fraction(), block::frameCode::badFraction},
            {"Thermal conductivity of the module", "W/(m K)", block::above(0), code::badConductivityAbove},
            plausible(usual::facadeLength, {"Gap width", "m", block::above(0), code::badSize}),
            {"Absorptance of the wall", "-", block::fraction(), block::frameCode::badFraction},
            {"Emissivity of the wall", "-", kEmissivity, code::badOpenEmissivity},
            {"Thermal resistance of the wall", "m$^2$ K/W", block::atLeast(0), code::badResistance},
        };
    };
    using View = block::View<table::st0002, P>;
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};

// DECCTL reads the outdoor, room, last-pass supply and heater inlet temperatures on inputs 0, 1, 3
// and 4. It declares init, step and last.
struct decctl_block {  // DECCTL
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Outdoor-air temperature"),
            in::airCelsius(1, "Room temperature"),
            in::celsius(3, "Supply-air temperature the plant reached in the last pass"),
            in::celsius(4, "Heater inlet temperature")};
    };
    struct P {
        enum : int {
            // The nominal flow must lie above 0 and the heater power at least 0. The search
            // tolerance, step count and full-flow switch need only be finite.
            minimumSupply, stageSevenInlet, maximumOutlet, nominalFlow, heaterFlow,
            maximumPower, tolerance, searchSteps, minimumFlow, fullFlow
        };
        static constexpr block::Param table[] = {
            plausible(usual::airTemperature,
                      {"Minimum supply temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature, {"Heater inlet temperature above which stage 7 sets switch B", "degC",
                                                  block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Maximum heater outlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::airVolumeFlow, {"Nominal air flow", "m$^3$/h", block::above(0), code::parameterNotAbove}),
            plausibleOrNone(usual::airVolumeFlow,
                            {"Heater air flow", "m$^3$/h", block::finite(), code::parameterNotFinite}),
            {"Maximum heater power", "kW", block::atLeast(0), code::badHeaterPower},
            {"Temperature tolerance of the heater search", "K", block::finite(), code::parameterNotFinite},
            {"Largest number of steps of the heater search", "-", block::finite(), code::parameterNotFinite},
            block::plausibleOrOff(usual::airVolumeFlow,
                                  {"Minimum air flow", "m$^3$/h", block::finite(), code::parameterNotFinite}),
            {"Full air flow when the outdoor air is too warm", "-", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0022, P>;
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// DECCTY reads DECCTL's inputs plus the heater outlet on input 5. Its rows stand in another order,
// so a name shared with DECCTL is not a shared index: minimumFlow is row 4 here and row 8 in
// DECCTL.
struct deccty_block {  // DECCTY
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Outdoor-air temperature"),
            in::airCelsius(1, "Room temperature"),
            in::celsius(3, "Supply-air temperature the plant reached in the last pass"),
            in::celsius(4, "Heater inlet temperature"),
            in::celsius(5, "Heater outlet temperature put out while no heater mode is active")};
    };
    struct P {
        // Row 2 is Not used, but unlike the Not used rows elsewhere it is still held to be finite.
        enum : int { minimumSupply, heaterOutlet, unused, nominalFlow, minimumFlow, heaterFlow, heaterPower, tolerance,
                     searchSteps, continuous };
        static constexpr block::Param table[] = {
            plausible(usual::airTemperature,
                      {"Minimum supply temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Maximum heater outlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            {"Not used", "-", block::finite(), code::parameterNotFinite},
            plausible(usual::airVolumeFlow, {"Nominal air flow", "m$^3$/h", block::above(0), code::parameterNotAbove}),
            block::plausibleOrOff(usual::airVolumeFlow,
                                  {"Minimum air flow", "m$^3$/h", block::finite(), code::parameterNotFinite}),
            block::plausibleOrOff(usual::airVolumeFlow,
                                  {"Heater air flow", "m$^3$/h", block::finite(), code::parameterNotFinite}),
            {"Maximum heater power", "kW", block::atLeast(0), code::badHeaterPower},
            {"Temperature tolerance of the level search", "K", block::finite(), code::parameterNotFinite},
            {"Largest number of steps of the level search", "-", block::finite(), code::parameterNotFinite},
            {"Continuous level search in stages 5 to 7 when not 0", "-", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0038, P>;
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// COOLTW has rules for inputs 0, 2 and 3, with the water inlet bounded from 0 to 100 degC. It
// declares tiesHold, init, step and last.
struct cooltw_block {  // COOLTW
    struct In {
        static constexpr block::InputRule rules[] = {
            // A relative humidity above 1 it warns of itself.
            in::airCelsius(0, "Ambient air temperature"),
            // Liquid water open to the air: it freezes below 0 degC and boils near 100 degC.
            {2, "Water inlet temperature", in::kCelsius, block::within(0.0f, 100.0f), block::slip::digits,
             block::slip::kelvin},
            in::massFlow(3, "Water mass flow")};
    };
    struct P {
        // Ten rows. The packing height is the one row bounded on both sides by open limits,
        // kLowestPacking and kHighestPacking. The design flow must lie above 0, and both make-up
        // rows carry the same label and unit.
        enum : int { designPower, designInlet, designOutlet, designFlow, designAir, designWetBulb, fanPower, packing,
                     makeUpFirst, makeUpSecond };
        // The packing fit's two zeros as floats: between them, and only there, the fit is
        // positive.
        static constexpr float kLowestPacking = -0x1.da77d4p-3f, kHighestPacking = 0x1.3c5fdp+1f;
        static constexpr block::Param table[] = {
            {"Design cooling power", "kW", block::finite(), code::parameterNotFinite},
            plausible(usual::serviceTemperature,
                      {"Design water inlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::serviceTemperature,
                      {"Design water outlet temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausible(usual::designFlow, {"Design water mass flow", "kg/s", block::above(0), code::parameterNotAbove}),
            {"Design air temperature", "degC", block::finite(), code::parameterNotFinite},
            plausible(usual::airTemperature,
                      {"Design wet-bulb temperature", "degC", block::finite(), code::parameterNotFinite}),
            {"Fan power at full speed", "any unit", block::finite(), code::parameterNotFinite},
            {"Packing height", "m",
             block::Bound{.low = kLowestPacking, .high = kHighestPacking, .aboveLow = true, .belowHigh = true},
             code::packingDoesNotCool},
            {"Make-up water per unit of rejected heat", "kg/h per kW", block::finite(), code::parameterNotFinite},
            {"Make-up water per unit of rejected heat", "kg/h per kW", block::finite(), code::parameterNotFinite},
        };
    };
    using View = block::View<table::st0030, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// HXEARTH reads the air inlet on input 2 and the annual mean surface temperature on input 4. It
// declares tiesHold, init, takeChange and step.
struct hxearth_block {  // HXEARTH
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(2, "Air inlet"),
            in::airCelsius(4, "Mean temperature of the soil's surface over the year")};
    };
    struct P {
        // Nineteen rows. The segment count is a whole number from 0 to kMostSegments, so 0 passes.
        // The pipe count must lie above 0 but is not required to be whole. The weighting factor
        // must be at least 0.
        enum : int { depth, soilDensity, soilHeatCapacity, soilConductivity, radius, length, fanEfficiency, fanPosition,
                     dampingLength, segments, shapeSpacing, buildingResistance, buildingTemperature,
                     buildingDistance, pipes, pipeDistance, weight, peakDay, amplitude };
        static constexpr float kMostSegments = 10000.0f;
        static constexpr block::Param table[] = {
            plausible(usual::burialDepth, {"Pipe depth", "m", block::finite(), code::parameterNotFinite}),
            plausible(usual::soilDensity, {"Soil density", "kg/m$^3$", block::above(0), code::parameterNotAbove}),
            plausible(usual::solidSpecificHeat,
                      {"Soil specific heat capacity", "J/(kg K)", block::above(0), code::parameterNotAbove}),
            {"Soil thermal conductivity", "W/(m K)", block::above(0), code::soilConductivity},
            plausible(usual::pipeDiameter, {"Pipe radius", "m", block::above(0), code::parameterNotAbove}),
            plausible(usual::pipeLength, {"Pipe length", "m", block::above(0), code::parameterNotAbove}),
            {"Fan efficiency", "-", block::finite(), code::parameterNotFinite},
            {"Fan position", "-", block::finite(), code::parameterNotFinite},
            plausible(usual::dampingLength,
                      {"Damping length of the ambient influence", "m", block::above(0), code::parameterNotAbove}),
            {"Number of segments", "-", block::whole(0, kMostSegments), code::badEarthSegments},
            plausible(usual::spacing, {"Depth of a second isothermal plane below the pipe", "m", block::finite(),
                                       code::parameterNotFinite}),
            {"Building coupling resistance", "-", block::finite(), code::parameterNotFinite},
            plausible(usual::airTemperature,
                      {"Building temperature", "degC", block::finite(), code::parameterNotFinite}),
            plausibleOrNone(usual::spacing,
                            {"Distance from the building", "m", block::finite(), code::parameterNotFinite}),
            {"Number of parallel pipes", "-", block::above(0), code::parameterNotAbove},
            plausibleOrNone(usual::spacing,
                            {"Distance between parallel pipes", "m", block::finite(), code::parameterNotFinite}),
            {"Soil-to-pipe weighting factor", "-", block::atLeast(0), code::parameterBelow},
            plausible(usual::dayOfYear, {"Day of the year on which the surface temperature is highest", "d",
                                         block::finite(), code::parameterNotFinite}),
            {"Amplitude of the annual wave of the surface temperature", "K", block::finite(), code::parameterNotFinite,
             block::orDefault(0.0f)},
        };
    };
    using View = block::View<table::st0031, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    // takeChange only calls init, so after a parameter change everything init sets is set again,
    // including any state it starts.
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};

}  // namespace vireo::st

#endif
