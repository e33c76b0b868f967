//#Block SUNAEA2
//#Description
// The sun's position averaged over the interval that ends at the clock time of the
// inputs, from sub-steps spread evenly over it; the site is given in the second sign
// convention, longitude and time zone counted positive east of Greenwich.
//#Layout
//#Inputs 7
//#Outputs 4
//#Parameters 6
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
//#IN[4] Minute (min)
//#IN[5] Second, not used (s)
//#IN[6] Daylight-saving time, subtracted from the clock time (h)
//#Outputs
//#OUT[0] Mean sun azimuth from north through east, south 180 (degrees)
//#OUT[1] Mean sun elevation above the horizon, refraction included (degrees)
//#OUT[2] Mean declination of the sun (degrees)
//#OUT[3] Mean hour angle: 0 at solar noon, growing through the afternoon (degrees)
//#Parameters
//#BP[0] Series (-): 0 the Fourier series of the day angle, 1 the ecliptic series with
// epoch 1980, 2 the almanac series with epoch 2000
//#BP[1] Latitude, north positive, -90 to 90 (degrees)
//#BP[2] Longitude, east of Greenwich positive, -360 to 360 (degrees)
//#BP[3] Time zone, hours east of Greenwich, -12 to 14: 1 for central Europe, -5 for New
// York (h)
//#BP[4] Length of the averaging interval (min); a value outside usually 0 to 1440 is warned of
//#BP[5] Number of sub-steps over the interval, 0 to 100000 (-)
//#Strings
//#None
//#Remarks
// SUNAEA2 is SUNAEA for a site whose longitude and time zone count positive east of Greenwich:
// it computes what SUNAEA computes for the same site written in SUNAEA's convention. The site
// is checked as it is given, at initialisation and after every change the editor makes
// during the run, which is taken from the next step: a latitude or longitude out of range
// and a time zone whose nearest whole hour lies outside -12 to 14 are errors; a site at
// sea and a time zone more than two hours (30 degrees) from the longitude are warned
// about. The messages quote the values as given.
// The accuracy of the three series is given on SUNAEA's page.
//#end

// The block is SUNAEA under a name of its own: sunaea2_block in blocks.h.
