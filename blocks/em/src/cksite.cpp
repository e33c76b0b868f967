// Site checks of a block, in either sign convention.
#include "site.h"

#include "Numbers.h"
#include "messages.h"
#include "routines.h"

#include <cmath>

namespace vireo::em {

namespace {

// The zones each convention writes, by their nearest whole hour, and how the messages
// name them.
struct Zones {
    int lowest, highest;
    const char* words;  // the zones in words, for the message that refuses one
    const char* counted;  // how longitude and zone are counted
};
constexpr Zones kWest{-14, 23, "(hours west of Greenwich, -14 to 23; UTC+1 is 23 or -1, UTC-5 is 5)",
                      "west of Greenwich"};
constexpr Zones kEast{-12, 14, "(hours east of Greenwich, -12 to 14; UTC+1 is 1, UTC-5 is -5)", "east of Greenwich"};

}  // namespace

Site westSite(const GivenSite& site) {
    if (site.convention == Convention::west) return {site.latitude, site.longitude, site.timeZone};
    return {site.latitude, -site.longitude, -site.timeZone, true};
}

bool checkSite(block::Reporter r, const GivenSite& site) {
    const bool east = site.convention == Convention::east;
    const Zones& zones = east ? kEast : kWest;
    bool held = true;
    const auto refuse = [&](block::Code code, float value, std::string_view text = {}) {
        r.report(code, {.reals = {value}, .text = text});
        held = false;
    };
    // Written so that NaN fails every range check.
    if (!(std::fabs(site.latitude) <= 90.0f)) refuse(code::badLatitude, site.latitude);
    if (!(std::fabs(site.longitude) <= 360.0f)) refuse(code::badLongitude, site.longitude);
    const float zone = std::isfinite(site.timeZone) ? site.timeZone : -99.0f;
    const int rounded = block::nearestInt(zone);
    if (rounded < zones.lowest || rounded > zones.highest) refuse(code::badTimeZone, site.timeZone, zones.words);
    if (r.status() != 0) return held;

    const float longitudeEast = east ? site.longitude : -site.longitude;
    if (!onLand(site.latitude, longitudeEast)) r.show(code::atSea, {.text = siteText(site.latitude, longitudeEast)});

    // The zone should lie within two hours (30 degrees) of the longitude, the two compared
    // round the whole turn: 23 hours west is one hour east, and a zone beyond the date
    // line (14 hours east at 157 degrees west) meets its longitude the other way round.
    const float zoneEast = east ? site.timeZone : -site.timeZone;
    const float apart = floorMod(15.0f * zoneEast - longitudeEast + 180.0f, 360.0f) - 180.0f;
    if (std::fabs(apart) > 30.0f)
        r.show(code::zoneFarFromLongitude, {.reals = {site.timeZone, site.longitude}, .text = zones.counted});
    return true;
}

}  // namespace vireo::em

// For callers with nothing but the block's IP: the messages name the block by its number.
extern "C" void cksite(const float* latitude, const float* longitude, const float* timeZone, int* IP) {
    vireo::em::checkSite(vireo::block::Reporter(IP, ""), vireo::em::Site{*latitude, *longitude, *timeZone});
}
