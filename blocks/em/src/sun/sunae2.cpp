//#Block SUNAE2
//#Description
// Sun azimuth, elevation, declination and hour angle at the clock time of the inputs, for
// a site in the second sign convention: longitude and time zone counted positive east of
// Greenwich.
//#Layout
//#Inputs 4--7
//#Outputs 4
//#Parameters 4
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Year (-)
//#IN[1] Month, 1 to 12 (-); a value outside 1 to 12 is warned of
//#IN[2] Day of the month, 1 to 31 (-); a value outside 1 to 31 is warned of; one its month
// does not have (29 February 2100) is taken for a day of the next month, with a warning the
// first time and a count at the end of the run
//#IN[3] Hour of the clock time (h); a value outside 0 to 24 is warned of
//#IN[4] Minute (min); optional, 0 when not connected
//#IN[5] Second (s); optional, 0 when not connected
//#IN[6] Daylight-saving time, subtracted from the clock time (h); optional, 0 when not connected
//#Outputs
//#OUT[0] Sun azimuth from north through east: north 0, east 90, south 180, west 270 (degrees)
//#OUT[1] Sun elevation above the horizon, refraction included (degrees)
//#OUT[2] Declination of the sun (degrees)
//#OUT[3] Hour angle: 0 at solar noon, growing through the afternoon (degrees)
//#Parameters
//#BP[0] Series, 0 to 2 (-): 0 the Fourier series of the day angle, 1 the ecliptic series
// with epoch 1980, 2 the almanac series with epoch 2000
//#BP[1] Latitude, north positive, -90 to 90 (degrees)
//#BP[2] Longitude, east of Greenwich positive, -360 to 360 (degrees)
//#BP[3] Time zone, hours east of Greenwich, -12 to 14: 1 for central Europe, -5 for New
// York (h)
//#Strings
//#None
//#Remarks
// SUNAE2 is SUNAE for a site whose longitude and time zone count positive east of Greenwich:
// it computes what SUNAE computes for the same site written in SUNAE's convention. The site
// is checked as it is given, at initialisation and after every change the editor makes
// during the run, which is taken from the next step: a latitude or longitude out of range
// and a time zone whose nearest whole hour lies outside -12 to 14 are errors; a site at
// sea and a time zone more than two hours (30 degrees) from the longitude are warned
// about. The messages quote the values as given.
// The accuracy of the three series is given on SUNAE's page.
//#end

// The block is SUNAE under a name of its own: sunae2_block in blocks.h.
