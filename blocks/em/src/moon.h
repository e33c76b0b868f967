// The moon's topocentric position by the low-precision orbital-element method (mean
// elements of the moon and the sun with the main perturbations), in double precision over
// a day number counted from 2000 January 0.0 UT.
#ifndef VIREO_EM_MOON_H
#define VIREO_EM_MOON_H

namespace vireo::em {

// Whole days from 2000 January 0.0 to 0 h of a date of the Gregorian calendar (1 January
// 2000 gives 1). The method's own count, 367 y - 7 (y + (m + 9) / 12) / 4 + 275 m / 9 + d -
// 730530, leaves out the Gregorian rule of the centuries and holds only from March 1900 to
// February 2100; this counts the days of every year by the full rule, by the 400-year
// cycles of the calendar from 1 March of year 0 (floored, so that years before it count
// as well). 64-bit, so that no year a model can give overflows.
constexpr long long moonDayNumber(long long year, long long month, long long day) {
    const long long y = year - (month <= 2 ? 1 : 0);  // the year that starts on 1 March
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = 365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1 March of year 0 lies 730 424 days before 2000 January 0.0.
    return era * 146097 + dayOfEra - 730424;
}

// Degrees: azimuth from north through east, elevation with refraction, topocentric
// declination and hour angle, and the phase angle (0 at full moon, 180 at new moon).
struct MoonPosition {
    double azimuth, elevation, declination, hourAngle, phaseAngle;
};

// d: day number plus the fraction of the day in universal time (ut, which may lie outside
// 0..1 where the time zone carries the clock time into another day); latitude north and
// longitude east positive. d is a double: a float's step is 11 minutes of the moon's
// orbit (0.05 degree) a century away from 2000 and more beyond.
MoonPosition moonPosition(double d, float ut, double latitude, double longitudeEast);

}  // namespace vireo::em

#endif
