// SUNAE in a model through the real engine: a free CALENDAR steps through a year of
// hours, SUNAE blocks compute the sun's position for two sites and CSVOUT writes every
// step, and each row is checked against the independent sun position of
// reference_sun.h (Meeus' low-accuracy solar coordinates, in double precision).
#include "model_run.h"
#include "reference_sun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace reference;
using em_test::csvRows;
using em_test::numbers;
using em_test::runIn;
using em_test::runModel;

namespace {

struct Site {
    const char* name;
    double latitude, longitudeWest, zoneWest;
};

// Golden, Colorado (a western zone) and Canberra (an eastern zone, 10 hours east, which
// the library's first convention writes as 14 hours west).
constexpr Site kGolden{"Golden", 39.742, 105.179, 7};
constexpr Site kCanberra{"Canberra", -35.28, -149.13, 14};

const char* const kModel =
    "b 1 CALENDAR\np 1 2023 1 1 0.5 8760 1\n"
    "b 2 SUNAE 1.1 1.2 1.3 1.4\np 2 1 39.742 105.179 7\n"    // Golden, series 2 (epoch 1980)
    "b 3 SUNAE 1.1 1.2 1.3 1.4\np 3 2 39.742 105.179 7\n"    // Golden, series 3 (epoch 2000)
    "b 4 SUNAE 1.1 1.2 1.3 1.4\np 4 2 -35.28 -149.13 14\n"   // Canberra, series 3
    "b 5 CSVOUT 1.1 1.2 1.3 1.4 2.1 2.2 2.3 2.4 3.1 3.2 3.3 3.4 4.1 4.2 4.3 4.4 -2.2 -1.4\np 5 'sun.csv'\n";

// Saemundsson's refraction (Sky & Telescope 1986; Meeus eq. 16.4) for a true elevation,
// in degrees.
double refraction(double e) { return 1.02 / std::tan(rad(e + 10.3 / (e + 5.11))) / 60.0; }

struct Worst {
    double elevation = 0, lowElevation = 0, azimuthArc = 0, declination = 0, hourAngle = 0;
};

// One SUNAE's four columns of a row against the reference at the row's clock time.
void compare(const std::vector<double>& row, std::size_t first, const Site& site, Worst& w) {
    const double offset = site.zoneWest > 12.0 ? site.zoneWest - 24.0 : site.zoneWest;
    const Position p = positionAt(julianDate(static_cast<int>(row[0]), static_cast<int>(row[1]),
                                             static_cast<int>(row[2]), row[3] + offset),
                                  site.latitude, -site.longitudeWest);
    const double azimuth = row[first], elevation = row[first + 1];
    if (p.elevation >= 5.0) {
        w.elevation = std::max(w.elevation, std::fabs(elevation - (p.elevation + refraction(p.elevation))));
    } else {
        // Near and below the horizon only the bounds of refraction: never negative, and at
        // most 0.71 degree (the library's formula at its lower end, -0.56 degree).
        w.lowElevation = std::max(w.lowElevation, std::max(p.elevation - elevation, elevation - p.elevation - 0.71));
    }
    w.azimuthArc = std::max(w.azimuthArc, std::fabs(angleBetween(azimuth, p.azimuth)) * std::cos(rad(p.elevation)));
    w.declination = std::max(w.declination, std::fabs(row[first + 2] - p.declination));
    w.hourAngle = std::max(w.hourAngle, std::fabs(angleBetween(row[first + 3], p.hourAngle)));
}

}  // namespace

TEST(SunaeInAModel, AYearOfHoursAgreesWithTheReference) {
    const std::string dir = vireo_test::scratchDirectory("sunae-model");
    const auto run = runModel(dir, "year.vireo", kModel);
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    const auto codes = run.codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], 4004);
    EXPECT_EQ(codes.back(), 4999);

    Worst series2, series3, east;
    int rows = 0;
    for (const auto& row : csvRows(dir + "/sun.csv")) {
        ASSERT_EQ(row.size(), 18u) << rows;
        for (double v : row) ASSERT_TRUE(std::isfinite(v)) << rows;
        // The calendar's hours: the middle of each hour of 2023, in order.
        ASSERT_EQ(row[3], (rows % 24) + 0.5) << rows;
        // Negated references, from the first step on.
        ASSERT_EQ(row[16], -row[5]) << rows;
        ASSERT_EQ(row[17], -row[3]) << rows;
        compare(row, 4, kGolden, series2);
        compare(row, 8, kGolden, series3);
        compare(row, 12, kCanberra, east);
        ++rows;
    }
    EXPECT_EQ(rows, 8760);

    // Tolerances: both series claim 0.01 degree; single precision loses up to 0.025
    // degree of azimuth where its arc sine is near 90 degrees (0.03 as an arc on the
    // sky); above 5 degrees the library's refraction and Saemundsson's agree within
    // 0.012 degree, so elevation is held to 0.01 + 0.012 and a little for the rounding
    // of single precision.
    for (const Worst* w : {&series2, &series3, &east}) {
        EXPECT_LE(w->elevation, 0.025);
        EXPECT_LE(w->lowElevation, 0.01);
        EXPECT_LE(w->azimuthArc, 0.03);
        EXPECT_LE(w->declination, 0.01);
        EXPECT_LE(w->hourAngle, 0.01);
    }
}

// A block that is only declared (here the one block of a test library) keeps the model
// from running, instead of handing zeros on as results.
TEST(UnbuiltBlockInAModel, KeepsTheRunFromStarting) {
    const std::string dir = vireo_test::scratchDirectory("unbuilt-model");
    vireo_test::writeFile(dir + "/update.vireo", "b 1 CALENDAR\np 1 2023 1 1 0 24 1\n"
                                                 "b 2 DECLARED\np 2 'commands.txt'\n"
                                                 "b 3 CSVOUT 1.4\np 3 'update.csv'\n");
    const auto run = runIn(dir, "update.vireo", DECLARED_BLOCKS_DIR);
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const auto refused = std::find_if(run.trace.begin(), run.trace.end(), [](const auto& r) { return r.code() == 309001; });
    ASSERT_NE(refused, run.trace.end()) << run.out;
    EXPECT_EQ((*refused)["s1"], "DECLARED");
    EXPECT_EQ((*refused)["i3"], "2");
    EXPECT_FALSE(std::filesystem::exists(dir + "/update.csv"));  // no row of zeros, and no file a run did not start
}

// Glazing losses through the engine: SUNAE and INANGE give the sun's position and its
// incidence on a south-facing surface, CONST the radiation parts on it, and two GTLOSS
// blocks pass them through a glass cover (equivalent angles) and an ASHRAE cover (sky
// integration) for a year of hours.
TEST(GlazingInAModel, AYearOfHoursPassesNoMoreThanArrives) {
    const std::string dir = vireo_test::scratchDirectory("glazing-model");
    const auto run = runModel(dir, "glazing.vireo",
                              "b 1 CALENDAR\np 1 2023 1 1 0.5 8760 1\n"
                              "b 2 SUNAE 1.1 1.2 1.3 1.4\np 2 2 39.742 105.179 7\n"
                              // latitude, tilt, surface azimuth, G, B, D, R, soiling, glass index
                              "b 3 CONST\np 3 39.742 40 180 800 500 200 100 0.03 1.526\n"
                              "b 4 INANGE 3.1 3.2 3.3 2.3 2.4\n"
                              "b 5 GTLOSS 3.4 3.5 3.6 3.7 3.2 3.3 2.1 2.2 4.1 3.8 3.9\np 5 0 0\n"
                              "b 6 GTLOSS 3.4 3.5 3.6 3.7 3.2 3.3 2.1 2.2 4.1 3.8\np 6 1 1 0.05 0 0 0 24 6\n"
                              "b 7 CSVOUT 4.1 5.1 5.2 5.3 5.4 5.5 6.1 6.2 6.3 6.4 6.5\np 7 'glazing.csv'\n");
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(run.codes().back(), 4999);

    const double incident[4] = {800, 500, 200, 100};
    int rows = 0, lit = 0;
    for (const auto& row : csvRows(dir + "/glazing.csv")) {
        ASSERT_EQ(row.size(), 11u) << rows;
        for (double v : row) ASSERT_TRUE(std::isfinite(v)) << rows;
        for (int block : {1, 6}) {
            for (int part = 0; part < 4; ++part) {
                ASSERT_GE(row[block + part], 0.0) << rows;
                ASSERT_LE(row[block + part], incident[part]) << rows;
            }
            ASSERT_NEAR(row[block], row[block + 1] + row[block + 2] + row[block + 3], 1e-3) << rows;
            ASSERT_GT(row[block + 4], 0.0) << rows;
            ASSERT_LE(row[block + 4], 1.0) << rows;
        }
        if (row[0] < 90) {
            ++lit;
            ASSERT_GT(row[2], 0.0) << rows;
        } else {
            ASSERT_EQ(row[2], 0.0) << rows;  // the sun behind the surface
        }
        ++rows;
    }
    EXPECT_EQ(rows, 8760);
    EXPECT_GT(lit, 3000);
}

namespace {

// GENV's 148 parameters: mean speeds with a daily course, a falling spectrum, mean cubes.
std::string windParameters(double windiness) {
    std::ostringstream p;
    for (int k = 0; k < 8; ++k) {
        for (int m = 0; m < 12; ++m) p << windiness * (4.0 + 1.5 * std::cos(0.5236 * m) + (k >= 4 && k <= 5 ? 2.0 : 0.0)) << ' ';
        p << "&\n";
    }
    for (int n = 0; n < 39; ++n) p << 5.0 * std::exp(-0.08 * n) << ' ';
    p << "&\n10 ";
    for (int m = 0; m < 12; ++m) p << 1.9 * std::pow(windiness * (4.5 + 1.5 * std::cos(0.5236 * m)), 3) / 10.0 << ' ';
    return p.str();
}

vireo_test::RunResult runModel(const std::string& dir, const std::string& model) {
    return em_test::runModel(dir, "model.vireo", model);
}

// An hourly surface-temperature file: a header, then day number and temperature.
std::string surfaceFile(int records) {
    std::ostringstream f;
    f << "day temperature\n";
    for (int h = 0; h < records; ++h)
        f << h / 24 + 1 << ' ' << 9.0 + 10.0 * std::cos(2 * 3.14159265 * (h / 24 - 200) / 365.0) << '\n';
    return f.str();
}

}  // namespace

// The moon, two wind generators and two soil temperatures stepped through a year by the
// calendar (GENV reads its step, the hour of the year from 1) and written by CSVOUT:
// every value a number, each generator its own year.
TEST(MoonWindSoilInAModel, AYearOfHours) {
    const std::string dir = vireo_test::scratchDirectory("moon-wind-soil-model");
    vireo_test::writeFile(dir + "/surface.dat", surfaceFile(8760));
    std::string times = "seconds,depth\n";
    for (int h = 0; h < 8760; ++h) times += std::to_string(h * 3600 + 1800) + ",1.5\n";
    vireo_test::writeFile(dir + "/times.csv", times);
    const auto run = runModel(dir,
                              "b 1 CALENDAR\np 1 2023 1 1 0 8760 1\n"
                              "b 2 MOONAE2 1.1 1.2 1.3 1.4\np 2 52.52 13.4 1\n"
                              "b 3 GENV 1.6\np 3 " + windParameters(1.0) + "\n"
                              "b 4 GENV 1.6\np 4 " + windParameters(1.6) + "\n"
                              "b 5 CSVIN\np 5 'times.csv'\n"
                              "b 6 TSOIL 5.1 5.2\np 6 0 200 1 1500 1000 1 1 'surface.dat' '*'\n"
                              "b 7 TSOIL 5.1 5.2\np 7 2 200 1 1500 1000 1 0 0 0 11\n"
                              "b 8 CSVOUT 1.6 2.1 2.2 2.3 2.4 2.5 3.1 4.1 6.1 7.1\np 8 'year.csv'\n");
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    std::istringstream csv(vireo_test::readFile(dir + "/year.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    int rows = 0, moonUp = 0, windDiffers = 0;
    double soilLow = 1e9, soilHigh = -1e9;
    while (std::getline(csv, line)) {
        const std::vector<double> row = numbers(line);
        ASSERT_EQ(row.size(), 10u) << line;
        for (double v : row) ASSERT_TRUE(std::isfinite(v)) << line;
        ASSERT_EQ(row[0], rows + 1) << line;
        EXPECT_GE(row[1], 0.0);
        EXPECT_LT(row[1], 360.0);
        if (row[2] > 0) ++moonUp;
        EXPECT_GE(row[6], 0.0);
        EXPECT_GE(row[7], 0.0);
        if (row[6] != row[7]) ++windDiffers;
        soilLow = std::min(soilLow, row[8]);
        soilHigh = std::max(soilHigh, row[8]);
        // Row 11 of the table: mean 10.2, amplitude 9.1, 1.5 m down.
        EXPECT_GT(row[9], 10.2 - 9.1);
        EXPECT_LT(row[9], 10.2 + 9.1);
        ++rows;
    }
    EXPECT_EQ(rows, 8760);
    EXPECT_GT(moonUp, 8760 / 3);
    EXPECT_LT(moonUp, 8760 * 2 / 3);
    EXPECT_GT(windDiffers, 8000);
    // The file's year swings from -1 to 19 degrees at the surface; 1.5 m down less.
    EXPECT_GT(soilLow, -1.0);
    EXPECT_LT(soilHigh, 19.0);
    EXPECT_GT(soilHigh - soilLow, 5.0);
}

// A data file that ends before its year is complete stops the run with the fatal error
// that names it, before any row is written.
TEST(MoonWindSoilInAModel, ShortSoilFileStopsTheRun) {
    const std::string dir = vireo_test::scratchDirectory("short-soil-model");
    vireo_test::writeFile(dir + "/surface.dat", surfaceFile(8000));
    const auto run = runModel(dir,
                              "b 1 CALENDAR\np 1 2023 1 1 0 24 1\n"
                              "b 2 TSOIL 1.8 1.8\np 2 0 200 1 1500 1000 1 1 'surface.dat' '*'\n"
                              "b 3 CSVOUT 2.1\np 3 'soil.csv'\n");
    EXPECT_EQ(run.exitStatus, 1) << run.out;
    const auto ends = std::find_if(run.trace.begin(), run.trace.end(), [](const auto& r) { return r.code() == 405031; });
    ASSERT_NE(ends, run.trace.end()) << run.out;
    EXPECT_EQ((*ends)["s1"], "TSOIL");
    EXPECT_EQ((*ends)["s0"], "surface.dat");
    EXPECT_EQ((*ends)["i8"], "8001");
    EXPECT_EQ(vireo_test::readFile(dir + "/soil.csv"), "in1\n");
}

// The example of the tilted surfaces, as scripts/run-example.sh runs it: a year of rows,
// numbers in every field, and on a surface tilted towards the sun at the latitude more
// irradiation over the year than on the horizontal, by every model.
TEST(ExampleTiltedYear, EveryModelGathersMoreThanTheHorizontal) {
    const std::string dir = vireo_test::scratchDirectory("tilted-year");
    for (const char* file : {"tilted-year.vireo", "tilted-year-weather.csv"})
        vireo_test::writeFile(dir + "/" + file, vireo_test::readFile(vireo_test::sourceDir() + "/examples/" + file));
    const auto run = runIn(dir, "tilted-year.vireo");
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    for (int code : run.codes()) EXPECT_LT(code, 200000) << "a warning or an error: " << code;

    double horizontal = 0, tilted[3] = {};
    int rows = 0;
    for (const auto& row : csvRows(dir + "/tilted-2023.csv")) {
        ASSERT_EQ(row.size(), 18u) << rows;
        for (double v : row) ASSERT_TRUE(std::isfinite(v)) << rows;
        horizontal += row[4];
        for (int m = 0; m < 3; ++m) {
            tilted[m] += row[6 + 4 * m];
            EXPECT_NEAR(row[6 + 4 * m], row[7 + 4 * m] + row[8 + 4 * m] + row[9 + 4 * m], 0.01 + 1e-5 * row[6 + 4 * m]);
        }
        ++rows;
    }
    EXPECT_EQ(rows, 8760);
    for (double sum : tilted) EXPECT_GT(sum, horizontal);
    RecordProperty("annual_kWh_per_m2", std::to_string(horizontal / 1000) + " horizontal, " + std::to_string(tilted[0] / 1000) +
                                           " isotropic, " + std::to_string(tilted[1] / 1000) + " Hay, " +
                                           std::to_string(tilted[2] / 1000) + " Perez");
}

// An editor that re-enters an eastern site in the block's own convention changes nothing:
// SUNAE2 at Berlin (13.4 degrees and one hour east) with the longitude given again as 13.4
// and the zone as 1 after the first block call, through the stand-in bridge under -j;
// and a site changed to one no block takes is refused with the error initialisation gives,
// and ends the run with exit status 1.
TEST(SunaeInAModel, AnEditorsChangeOfAnEasternSiteIsTakenInItsOwnConvention) {
    const std::string dir = vireo_test::scratchDirectory("sunae-bridge");
    std::filesystem::copy_file(vireo_test::buildDir() + "/lib/libVireoBridge.so", dir + "/libVireoBridge.so");
    vireo_test::writeFile(dir + "/m.vireo",
                          "b 1 CALENDAR\np 1 2023 6 21 9 2 1\n"
                          "b 2 SUNAE2 1.1 1.2 1.3 1.4\np 2 0 52.52 13.4 1\n"
                          "b 3 CSVOUT 1.4 2.1 2.2\np 3 'sun.csv'\n");
    const auto runWith = [&](const std::string& script) {
        vireo_test::writeFile(dir + "/script.txt", script);
        vireo_test::RunOptions o;
        o.workingDirectory = dir;
        o.env = {{"VIREO_HOME", vireo_test::buildDir() + "/lib"}, {"VIREO_USER_BLOCKS", dir},
                 {"VIREO_BRIDGE_SCRIPT", dir + "/script.txt"}};
        auto r = vireo_test::runVireo({"-j", "m.vireo"}, o);
        return std::pair{r, csvRows(dir + "/sun.csv")};
    };
    const auto [unchanged, before] = runWith("");
    ASSERT_EQ(unchanged.exitStatus, 0) << unchanged.out;
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NEAR(before[0][2], 44.2, 0.1);  // the sun of 09:00 at Berlin on 21 June
    for (const char* script : {"@1 2 3 13.4\n", "@1 2 4 1\n", "@1 2 3 13.4\n@1 2 4 1\n"}) {
        SCOPED_TRACE(script);
        const auto [r, rows] = runWith(script);
        EXPECT_EQ(r.exitStatus, 0) << r.out;
        for (int code : r.codes()) EXPECT_TRUE(code < 200000 || code >= 400000) << code;  // no block message
        EXPECT_EQ(rows, before);
    }
    for (const char* script : {"@1 2 4 25\n", "@1 2 3 400\n"}) {
        SCOPED_TRACE(script);
        const auto [r, rows] = runWith(script);
        EXPECT_EQ(r.exitStatus, 1) << r.out;
        const auto codes = r.codes();
        EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](int c) { return c == 305034 || c == 305082; }), 1);
    }
}

// A day beyond its month's length (29 and 30 February 2100, 31 April), which every day count
// takes on into the next month, reaching every block that reads a date from its inputs:
// each warns at the first such step naming the date and the day it takes it for, and
// counts them all at the end; leap days that exist (2000, 2024) pass. The outputs of
// such a date are those of the day it is taken for.
TEST(DatesInAModel, ADayBeyondItsMonthIsWarnedOnceAndCountedByEveryBlockThatReadsADate) {
    const std::string dir = vireo_test::scratchDirectory("dates");
    vireo_test::writeFile(dir + "/dates.csv", "year,month,day,hour\n2100,2,28,10\n2100,2,29,10\n2100,3,1,10\n"
                                              "2100,2,30,10\n2023,4,31,10\n2024,2,29,10\n2000,2,29,10\n");
    const std::vector<std::string> readers = {
        "SUNAE 2.1 2.2 2.3 2.4\np N 0 52.5 -13.4 23",
        "SUNAE2 2.1 2.2 2.3 2.4\np N 2 52.5 13.4 1",
        "SUNAEA 2.1 2.2 2.3 2.4 3.4 3.4 3.4\np N 1 52.5 -13.4 23 60 4",
        "SUNAEA2 2.1 2.2 2.3 2.4 3.4 3.4 3.4\np N 0 52.5 13.4 1 60 4",
        "GOH 2.1 2.2 2.3 2.4\np N 52.5 -13.4 23",
        "GOH2 2.1 2.2 2.3 2.4\np N 52.5 13.4 1",
        "GH2GT 3.1 3.2 3.3 3.3 3.4 2.1 2.2 2.3 2.4\np N 0 52.5 -13.4 23",
        "GH2GT2 3.1 3.2 3.3 3.3 3.4 2.1 2.2 2.3 2.4\np N 8 52.5 13.4 1",
        "MOONAE2 2.1 2.2 2.3 2.4\np N 52.5 13.4 1",
    };
    std::string model = "b 1 CALENDAR\np 1 2023 1 1 0 7 1\nb 2 CSVIN\np 2 0 'dates.csv'\nb 3 CONST\np 3 500 200 30 0\n";
    std::string written = "b 99 CSVOUT";
    for (std::size_t k = 0; k < readers.size(); ++k) {
        const std::string n = std::to_string(10 + k);
        std::string statement = "b " + n + " " + readers[k];
        statement.replace(statement.find(" N "), 3, " " + n + " ");
        model += statement + "\n";
        written += " " + n + ".1";
    }
    const auto r = runModel(dir, "m.vireo", model + written + "\np 99 'out.csv'\n");
    ASSERT_EQ(r.exitStatus, 0) << r.out;
    for (std::size_t k = 0; k < readers.size(); ++k) {
        SCOPED_TRACE(readers[k]);
        std::vector<std::string> said;
        for (const auto& t : r.trace)
            if (!t.isCall() && t["i3"] == std::to_string(10 + k) && (t.code() == 200813 || t.code() == 200814))
                said.push_back(std::to_string(t.code()) + " " + (t.code() == 200813
                                                                     ? t["i10"] + "-" + t["i11"] + "-" + t["i12"] + " " +
                                                                           t["i13"] + " days, " + t["i14"] + "-" + t["i15"]
                                                                     : t["i8"]));
        EXPECT_EQ(said, (std::vector<std::string>{"200813 2100-2-29 28 days, 3-1", "200814 3"}));
    }
    const auto rows = csvRows(dir + "/out.csv");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], rows[2]);  // 29 February 2100 as 1 March
}
