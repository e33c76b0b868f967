// The block routines of libVireoEM: physics only, over a typed view of the block arrays.
// The identity table (table.h) names each of them; the frame does identification and
// dispatch. A block keeps state between calls only in its own arrays.
#ifndef VIREO_EM_BLOCKS_H
#define VIREO_EM_BLOCKS_H

#include "BlockFrame.h"
#include "eastward.h"
#include "messages.h"
#include "table.h"
#include "tilted.h"

namespace vireo::em {

using block::BlockView;
using block::IdentifyOnly;
using block::Rule;
namespace in = block::input;

// Rows that several tables share: a site, checked by checkSite among the block's checks
// (in the convention of the name the block was placed under), and the weather generators'
// daily model, whose pair of autocorrelations each generator checks as a pair.
namespace rows {
// Carries only a name and a unit, with no range or error code. The same object sits in the tables
// of GOH, SEDES3, the four generators and MOONAE2, so a change here reaches all of them at once.
inline constexpr block::Param latitude{"Latitude", "degrees"};
inline constexpr block::Param longitude{"Longitude", "degrees"};
inline constexpr block::Param timeZone{"Time zone", "h"};
// GENG and GENGD use this row as it is. GENGT declares its own row under the same name with only a
// finite() check, so a factor of 12 passes there but fails here with badVarianceFactor.
inline constexpr block::Param varianceFactor{"Variance factor on the variance of the daily clearness index", "-",
                                             block::within(0, 10), code::badVarianceFactor};
// Closed at both ends. For example, -1.0 and 1.0 pass and 1.2 fails with badYearFactor. GENGT
// again swaps in a row that only requires a finite number.
inline constexpr block::Param yearFactor{"Year-to-year factor", "-", block::within(-1, 1), code::badYearFactor};
// Beyond these bounds the series' innovations have no real spread (or none at all), and
// its months can never meet their targets.
inline constexpr block::Param lag1{"Lag-1 autocorrelation r1 of the daily values", "-",
                                   {.low = -1, .high = 1, .aboveLow = true, .belowHigh = true}, code::badLag1};
// Has no bounds of its own. Unlike r1, which shuts out exactly -1 and 1, r2 is judged only in the
// tiesHold of GENG, GENGD and GENGT. GENGH takes no autocorrelations at all.
inline constexpr block::Param lag2{"Lag-2 autocorrelation r2", "-"};
// No range, so any number is taken as a seed. It is the last of the shared model rows in all four
// generators' tables.
inline constexpr block::Param seed{"Seed of the random numbers", "-"};
}  // namespace rows

// Reads the wavelength at input 0 and the temperature at input 1. The wavelength must be strictly
// positive, and a negative or mis-scaled value is reported through its two slips.
struct planck_block {  // PLANCK
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Wavelength in micrometres", "form 0", block::above(0), block::slip::negative, block::slip::digits},
            in::kelvin(1, "Temperature")};
    };
    struct P {
        // Each enumerator follows its row's place in table, here and in every P of this header
        // (form is table[0]). A new row needs its enumerator added at the same place.
        enum : int { form };
        static constexpr block::Param table[] = {{"Form", "-", block::mode(2), code::badMode}};
    };
    using View = block::View<table::em0001, P>;
    static void init(View& b);
    // What init derives from the parameters is all it does: it serves after a change too.
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Needs only the day of the year at input 0. The formula mode admits two choices, and a change
// reruns init just as for PLANCK.
struct e0_block {  // E0 GON
    struct In {
        static constexpr block::InputRule rules[] = {
            in::dayOfYear(0, "Day of the year")};
    };
    struct P {
        enum : int { formula };
        static constexpr block::Param table[] = {{"Formula", "-", block::mode(2), code::badMode}};
    };
    using View = block::View<table::em0002, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Same shape as E0 GON, except that the fit mode admits six choices. Every fit takes the day of
// the year from input 0.
struct et_block {  // ET
    struct In {
        static constexpr block::InputRule rules[] = {
            in::dayOfYear(0, "Day of the year")};
    };
    struct P {
        enum : int { fit };
        static constexpr block::Param table[] = {{"Fit", "-", block::mode(6), code::badMode}};
    };
    using View = block::View<table::em0003, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Only inputs 4, 6, 7, 8 and 9 carry rules, and the list gives 7 before 6. The soiling loss at 9
// must be a fraction, and tilt and incidence share the zenith-angle rule.
struct gtloss_block {  // GTLOSS
    struct In {
        static constexpr block::InputRule rules[] = {
            in::zenith(4, "Surface tilt"),
            in::elevation(7, "Sun elevation"),
            in::sunAzimuth(6, "Sun azimuth from north through east"),
            in::zenith(8, "Incidence angle of the beam on the surface"),
            in::fraction(9, "Soiling loss at normal incidence")};
    };
    struct P {
        // Only model and skyDiffuse carry a mode check in the table. The ASHRAE coefficient, the
        // three thicknesses and the two interval counts have none there, so a bad value for the
        // chosen model is caught in checksHold or tiesHold.
        enum : int { model, skyDiffuse, b0, layer1, layer2, layer3, azimuthIntervals, elevationIntervals };
        // The others count only for some models, or with the sky integration: each is
        // checked by hand where its model or integration reads it.
        static constexpr block::Param table[] = {
            {"Optical model", "-", block::mode(4), code::badGlazingModel},
            {"Sky diffuse", "-", block::mode(2), code::badDiffuseTreatment},
            {"ASHRAE coefficient b0", "-"},
            {"Thickness of layer 1", "length"},
            {"Thickness of layer 2", "length"},
            {"Thickness of layer 3 or of the film", "length"},
            {"Number of azimuth intervals of the sky integration", "-"},
            {"Number of elevation intervals of the sky integration", "-"},
        };
    };
    using View = block::View<table::em0004, P>;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Month, day and clock hour come from inputs 1 to 3 with calendar rules, and input 0 has no rule.
// SUNAE2 reuses this struct as eastward<sunae_block, 2, 3>, and 2 and 3 are exactly P::longitude
// and P::timeZone.
struct sunae_block {  // SUNAE
    struct In {
        static constexpr block::InputRule rules[] = {
            in::month(1, "Month"),
            in::dayOfMonth(2, "Day of the month"),
            in::hourOfDay(3, "Hour of the clock time")};
    };
    struct P {
        enum : int { series, latitude, longitude, timeZone };
        // The site is checked by checkSite, in the convention it is given in.
        static constexpr block::Param table[] = {
            {"Series", "-", block::mode(3), code::badMode},
            {"Latitude", "degrees"},
            {"Longitude", "degrees"},
            {"Time zone", "h"},
        };
    };
    using View = block::View<table::em0006, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
    static void last(View& b);
};
// Takes no parameters, so View has no P and no takeChange is declared. It still has an init of its
// own.
struct inang_block {  // INANGE INANGH
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Latitude", "degrees", block::within(-90.0f, 90.0f), block::slip::angleUnit, block::slip::angleUnit},
            in::zenith(1, "Surface tilt"),
            // The sun's declination never leaves the tropics.
            {3, "Declination of the sun", "degrees", block::within(-23.5f, 23.5f), block::slip::angleUnit, block::slip::angleUnit}};
        // The second set drops latitude and declination. It reads the sun's azimuth at 3 and its
        // elevation at 4 instead, while input 1, the tilt, has the same rule in both sets.
        static constexpr block::InputRule inangh[] = {in::zenith(1, "Surface tilt"),
                                                      in::sunAzimuth(3, "Sun azimuth from north through east"),
                                                      in::elevation(4, "Sun elevation above the horizon")};
        // The place in this array picks the rule set: 0 is rules and 1 is inangh. Reordering it
        // swaps which inputs each form checks.
        static constexpr std::span<const block::InputRule> forms[] = {rules, inangh};
    };
    using View = block::View<table::em0007>;
    static void init(View& b);
    static void step(View& b);
};
// The diffuse rule takes a third argument of 0, the same number as the global irradiance's index,
// as in KN. Inputs 3 and 5 carry no rule.
struct gh2gt_block {  // GH2GT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Global irradiance on the horizontal G"),
            in::diffuse(1, "Diffuse irradiance on the horizontal Dh", 0),
            in::zenith(2, "Tilt of the surface from the horizontal"),
            in::fraction(4, "Ground reflectance"),
            in::month(6, "Month"),
            in::dayOfMonth(7, "Day of the month"),
            in::hourOfDay(8, "Hour of the clock time")};
    };
    struct P {
        // longitude at 2 and timeZone at 3 match the 2 and 3 passed to eastward for GH2GT2. In
        // every eastward alias below, the numbers match the positions of longitude and time zone
        // in that block's P.
        enum : int { model, latitude, longitude, timeZone };
        // The site is checked as SUNAE's.
        static constexpr block::Param table[] = {
            {"Sky-diffuse model", "-", block::mode(kSkyModels), code::badModel},
            {"Latitude", "degrees"},
            {"Longitude", "degrees"},
            {"Time zone", "h"},
        };
    };
    using View = block::View<table::em0008, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
    static void last(View& b);
};
// The global may go down to -50 W/m², while the extraterrestrial input's floor is 0, so slightly
// negative measured globals pass. Inputs 3 and 4 are labelled as used by model 7.
struct g2gdh_block {  // G2GDH
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Global irradiance on the horizontal", "W/m$^2$", block::atLeast(-50.0f), block::slip::negative, block::slip::digits},
            {1, "Extraterrestrial irradiance on the horizontal", "W/m$^2$", block::atLeast(0.0f), block::slip::negative, block::slip::digits},
            in::airCelsius(3, "Model 7"),
            in::fraction(4, "Model 7")};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::mode(8), code::badModel}};
    };
    using View = block::View<table::em0009, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void last(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Daily counterpart of G2GDH, with six models and irradiations in J/m². The extraterrestrial value
// may be zero but not negative.
struct g2gdd_block {  // G2GDD
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiation(0, "Daily global irradiation on the horizontal", 1),
            {1, "Daily extraterrestrial irradiation on the horizontal", "J/m$^2$", block::atLeast(0.0f), block::slip::negative, block::slip::digits}};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::mode(6), code::badModel}};
    };
    using View = block::View<table::em0010, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void last(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Laid out like G2GDD, for monthly means of daily values. In what is declared here, the two differ
// only in their labels and identity.
struct g2gdm_block {  // G2GDM
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiation(0, "Monthly mean daily global irradiation on the horizontal", 1),
            {1, "Monthly mean daily extraterrestrial irradiation on the horizontal", "J/m$^2$", block::atLeast(0.0f), block::slip::negative, block::slip::digits}};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::mode(6), code::badModel}};
    };
    using View = block::View<table::em0011, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void last(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Declares neither init nor takeChange, so its site rows reach only checksHold, step and last.
// GOH2 passes 1 and 2, the places of longitude and time zone in P.
struct goh_block {  // GOH
    struct In {
        static constexpr block::InputRule rules[] = {
            in::month(1, "Month"),
            in::dayOfMonth(2, "Day of the month"),
            in::hourOfDay(3, "Hour of the clock time")};
    };
    struct P {
        enum : int { latitude, longitude, timeZone };
        // The site is checked by checkSite, in the convention it is given in.
        static constexpr block::Param table[] = {rows::latitude, rows::longitude, rows::timeZone};
    };
    using View = block::View<table::em0012, P>;
    static bool checksHold(View& b);
    static void step(View& b);
    static void last(View& b);
};
// Unlike most blocks here, takeChange is declared on its own rather than forwarding to init. Its
// work after a change is therefore not shown to match init's.
struct gmean_block {  // GMEAN
    // A month outside 1 to 12 it warns of itself.
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Daily mean of the global irradiance over 24 hours"),
            in::hourOfDay(2, "Hour of the day in solar time")};
    };
    struct P {
        enum : int { model, latitude };
        // GMEAN has no longitude or time zone rows. Its latitude carries its own -90 to 90 range
        // with badLatitude instead.
        static constexpr block::Param table[] = {{"Model", "-", block::mode(2), code::badMode},
                                                 {"Latitude", "degrees", block::within(-90, 90), code::badLatitude}};
    };
    using View = block::View<table::em0013, P>;
    static void init(View& b);
    static void takeChange(View& b);
    static void step(View& b);
};
// Has no parameters and no init, only step over the four checked inputs 0 to 3.
struct gbn2gbt_block {  // GBN2GBT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Beam irradiance normal to the sun's rays"),
            in::sunAzimuth(1, "Sun azimuth from north through east"),
            in::elevation(2, "Sun elevation above the horizon"),
            in::zenith(3, "Tilt of the surface from the horizontal")};
    };
    using View = block::View<table::em0019>;
    static void step(View& b);
};
// Extends SUNAE's rows with an averaging interval and a sub-step count. The interval is only
// judged plausible from 0 to 1440 minutes, with slips for a negative value or for seconds typed as
// minutes, such as 3600 for an hour.
struct sunaea_block {  // SUNAEA
    struct In {
        static constexpr block::InputRule rules[] = {
            in::month(1, "Month"),
            in::dayOfMonth(2, "Day of the month"),
            in::hourOfDay(3, "Hour of the clock time")};
    };
    struct P {
        // Unlike SUNAE's mode(3), series has no range in the table, so any check of it falls to
        // checksHold. The sub-step count must be a whole number from 0 to 100000.
        enum : int { series, latitude, longitude, timeZone, interval, subSteps };
        // The site is checked as SUNAE's.
        static constexpr block::Param table[] = {
            {"Series", "-"},
            {"Latitude", "degrees"},
            {"Longitude", "degrees"},
            {"Time zone", "h"},
            // A day's mean is the longest a sun position is averaged over.
            block::plausible(block::usually(0.0f, 1440.0f, block::slip::negative, block::slip::secondsForMinutes),
                             {"Length of the averaging interval", "min"}),
            // Computed in every step: a mistyped count must not stall the run.
            {"Number of sub-steps over the interval", "-", block::whole(0, 100000), code::badSubSteps},
        };
    };
    using View = block::View<table::em0020, P>;
    static bool checksHold(View& b);
    static void step(View& b);
    static void last(View& b);
};
// No input rules are declared. The row labelled "Not used" carries no check.
struct disgr_block {  // DISGR
    struct P {
        enum : int { variance, unused };
        // The variance is checked only where no input gives it.
        static constexpr block::Param table[] = {{"Variance of the distribution", "-"}, {"Not used", "-"}};
    };
    using View = block::View<table::em0023, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// One struct serves both names in its tag. The angle is bounded 0 to 90 with badShadingAngle,
// distance and width have no table range, and only input 1, the sun elevation, carries a rule.
struct betamax_block {  // BETAMAX SHADF
    struct In {
        static constexpr block::InputRule rules[] = {
            in::elevation(1, "Sun elevation")};
    };
    struct P {
        enum : int { distance, width, angle };
        // The width against the distance is checked by hand, as a pair.
        static constexpr block::Param table[] = {
            {"Distance D between the rows", "any length unit"},
            {"Width L of a row along its slope", "unit of D"},
            {"Angle of the shading geometry", "degrees", block::within(0, 90), code::badShadingAngle},
        };
    };
    using View = block::View<table::em0031, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// No parameters, only init and step. The sun elevation at input 1 is its one checked input.
struct betaopt_block {  // BETAOPT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::elevation(1, "Sun elevation")};
    };
    using View = block::View<table::em0032>;
    static void init(View& b);
    static void step(View& b);
};
// Parameters only, with no input rules and no init. Tilt (0 to 90) and azimuth from south (-90 to
// 90) are range-checked, but the horizontal-surface azimuth is not.
struct betgam_block {  // BETGAM
    struct P {
        enum : int { tilt, azimuth, horizontalAzimuth };
        static constexpr block::Param table[] = {
            {"Tilt of the axis", "degrees", block::within(0, 90), code::badAxisTilt},
            {"Azimuth of the axis as a deviation from south", "degrees", block::within(-90, 90), code::badAxisAzimuth},
            {"Azimuth given for a horizontal surface", "degrees"},
        };
    };
    using View = block::View<table::em0037, P>;
    static void step(View& b);
};
struct phiopt_block {  // PHIOPT
    struct In {
        static constexpr block::InputRule rules[] = {
            in::sunAzimuth(0, "Sun azimuth from north through east"),
            in::elevation(1, "Sun elevation")};
    };
    // The two limits bracket zero: the lower may be at most 0 and the upper at least 0, each
    // falling back to -90 or 90 when left out. For example, -45 and 60 pass, but a lower limit of
    // 10 fails with badRotationLimit.
    struct P {
        enum : int { tilt, azimuthOffset, horizontalAzimuth, lower, upper };
        static constexpr block::Param table[] = {
            {"Tilt of the rotation axis", "degrees"},
            {"Azimuth offset", "degrees"},
            {"Azimuth given to the surface when the turned surface lies horizontal", "degrees"},
            {"Lower limit of the rotation angle", "degrees", {.low = -FLT_MAX, .high = 0}, code::badRotationLimit,
             block::orDefault(-90)},
            {"Upper limit of the rotation angle", "degrees", block::atLeast(0), code::badRotationLimit,
             block::orDefault(90)},
        };
    };
    using View = block::View<table::em0038, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
    static void last(View& b);
};
// The month at input 0 is its only rule. No parameters and no init are declared.
struct dincli_block {  // DINCLI
    struct In {
        static constexpr block::InputRule rules[] = {
            in::month(0, "Month")};
    };
    using View = block::View<table::em0039>;
    static void step(View& b);
};
// One struct serves both directions named in its tag. The unit mode admits two choices, and a
// change reruns init.
struct phi2psi_block {  // PHI2PSI PSI2PHI
    struct P {
        enum : int { unit };
        static constexpr block::Param table[] = {{"Unit of the angle", "-", block::mode(2), code::badAngleUnit}};
    };
    using View = block::View<table::em0041, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};

// Air temperature at input 0 and a two-way model choice. As elsewhere, a change reruns init.
struct tsky_block {  // TSKY
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Air temperature $T_a$")};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::mode(2), code::badMode}};
    };
    using View = block::View<table::em0021, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Takes the altitude in km, from -5 to 100. A value such as 1500, meant as metres, falls outside
// the range and is reported with the metres slip.
struct atm1976_block {  // ATM1976
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Geometric altitude z", "km", block::within(-5.0f, 100.0f), block::slip::digits, "given in m instead of km"}};
    };
    using View = block::View<table::em0024>;
    static void step(View& b);
};
// Three models. A choice outside them reports the generic outOfRange code rather than the badMode
// used by most blocks above.
struct am_block {  // AM
    struct In {
        static constexpr block::InputRule rules[] = {
            in::zenith(0, "Sun zenith angle $\\theta_z$")};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::mode(3), code::outOfRange}};
    };
    using View = block::View<table::em0025, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Five names share this struct and its rules: the point's elevation at input 2 and the sun's at 4.
// There are no parameters, so no takeChange.
struct skyo_block {  // SKYO SKYIO SKYIM SKYIC SKYC
    struct In {
        static constexpr block::InputRule rules[] = {
            in::elevation(2, "Elevation of the point of the sky"),
            in::elevation(4, "Elevation of the sun")};
    };
    using View = block::View<table::em0027>;
    static void init(View& b);
    static void step(View& b);
};
// Declares neither inputs nor parameters, only init and step.
struct skyall_block {  // SKYALL
    using View = block::View<table::em0029>;
    static void init(View& b);
    static void step(View& b);
};
// Uses the same global and diffuse rules as GH2GT at 0 and 1, plus the sun elevation at 2. It has
// no parameters.
struct kn_block {  // KN
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Global irradiance on the horizontal G"),
            in::diffuse(1, "Diffuse irradiance on the horizontal $D_h$", 0),
            in::elevation(2, "Sun elevation $\\alpha$")};
    };
    using View = block::View<table::em0030>;
    static void init(View& b);
    static void step(View& b);
};
// Inputs 0 to 5 all carry rules. The day-of-year rule here gets an explicit "-" unit as its third
// argument.
struct sedes3_block {  // SEDES3
    struct In {
        static constexpr block::InputRule rules[] = {
            {0, "Wavelength", "$\\mu$m", block::above(0), block::slip::negative, block::slip::digits},
            in::irradiance(1, "Global irradiance on the horizontal"),
            // A diffuse irradiance above the global it warns of itself, hour by hour.
            in::irradiance(2, "Diffuse irradiance on the horizontal"),
            in::airCelsius(3, "Dew point"),
            in::dayOfYear(4, "Day of the year", "-"),
            in::hourOfDay(5, "Hour of the day in solar time at the end of the hour")};
    };
    struct P {
        // The shared site rows come first. The site elevation is only judged plausible, and the
        // tilt may run to 180 degrees, so a downward-facing surface passes.
        enum : int { latitude, longitude, timeZone, elevation, tilt };
        // SEDES3 and MOONAE2 set this flag. Neither has an eastward alias in this header.
        static constexpr bool kSiteCountsEast = true;  // checked by checkSite as given
        static constexpr block::Param table[] = {
            rows::latitude, rows::longitude, rows::timeZone,
            block::plausible(block::usual::siteElevation, {"Elevation of the site", "m"}),
            {"Tilt of the surface", "degrees", block::within(0, 180), code::outOfRange},
        };
    };
    using View = block::View<table::em0033, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Two inputs, no parameters, step only: the air temperature and the relative humidity as a
// fraction.
struct tdew_block {  // TDEW
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Air temperature $T_a$"),
            in::fraction(1, "Relative humidity $\\varphi$")};
    };
    using View = block::View<table::em0034>;
    static void step(View& b);
};
// Five correlations. A choice outside them is reported with outOfRange.
struct cowv_block {  // COWV
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Dew point $T_d$")};
    };
    struct P {
        enum : int { correlation };
        static constexpr block::Param table[] = {{"Correlation", "-", block::mode(5), code::outOfRange}};
    };
    using View = block::View<table::em0035, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};
// Only input 1 is checked, from 0 to 15 cm, so a value of 25 typed in mm fails. The model is a
// whole number from -1 to 1, which gives three choices.
struct tauw_block {  // TAUW
    struct In {
        static constexpr block::InputRule rules[] = {
            {1, "Precipitable water", "cm", block::within(0.0f, 15.0f), block::slip::negative, "given in mm instead of cm"}};
    };
    struct P {
        enum : int { model };
        static constexpr block::Param table[] = {{"Model", "-", block::whole(-1, 1), code::outOfRange}};
    };
    using View = block::View<table::em0036, P>;
    static void init(View& b);
    static void takeChange(View& b) { init(b); }
    static void step(View& b);
};

struct genv_block {  // GENV
    // Sets the length of the spectrum row. That row's label names bins 1 to 39 literally, so the
    // label must follow any change here.
    static constexpr int kBins = 39;  // of the spectrum
    struct P {
        // Four enumerators for four rows, three of them ranged: 96 mean wind speeds, kBins
        // spectrum values and 12 monthly cubes around one factor. Every value must be
        // non-negative, and the wind speeds are also judged for plausibility.
        enum : int { speeds, spectrum, factor, cubes };
        static constexpr block::Param table[] = {
            block::ranged(96, block::plausible(block::usual::meanWindSpeed, {"Mean wind speeds", "m/s", block::atLeast(0),
                                                                             code::genvNegativeSpeed})),
            block::ranged(kBins, {"Spectrum values of the frequency bins 1 to 39", "-", block::atLeast(0),
                                  code::genvNegativeSpectrum}),
            {"Factor on the twelve mean cubes that follow", "-", block::atLeast(0), code::genvNegativeCube},
            block::ranged(12, {"Monthly means of the cubed wind speed", "m3/s3", block::atLeast(0),
                               code::genvNegativeCube}),
        };
    };
    // The text gives why the parameters are taken at init. GENV declares no takeChange.
    static constexpr const char* kTakesParametersAtInit = "the year of wind speeds is drawn then";
    using View = block::View<table::em0005, P>;
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// Source picks one of three. The peak day and the factor f need only be finite numbers, and the
// conductivity must be positive.
struct tsoil_block {  // TSOIL
    struct P {
        enum : int { source, peakDay, factor, density, heatCapacity, conductivity, headers, mean, maximum, row };
        // The others count only for one source, and the heat capacity with the density:
        // checked by the block's checks, with the data file the source reads.
        static constexpr block::Param table[] = {
            {"Source of the surface temperatures", "-", block::mode(3), code::tsoilBadSource},
            block::plausible(block::usual::dayOfYear, {"Day of the year on which the surface temperature is highest",
                                                       "d", block::finite(), code::notANumber}),
            {"Factor f on the mean in the amplitude", "-", block::finite(), code::notANumber},
            {"Density of the soil", "kg/m3"},
            {"Specific heat capacity of the soil", "J/(kg K)"},
            {"Thermal conductivity of the soil", "W/(m K)", block::above(0), code::tsoilBadConductivity},
            {"Number of header records of the data file", "-"},
            block::plausible(block::usual::airTemperature, {"Mean surface temperature", "degC"}),
            block::plausible(block::usual::airTemperature, {"Maximum surface temperature", "degC"}),
            {"Row of the built-in table", "-"},
        };
    };
    using View = block::View<table::em0028, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    // takeChange is declared separately here, not as a forward to init.
    static void takeChange(View& b);
    static void step(View& b);
};
// Three inputs and no parameters: the day's mean air temperature, its clearness index as a
// fraction, and the hour.
struct tmean_block {  // TMEAN
    struct In {
        static constexpr block::InputRule rules[] = {
            in::airCelsius(0, "Mean air temperature of the day"),
            in::fraction(1, "Clearness index of the day"),
            in::hourOfDay(2, "Hour of the day")};
    };
    using View = block::View<table::em0014>;
    static void init(View& b);
    static void step(View& b);
};
// Only the monthly mean global at input 0 carries a rule. GENG2 passes 1 and 2, the places of
// longitude and time zone in P.
struct geng_block {  // GENG
    // A month, day or hour the calendar does not have stops the run with the block's own
    // error.
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Monthly mean of the global horizontal irradiance over all hours of the month")};
    };
    struct P {
        enum : int { latitude, longitude, timeZone, varianceFactor, yearFactor, lag1, lag2, seed };
        static constexpr block::Param table[] = {rows::latitude, rows::longitude,  rows::timeZone, rows::varianceFactor,
                                                 rows::yearFactor, rows::lag1, rows::lag2, rows::seed};
    };
    using View = block::View<table::em0015, P>;
    // A month is drawn at its first call, from that call's monthly inputs, and kept.
    static constexpr bool kAdvancesPerCall = true;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// Has the same rows as GENG with a method row first. That shifts longitude and time zone to 2 and
// 3, the numbers GENGD2 passes to eastward.
struct gengd_block {  // GENGD
    // A month, day or hour the calendar does not have stops the run with the block's own
    // error.
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Monthly mean of the global horizontal irradiance over all hours of the month")};
    };
    struct P {
        enum : int { method, latitude, longitude, timeZone, varianceFactor, yearFactor, lag1, lag2, seed };
        static constexpr block::Param table[] = {
            {"Method", "-", block::mode(2), code::badMode},
            rows::latitude, rows::longitude, rows::timeZone, rows::varianceFactor, rows::yearFactor, rows::lag1,
            rows::lag2, rows::seed};
    };
    using View = block::View<table::em0016, P>;
    // A month is drawn at its first call, from that call's monthly inputs, and kept.
    static constexpr bool kAdvancesPerCall = true;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    // Unlike GENG, GENGD declares a takeChange, and it does not forward to init.
    static void takeChange(View& b);
    static void step(View& b);
};
// Takes only the site and the seed, with no variance, year or autocorrelation rows. It also
// declares last, which the monthly generators do not.
struct gengh_block {  // GENGH
    // A month, day or hour the calendar does not have stops the run with the block's own
    // error.
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Mean global horizontal irradiance of the day over 24 hours")};
    };
    struct P {
        enum : int { latitude, longitude, timeZone, seed };
        static constexpr block::Param table[] = {rows::latitude, rows::longitude, rows::timeZone, rows::seed};
    };
    using View = block::View<table::em0017, P>;
    // A day is drawn at its first call, from that call's daily mean, and kept.
    static constexpr bool kAdvancesPerCall = true;
    static bool checksHold(View& b);
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
// Reads four monthly inputs: the global irradiance, the mean air temperature, and the mean daily
// minimum and maximum.
struct gengt_block {  // GENGT
    // A month, day or hour the calendar does not have stops the run with the block's own
    // error; a monthly humidity outside 0 to 1 the block warns of itself (205790).
    struct In {
        static constexpr block::InputRule rules[] = {
            in::irradiance(0, "Monthly mean of the global horizontal irradiance over all hours of the month"),
            in::airCelsius(1, "Monthly mean of the air temperature"),
            in::airCelsius(2, "Monthly mean of the daily minimum temperature"),
            in::airCelsius(3, "Monthly mean of the daily maximum temperature")};
    };
    struct P {
        // The variance and year factors here need only be finite, which is looser than the shared
        // rows. For example, a tolerance of -1 or none becomes 0.1 K, and an attempt count of 0
        // becomes 2000.
        enum : int { latitude, longitude, timeZone, varianceFactor, yearFactor, lag1, lag2, seed, tolerance, repeats };
        static constexpr block::Param table[] = {
            rows::latitude, rows::longitude, rows::timeZone,
            {"Variance factor on the variance of the daily clearness index", "-", block::finite(), code::notANumber},
            {"Year-to-year factor", "-", block::finite(), code::notANumber},
            rows::lag1, rows::lag2, rows::seed,
            // 0 or less, or left out (or no number): the default.
            {"Tolerance of the month's mean temperature", "K", block::any(), {},
             block::orDefault(0.1f, {.low = 0, .aboveLow = true})},
            {"Attempts at a month's temperatures after the first", "-", block::any(), {},
             block::orDefault(2000.0f, {.low = 0, .aboveLow = true})},
        };
    };
    using View = block::View<table::em0022, P>;
    // A month is drawn at its first call, from that call's monthly inputs, and kept.
    static constexpr bool kAdvancesPerCall = true;
    static bool checksHold(View& b);
    static bool tiesHold(View& b);
    static void init(View& b);
    static void step(View& b);
};
// Reads month, day and clock hour at inputs 1 to 3 like SUNAE. It marks its site with
// kSiteCountsEast instead of an eastward alias.
struct moonae2_block {  // MOONAE2
    struct In {
        static constexpr block::InputRule rules[] = {
            in::month(1, "Month"),
            in::dayOfMonth(2, "Day of the month"),
            in::hourOfDay(3, "Hour of the clock time")};
    };
    struct P {
        enum : int { latitude, longitude, timeZone };
        static constexpr bool kSiteCountsEast = true;  // checked by checkSite as given
        static constexpr block::Param table[] = {rows::latitude, rows::longitude, rows::timeZone};
    };
    using View = block::View<table::em0040, P>;
    static bool checksHold(View& b);
    static void step(View& b);
    static void last(View& b);
};
// The blocks of the second sign convention, longitude and time zone counted positive
// east: the blocks they hand every call to read, check and quote their site as given.
using sunae2_block = eastward<sunae_block, 2, 3>;      // SUNAE2
using gh2gt2_block = eastward<gh2gt_block, 2, 3>;      // GH2GT2
using goh2_block = eastward<goh_block, 1, 2>;          // GOH2
using sunaea2_block = eastward<sunaea_block, 2, 3>;    // SUNAEA2
using geng2_block = eastward<geng_block, 1, 2>;        // GENG2
using gengd2_block = eastward<gengd_block, 2, 3>;      // GENGD2
using gengh2_block = eastward<gengh_block, 1, 2>;      // GENGH2
using gengt2_block = eastward<gengt_block, 1, 2>;      // GENGT2

// Only the latitude carries its own range; longitude, the tolerances and the codes fall to
// checksHold. No takeChange is declared. MTM2 passes only 1, the longitude's place, since P has no
// time zone row.
struct mtm_block {  // MTM MTMLALO
    struct P {
        enum : int { latitude, longitude, deltaLatitude, deltaLongitude, country, continent };
        // The longitude is checked by the block's checks, as given; the
        // window's tolerances and the codes only for MTM, which searches by them.
        static constexpr block::Param table[] = {
            {"Latitude", "degrees", block::within(-90, 90), code::badLatitude},
            {"Longitude", "degrees"},
            {"Latitude tolerance of the window", "degrees"},
            {"Longitude tolerance of the window", "degrees"},
            {"Country code", "-"},
            {"Continent code", "-"},
        };
    };
    static constexpr const char* kTakesParametersAtInit = "the site is loaded from the weather database then";
    using View = block::View<table::em0018, P>;
    static bool checksHold(View& b);
    static void init(View& b);
    static void step(View& b);
    static void last(View& b);
};
using mtm2_block = eastward<mtm_block, 1>;             // MTM2 MTMLALO2

// Declares no inputs and no parameters, only init and step.
struct mtmup_block {  // MTMUP
    using View = block::View<table::em0026>;
    static void init(View& b);
    static void step(View& b);
};

}  // namespace vireo::em

#endif
