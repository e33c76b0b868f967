//#Block GOH
//#Description
// Extraterrestrial irradiance on a horizontal surface at the clock time of the inputs,
// for a site in the first sign convention (longitude and time zone counted positive
// west).
//#Layout
//#Inputs 4--7
//#Outputs 1
//#Parameters 3
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Year (-)
//#IN[1] Month, 1 to 12 (-); a value outside 1 to 12 is warned of
//#IN[2] Day of the month (-); a value outside 1 to 31 is warned of; one its month does not
// have (29 February 2100) is taken for a day of the next month, with a warning the first
// time and a count at the end of the run
//#IN[3] Hour of the clock time (h); a value outside 0 to 24 is warned of
//#IN[4] Minute (min); optional, 0 when not connected
//#IN[5] Second (s); optional, 0 when not connected
//#IN[6] Daylight-saving time, subtracted from the clock time (h); optional, 0 when not
// connected
//#Outputs
//#OUT[0] Extraterrestrial irradiance on the horizontal (W/m$^2$)
//#Parameters
//#BP[0] Latitude, north positive, -90 to 90 (degrees)
//#BP[1] Longitude, west of Greenwich positive, -360 to 360 (degrees)
//#BP[2] Time zone, hours west of Greenwich, -14 to 23: UTC+1 is 23 or -1, UTC+13 is -13;
// zone 12 is 12 hours east at a site east of Greenwich (h)
//#Strings
//#None
//#Remarks
// The solar constant is 1367 W/m$^2$, times the orbit's eccentricity factor by Spencer's
// series; the sun by the ecliptic series of epoch 1980 (SUNAE's series 1: within 0.02
// degree of an accurate ephemeris from 1900 to 2099, 0.05 from 1800 to 2300), its
// elevation with refraction.
// The output is 0 while the sun is not above the horizon. The site is checked as for
// SUNAE.
//#end
#include "blocks.h"

#include "Numbers.h"
#include "angles.h"
#include "date_check.h"
#include "site.h"
#include "solar.h"

#include <cmath>

namespace vireo::em {
namespace {

constexpr int kEclipticSeries = 2;

}  // namespace

bool goh_block::checksHold(View& b) { return siteHolds(b); }

namespace {
// IP[10..11]: the steps with a day beyond its month's length, and those reported.
DateCount dateCount(goh_block::View& b) { return {b.ip<10>(), b.ip<11>()}; }
}  // namespace

void goh_block::step(View& b) {
    const ClockTime time{b.in(0), b.in(1), b.in(2), b.in(3), b.in(4, 0.0f), b.in(5, 0.0f), b.in(6, 0.0f)};
    const Site site = siteOf(b);
    checkDate(b, block::nearestInt(time.year), block::nearestInt(time.month), block::nearestInt(time.day), dateCount(b));
    const SunPosition sun = sunPosition(kEclipticSeries, true, time, site);
    const Incidence horizontal = incidenceEquatorial(site.latitude, 0.0f, 180.0f, sun.declination, sun.hourAngle);
    float g = 0.0f;
    if (std::fabs(horizontal.angle) < 90.0f && sun.elevation > 0.0f && sun.elevation < 180.0f) {
        const float day = dayOfCommonYear(block::nearestInt(time.year), block::nearestInt(time.month),
                                          block::nearestInt(time.day));
        g = eccentricity(1, day) * 1367.0f * std::cos((90.0f - sun.elevation) * kRad);
    }
    b.out(0) = g;
}

void goh_block::last(View& b) { reportDates(b, dateCount(b)); }

}  // namespace vireo::em
