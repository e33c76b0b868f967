//#Block GOH2
//#Description
// Extraterrestrial irradiance on a horizontal surface at the clock time of the inputs,
// for a site in the second sign convention (longitude and time zone counted positive
// east).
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
//#BP[1] Longitude, east of Greenwich positive, -360 to 360 (degrees)
//#BP[2] Time zone, hours east of Greenwich, -12 to 14: 1 for central Europe, -5 for New
// York (h)
//#Strings
//#None
//#Remarks
// GOH2 is GOH for a site whose longitude and time zone count positive east of Greenwich:
// it computes what GOH computes for the same site written in GOH's convention. The site
// is checked as it is given, at initialisation and after every change the editor makes
// during the run, which is taken from the next step: a latitude or longitude out of range
// and a time zone whose nearest whole hour lies outside -12 to 14 are errors; a site at
// sea and a time zone more than two hours (30 degrees) from the longitude are warned
// about. The messages quote the values as given.
// The sun's accuracy is given on GOH's page.
//#end

// The block is GOH under a name of its own: goh2_block in blocks.h.
