// Site checks and the land mask.
#include "block_harness.h"
#include "message_capture.h"
#include "routines.h"
#include "running_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

bool onLand(float latitude, float longitudeEast) { return is_on_land(&latitude, &longitudeEast); }

vireo_test::Messages checkSite(float latitude, float longitudeWest, float zone, std::vector<int>& ip,
                               int priorStatus = 0) {
    ip.assign(14, 0);
    ip[0] = priorStatus;
    ip[3] = 12;
    return vireo_test::messagesOf([&] { cksite(&latitude, &longitudeWest, &zone, ip.data()); });
}

}  // namespace

TEST(Site, FlooredRemainder) {
    auto mod = [](float a, float b) { return float_mod(&a, &b); };
    EXPECT_EQ(mod(-1.0f, 360.0f), 359.0f);
    EXPECT_EQ(mod(370.0f, 360.0f), 10.0f);
    EXPECT_EQ(mod(-5.0f, 24.0f), 19.0f);
    EXPECT_EQ(mod(5.0f, -3.0f), -1.0f);  // the sign of the divisor
}

TEST(Site, LandMaskAtFixedPoints) {
    EXPECT_TRUE(onLand(52.0f, 13.0f));     // Berlin
    EXPECT_FALSE(onLand(30.0f, -40.0f));   // the North Atlantic
    EXPECT_TRUE(onLand(-33.9f, 151.2f));   // Sydney
    EXPECT_FALSE(onLand(0.0f, -140.0f));   // the Pacific
    // The Gulf of Guinea at 0 N, 0 E: the mask's source marks a one-metre island there,
    // which is no land to put a site on.
    EXPECT_FALSE(onLand(0.0f, 0.0f));
    EXPECT_TRUE(onLand(6.0f, 0.0f));  // Ghana, north of it
    for (float longitude = -179.0f; longitude <= 180.0f; longitude += 7.0f) {
        EXPECT_FALSE(onLand(90.0f, longitude)) << longitude;  // the first row is all sea
        EXPECT_TRUE(onLand(-90.0f, longitude)) << longitude;  // the last all land
    }
    // Shifted longitudes that round to 360 meet the row's terminating NUL: sea, even at
    // the South Pole; the same place written as 180.4 east is land.
    EXPECT_FALSE(onLand(-90.0f, -179.5f));
    EXPECT_TRUE(onLand(-90.0f, 180.4f));
    EXPECT_TRUE(onLand(52.0f, 13.0f + 360.0f));
    // Nothing outside the mask, and nothing undefined for values that are no place.
    EXPECT_FALSE(onLand(90.6f, 0.0f));
    EXPECT_FALSE(onLand(NAN, 13.0f));
    EXPECT_FALSE(onLand(52.0f, NAN));
    EXPECT_FALSE(onLand(52.0f, INFINITY));
    (void)onLand(52.0f, 3.0e38f);  // no cell to speak of, but no read outside the mask
}

TEST(Site, SiteAtSeaIsShownNotCounted) {
    const float latitude = 30.0f, longitude = -40.0f;
    const int block = 12;
    int result = -1;
    const auto m = vireo_test::messagesOf([&] { result = check_coordinates(&latitude, &longitude, &block); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m.codes, std::vector<int>{202129});
    EXPECT_EQ(m.records[0]["s0"], "30\xC2\xB0 N, 40\xC2\xB0 W");
    EXPECT_EQ(m.records[0]["i3"], "12");
    const float south = -23.7f, east = 133.9f;  // Alice Springs
    const auto s = vireo_test::messagesOf([&] { check_coordinates(&south, &east, &block); });
    // A land cell: no message.
    EXPECT_EQ(s.codes, std::vector<int>{});
    const float coral = -15.0f, sea = 155.0f;
    const auto c = vireo_test::messagesOf([&] { check_coordinates(&coral, &sea, &block); });
    ASSERT_EQ(c.codes, std::vector<int>{202129});
    EXPECT_EQ(c.records[0]["s0"], "15\xC2\xB0 S, 155\xC2\xB0 E");
}

TEST(Site, RangeErrorsAreCountedAndSkipTheOtherChecks) {
    std::vector<int> ip;
    auto m = checkSite(95.0f, 400.0f, 24.0f, ip);
    EXPECT_EQ(m.codes, (std::vector<int>{305033, 305082, 305034}));
    EXPECT_EQ(ip[0], 305033);  // the first error of the call stays
    EXPECT_EQ(m.records[0]["r0"], "95");
    EXPECT_EQ(m.records[0]["i3"], "12");
    m = checkSite(NAN, 0.0f, NAN, ip);
    EXPECT_EQ(m.codes, (std::vector<int>{305033, 305034}));
    m = checkSite(52.5f, -13.4f, -14.6f, ip);  // rounds to -15
    EXPECT_EQ(m.codes, std::vector<int>{305034});
    // An error the block found before: no land or zone check (this site is at sea).
    m = checkSite(30.0f, 40.0f, 3.0f, ip, 305011);
    EXPECT_EQ(m.codes, std::vector<int>{});
    EXPECT_EQ(ip[0], 305011);
}

TEST(Site, LandAndZoneWarningsLeaveStatusClear) {
    std::vector<int> ip;
    // Longitude -13.4 (13.4 east) with zone 23 (one hour east): |15 * 23 - 346.6| = 1.6.
    auto m = checkSite(52.5f, -13.4f, 23.0f, ip);
    EXPECT_EQ(m.codes, std::vector<int>{});
    m = checkSite(52.5f, 346.6f, 23.4f, ip);  // 23.4 rounds to 23
    EXPECT_EQ(m.codes, std::vector<int>{});
    // 30 N, 40 W: at sea, shown with its place; the run may still start.
    m = checkSite(30.0f, 40.0f, 3.0f, ip);
    ASSERT_EQ(m.codes, std::vector<int>{202129});
    EXPECT_EQ(m.records[0]["s0"], "30\xC2\xB0 N, 40\xC2\xB0 W");
    EXPECT_EQ(ip[0], 0);
    // Denver with the zone of Berlin.
    m = checkSite(39.74f, 105.18f, 23.0f, ip);
    EXPECT_EQ(m.codes, std::vector<int>{205135});
    EXPECT_EQ(ip[0], 0);
    EXPECT_EQ(checkSite(39.74f, 105.18f, 7.0f, ip).codes, std::vector<int>{});
    // Near Greenwich the zones 23 and 0 meet longitudes on either side.
    EXPECT_EQ(checkSite(51.5f, 0.1f, 0.0f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(51.5f, 359.9f, 0.0f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(48.9f, -2.3f, 23.0f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(48.9f, -2.3f, 12.0f, ip).codes, std::vector<int>{205135});
    // Eastern zones written as negative hours west fit their longitudes as their
    // equivalents 0 to 23 do: Berlin at -1, Auckland at -12 and -13, Kiritimati at -14.
    EXPECT_EQ(checkSite(52.5f, -13.4f, -0.6f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(-36.85f, -174.76f, -12.0f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(-36.85f, -174.76f, -13.0f, ip).codes, std::vector<int>{});
    EXPECT_EQ(checkSite(-36.85f, -174.76f, 12.0f, ip).codes, std::vector<int>{});
    m = checkSite(1.87f, 157.4f, -14.4f, ip);
    for (int code : m.codes) EXPECT_EQ(code, 202129);  // a small island may be sea on the mask
    EXPECT_EQ(ip[0], 0);
    EXPECT_EQ(checkSite(39.74f, 105.18f, -7.0f, ip).codes, std::vector<int>{205135});
}

// One rule for a site in either sign convention, for every block that takes one: at
// initialisation and after the editor changes the site during the run, each site gets
// the same verdict from every block of its convention, and the messages quote the values
// as they were given. A site valid in both conventions runs alike in both, to the bit.
namespace {

using vireo_test::BlockInstance;

// A block that takes a site: where its latitude stands (longitude and zone follow, where
// it has them) and inputs it steps on.
struct SiteBlock {
    const char* routine;
    bool east;
    int latitude;
    bool zone = true;
    std::vector<float> inputs = {};
    // Stateless from step to step: a changed site gives what a block placed with it gives.
    bool stepsAsPlaced = true;
    std::string name = {};
    int opMode = 1;
};

const std::vector<float> kSunInputs = {2023, 6, 21, 9};
const std::vector<SiteBlock> kSiteBlocks = {
    {"em0006", false, 1, true, kSunInputs},                       // SUNAE
    {"em0106", true, 1, true, kSunInputs},                        // SUNAE2
    {"em0020", false, 1, true, {2023, 6, 21, 9, 0, 0, 0}},        // SUNAEA
    {"em0120", true, 1, true, {2023, 6, 21, 9, 0, 0, 0}},         // SUNAEA2
    {"em0008", false, 1, true, {600, 200, 30, 180, 0.2f, 2023, 6, 21, 9}},  // GH2GT
    {"em0108", true, 1, true, {600, 200, 30, 180, 0.2f, 2023, 6, 21, 9}},   // GH2GT2
    {"em0012", false, 0, true, kSunInputs},                       // GOH
    {"em0112", true, 0, true, kSunInputs},                        // GOH2
    {"em0015", false, 0, true, {200, 2023, 6, 21, 9}, false},     // GENG
    {"em0115", true, 0, true, {200, 2023, 6, 21, 9}, false},      // GENG2
    {"em0016", false, 1, true, {200, 2023, 6, 21}, false},        // GENGD
    {"em0116", true, 1, true, {200, 2023, 6, 21}, false},         // GENGD2
    {"em0017", false, 0, true, {200, 2023, 6, 21, 9}, false},     // GENGH
    {"em0117", true, 0, true, {200, 2023, 6, 21, 9}, false},      // GENGH2
    {"em0022", false, 0, true, {200, 15, 10, 20, 120, 18, 2023, 6, 21, 9}, false},  // GENGT
    {"em0122", true, 0, true, {200, 15, 10, 20, 120, 18, 2023, 6, 21, 9}, false},   // GENGT2
    {"em0040", true, 0, true, kSunInputs},                        // MOONAE2
    {"em0033", true, 0, true, {0.5f, 800, 150, 5, 172, 12}},      // SEDES3
    // Latitude and longitude alone; they load a site from the weather database at
    // initialisation, which none is refused before.
    {"em0018", false, 0, false, {6}, false, "MTM"},
    {"em0018", false, 0, false, {6}, false, "MTMLALO", 2},
    {"em0118", true, 0, false, {6}, false, "MTM2"},
    {"em0118", true, 0, false, {6}, false, "MTMLALO2", 2},
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kAtSea = 202129, kFar = 205135, kBadLatitude = 305033, kBadLongitude = 305082, kBadZone = 305034;

struct GivenSite {
    const char* what;
    float latitude, longitude, zone;
    std::vector<int> verdict;
    int twin = -1;  // west: the same site in the east table, where it has one
};

// Each convention's sites: valid, at the edges of the ranges, warned about, refused.
const std::vector<GivenSite> kEastSites = {
    {"Berlin", 52.52f, 13.4f, 1, {}},
    {"New York", 40.71f, -74.01f, -5, {}},
    {"Adelaide, half an hour", -34.93f, 138.6f, 9.5f, {}},
    {"Auckland, 12 east", -36.85f, 174.76f, 12, {}},
    {"London by 359.9 east", 51.5f, 359.9f, 0, {}},
    {"London by -360", 51.5f, -360, 0, {}},
    {"the South Pole", -90, 0, 0, {}},
    {"the North Pole", 90, 0, 0, {kAtSea}},
    {"at sea", 30, -40, -3, {kAtSea}},
    {"8 east with 5 hours east", 47.99f, 8, 5, {kFar}},
    {"Berlin at 14.4 east, the last zone", 52.52f, 13.4f, 14.4f, {kFar}},
    {"Berlin at 12.4 west, the first zone", 52.52f, 13.4f, -12.4f, {kFar}},
    {"latitude 90.5", 90.5f, 13.4f, 1, {kBadLatitude}},
    {"latitude -95", -95, 13.4f, 1, {kBadLatitude}},
    {"no latitude", kNaN, 13.4f, 1, {kBadLatitude}},
    {"longitude 400", 52.52f, 400, 1, {kBadLongitude}},
    {"longitude -361", 52.52f, -361, 1, {kBadLongitude}},
    {"no longitude", 52.52f, kNaN, 1, {kBadLongitude}},
    {"zone 25", 52.52f, 13.4f, 25, {kBadZone}},
    {"zone 24", 52.52f, 13.4f, 24, {kBadZone}},
    {"zone 30", 47.99f, 8, 30, {kBadZone}},
    {"zone 23", 52.52f, 13.4f, 23, {kBadZone}},
    {"zone 14.6", 52.52f, 13.4f, 14.6f, {kBadZone}},
    {"zone -12.6", 52.52f, 13.4f, -12.6f, {kBadZone}},
    {"zone -13", 52.52f, 13.4f, -13, {kBadZone}},
    {"no zone", 52.52f, 13.4f, kNaN, {kBadZone}},
    {"nothing right", 95, 400, 24, {kBadLatitude, kBadLongitude, kBadZone}},
};
const std::vector<GivenSite> kWestSites = {
    {"Berlin", 52.52f, -13.4f, 23, {}, 0},
    {"Berlin at -1", 52.52f, -13.4f, -1, {}, 0},
    {"New York", 40.71f, 74.01f, 5, {}, 1},
    {"Adelaide, half an hour", -34.93f, -138.6f, 14.5f, {}, 2},
    {"Adelaide at -9.5", -34.93f, -138.6f, -9.5f, {}, 2},
    {"Auckland, 12", -36.85f, -174.76f, 12, {}, 3},
    {"Auckland, -12", -36.85f, -174.76f, -12, {}, 3},
    {"London by -359.9 west", 51.5f, -359.9f, 0, {}, 4},
    {"London by 360", 51.5f, 360, 0, {}, 5},
    {"the South Pole", -90, 0, 0, {}, 6},
    {"the North Pole", 90, 0, 0, {kAtSea}, 7},
    {"at sea", 30, 40, 3, {kAtSea}, 8},
    {"8 east with 5 hours east", 47.99f, -8, 19, {kFar}, 9},
    {"Berlin at -14.4, the last zone", 52.52f, -13.4f, -14.4f, {kFar}, 10},
    {"latitude 90.5", 90.5f, -13.4f, 23, {kBadLatitude}},
    {"no latitude", kNaN, -13.4f, 23, {kBadLatitude}},
    {"longitude 400", 52.52f, 400, 23, {kBadLongitude}},
    {"longitude -361", 52.52f, -361, 23, {kBadLongitude}},
    {"zone 24", 52.52f, -13.4f, 24, {kBadZone}},
    {"zone 23.6", 52.52f, -13.4f, 23.6f, {kBadZone}},
    {"zone -14.6", 52.52f, -13.4f, -14.6f, {kBadZone}},
    {"zone 30", 47.99f, -8, 30, {kBadZone}},
    {"no zone", 52.52f, -13.4f, kNaN, {kBadZone}},
    {"nothing right", 95, 400, 24, {kBadLatitude, kBadLongitude, kBadZone}},
};

bool siteCode(int code) {
    return code == kAtSea || code == kFar || code == kBadLatitude || code == kBadLongitude || code == kBadZone;
}

// The site's messages among a call's, each checked to quote the values as given.
std::vector<int> siteVerdict(const vireo_test::Messages& m, const GivenSite& s, bool east) {
    std::vector<int> codes;
    const auto same = [](const std::string& text, float given) {
        const float shown = std::stof(text);
        return std::isnan(given) ? std::isnan(shown) : std::fabs(shown - given) <= 1e-4f * std::fabs(given);
    };
    for (const auto& r : m.records) {
        if (r.isCall() || !siteCode(r.code())) continue;
        codes.push_back(r.code());
        switch (r.code()) {
            case kBadLatitude: EXPECT_TRUE(same(r["r0"], s.latitude)) << r["r0"]; break;
            case kBadLongitude: EXPECT_TRUE(same(r["r0"], s.longitude)) << r["r0"]; break;
            case kBadZone:
                EXPECT_TRUE(same(r["r0"], s.zone)) << r["r0"];
                EXPECT_NE(r["s0"].find(east ? "hours east" : "hours west"), std::string::npos) << r["s0"];
                break;
            case kFar:
                EXPECT_TRUE(same(r["r0"], s.zone) && same(r["r1"], s.longitude)) << r["r0"] << " " << r["r1"];
                EXPECT_EQ(r["s0"], east ? "east of Greenwich" : "west of Greenwich");
                break;
            case kAtSea: {
                const float longitudeEast = east ? s.longitude : -s.longitude;
                EXPECT_NE(r["s0"].find(longitudeEast >= 0 ? " E" : " W"), std::string::npos) << r["s0"];
                break;
            }
        }
    }
    return codes;
}

struct Placed {
    const SiteBlock& block;
    std::vector<float> parameters;
    BlockInstance make() const {
        return BlockInstance(vireo_test::library("VireoEM").block(block.routine),
                             {.inputs = int(block.inputs.size()), .parameters = parameters, .name = block.name,
                              .opMode = block.opMode});
    }
};

// The parameters the block runs with, or those of `like` (a block of the other
// convention), with the site put in.
Placed placed(const SiteBlock& b, const GivenSite& s, const char* like = nullptr) {
    const auto& running = vireo_test::runningParameters();
    const auto row = running.find(like != nullptr ? like : b.routine);
    std::vector<float> p = row != running.end() ? row->second : std::vector<float>{48, 350, 0.5f, 0.5f, 0, 0};
    p[std::size_t(b.latitude)] = s.latitude;
    p[std::size_t(b.latitude) + 1] = s.longitude;
    if (b.zone) p[std::size_t(b.latitude) + 2] = s.zone;
    return {b, p};
}

// The verdict on a site changed during the run: the three parameters changed one after
// the other between two steps.
std::vector<int> changedVerdict(const SiteBlock& b, const GivenSite& s, BlockInstance& changed) {
    const Placed at = placed(b, s);
    for (int k = 0; k < (b.zone ? 3 : 2); ++k)
        changed.changeParameter(b.latitude + k, at.parameters[std::size_t(b.latitude + k)]);
    const auto before = changed.OUT;
    const auto m = vireo_test::messagesOf([&] { changed.step(b.inputs); });
    const auto verdict = siteVerdict(m, s, b.east);
    if (std::any_of(verdict.begin(), verdict.end(), [](int c) { return c > 300000; })) {
        EXPECT_EQ(changed.OUT, before) << "stepped on a refused site";
    }
    return verdict;
}

}  // namespace

TEST(Site, OneRuleForBothConventionsAtInitialisationAndAfterAChange) {
    int verdicts = 0;
    for (const SiteBlock& b : kSiteBlocks) {
        const bool mtm = !b.zone;
        for (const GivenSite& s : b.east ? kEastSites : kWestSites) {
            // The database blocks: only the sites they refuse before they load one.
            const bool refused = std::any_of(s.verdict.begin(), s.verdict.end(), [](int c) { return c > 300000; });
            if (mtm && (!refused || std::isnan(s.zone) || std::fabs(s.zone) > 14.5f)) continue;
            std::vector<int> expected = s.verdict;
            if (mtm) std::erase(expected, kBadZone);
            SCOPED_TRACE(testing::Message() << b.routine << " " << b.name << " at " << s.what);
            const Placed at = placed(b, s);
            BlockInstance fresh = at.make();
            EXPECT_EQ(siteVerdict(vireo_test::messagesOf([&] { fresh.init(); }), s, b.east), expected)
                << "at initialisation";
            if (mtm) continue;  // they take no change: checked, then warned as not taken

            BlockInstance changed = placed(b, (b.east ? kEastSites : kWestSites)[0]).make();
            ASSERT_EQ(vireo_test::messagesOf([&] { changed.init(); }).codes, std::vector<int>{});
            changed.step(b.inputs);
            EXPECT_EQ(changedVerdict(b, s, changed), expected) << "after a change";
            if (!refused && b.stepsAsPlaced) {
                fresh.step(b.inputs);
                EXPECT_EQ(changed.OUT, fresh.step(b.inputs)) << "a changed site runs as one placed with it";
            }
            ++verdicts;
        }
    }
    EXPECT_GE(verdicts, 18 * 24);
}

TEST(Site, ASiteValidInBothConventionsRunsAlikeInBoth) {
    const auto blockOf = [](const char* routine) {
        return *std::find_if(kSiteBlocks.begin(), kSiteBlocks.end(),
                             [&](const SiteBlock& b) { return std::string(b.routine) == routine; });
    };
    const std::pair<const char*, const char*> pairs[] = {{"em0006", "em0106"}, {"em0020", "em0120"},
                                                         {"em0008", "em0108"}, {"em0012", "em0112"},
                                                         {"em0015", "em0115"}, {"em0016", "em0116"},
                                                         {"em0017", "em0117"}, {"em0022", "em0122"}};
    for (const auto& [westRoutine, eastRoutine] : pairs) {
        const SiteBlock west = blockOf(westRoutine), east = blockOf(eastRoutine);
        for (const GivenSite& w : kWestSites) {
            if (w.twin < 0) continue;
            const GivenSite& e = kEastSites[std::size_t(w.twin)];
            SCOPED_TRACE(testing::Message() << eastRoutine << " at " << e.what << ", " << westRoutine << " at " << w.what);
            BlockInstance a = placed(west, w).make(), b = placed(east, e, westRoutine).make();
            vireo_test::messagesOf([&] {
                a.init();
                b.init();
                for (int step = 0; step < 2; ++step) EXPECT_EQ(a.step(west.inputs), b.step(east.inputs));
            });
        }
    }
}
