// Site checks of the blocks that take a latitude, longitude and time zone.
#ifndef VIREO_EM_SITE_H
#define VIREO_EM_SITE_H

#include "Messages.h"
#include "solar.h"

#include <string>

namespace vireo::em {

// Whether the one-degree land mask holds land at a site (longitude east positive).
bool onLand(float latitude, float longitudeEast);
// "40°N, 105.2°W": a site as messages show it (longitude east positive).
std::string siteText(float latitude, float longitudeEast);

// The two ways a block's parameters count a site. The first counts longitude and time zone
// positive west of Greenwich, the zone 0 to 23 hours (13 to 23 are the eastern zones 11 to
// 1 hours east) or -14 to -1 for the eastern zones written as negative hours west. The
// second counts both positive east, the zone as the world writes it, -12 to 14 hours.
enum class Convention { west, east };

// A site as the model gives it, in the convention of the name the block was placed under.
struct GivenSite {
    float latitude, longitude, timeZone;
    Convention convention = Convention::west;
};

// The same site as the sun routines take it (solar.h: longitude positive west). A zone
// given in hours east is taken as written, so that -12 stays 12 hours west at any
// longitude; the longitude keeps its value, its sign turned.
Site westSite(const GivenSite& site);

// The one rule for a site, in either convention, at initialisation and after a change:
// the latitude within -90 to 90, the longitude within -360 to 360 and the zone one of the
// convention's (its nearest whole hour) are errors that name the value as it was given;
// then, when the block's status is still clear, a site at sea and a time zone more than two
// hours (30 degrees of longitude) from the longitude are warnings, shown and not counted.
// True when no error was reported.
bool checkSite(block::Reporter reporter, const GivenSite& site);
inline bool checkSite(block::Reporter reporter, const Site& site) {
    return checkSite(reporter, {site.latitude, site.longitude, site.timeZone, Convention::west});
}

// The convention of a block's site parameters: that of the block's own row (the first,
// unless its parameter table says `kSiteCountsEast`) when the block was placed under it,
// and the second when it was placed under an eastward form's row (eastward.h), the only
// other row a block of this library runs under. So a site is read, checked and quoted as
// it was given, whatever the editor changes during the run.
template <class View>
Convention conventionOf(const View& b) {
    constexpr bool ownCountsEast = requires { View::Params::kSiteCountsEast; };
    const bool placedUnderOwnRow = &b.identity() == &View::kIdentity;
    return placedUnderOwnRow && !ownCountsEast ? Convention::west : Convention::east;
}

// The site of a block whose parameter table names it (latitude, longitude, timeZone), as
// given.
template <class View>
GivenSite givenSiteOf(const View& b) {
    using P = typename View::Params;
    return {b.template par<P::latitude>(), b.template par<P::longitude>(), b.template par<P::timeZone>(),
            conventionOf(b)};
}

// The same as the sun routines take it.
template <class View>
Site siteOf(const View& b) {
    return westSite(givenSiteOf(b));
}

// The checks of such a block's own site, among its checks: made at initialisation and
// again after the editor changes a parameter during the run.
template <class View>
bool siteHolds(View& b) {
    return checkSite(b.reporter(), givenSiteOf(b));
}

}  // namespace vireo::em

#endif
