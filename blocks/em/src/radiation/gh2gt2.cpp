//#Block GH2GT2
//#Description
// Irradiance on a tilted surface, split into beam, sky-diffuse and ground-reflected
// parts, from the global and diffuse irradiance on the horizontal, by one of ten
// sky-diffuse models. The block finds the sun for the clock time of the inputs and a site
// in the second sign convention (longitude and time zone counted positive east). The
// surface's tilt, azimuth and ground reflectance are inputs, not parameters, so that a
// tracking surface may move: a CONST block feeds a fixed one.
//#Layout
//#Inputs 9--12
//#Outputs 4
//#Parameters 4
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Global irradiance on the horizontal G (W/m$^2$); a value outside -50 to 2500 is warned of
//#IN[1] Diffuse irradiance on the horizontal Dh (W/m$^2$); a value outside -50 to 2500 or above input 1 by more than 10 is warned of
//#IN[2] Tilt of the surface from the horizontal (degrees); a value outside 0 to 180 is warned of
//#IN[3] Azimuth of the surface from north through east, south 180 (degrees)
//#IN[4] Ground reflectance (-); a value outside 0 to 1 is warned of
//#IN[5] Year (-)
//#IN[6] Month, 1 to 12 (-); a value outside 1 to 12 is warned of
//#IN[7] Day of the month (-); a value outside 1 to 31 is warned of; one its month does not
// have (29 February 2100) is taken for a day of the next month, with a warning the first
// time and a count at the end of the run
//#IN[8] Hour of the clock time (h); a value outside 0 to 24 is warned of
//#IN[9] Minute (min); optional, 0 when not connected
//#IN[10] Second (s); optional, 0 when not connected
//#IN[11] Daylight-saving time, subtracted from the clock time (h); optional, 0 when not
// connected
//#Outputs
//#OUT[0] Total irradiance on the tilted surface (W/m$^2$)
//#OUT[1] Beam irradiance on the tilted surface (W/m$^2$)
//#OUT[2] Sky-diffuse irradiance on the tilted surface (W/m$^2$)
//#OUT[3] Ground-reflected irradiance on the tilted surface (W/m$^2$)
//#Parameters
//#BP[0] Sky-diffuse model, 0 to 9 (-): 0 isotropic (Liu and Jordan), 1 Temps and Coulson,
// 2 Bugler, 3 Klucher, 4 Hay, 5 horizon factor (Willmott), 6 Skartveit and Olseth,
// 7 Gueymard, 8 Perez (1987), 9 Reindl
//#BP[1] Latitude, north positive, -90 to 90 (degrees)
//#BP[2] Longitude, east of Greenwich positive, -360 to 360 (degrees)
//#BP[3] Time zone, hours east of Greenwich, -12 to 14: 1 for central Europe, -5 for New
// York (h)
//#Strings
//#None
//#Remarks
// GH2GT2 is GH2GT for a site whose longitude and time zone count positive east of Greenwich:
// it computes what GH2GT computes for the same site written in GH2GT's convention. The site
// is checked as it is given, at initialisation and after every change the editor makes
// during the run, which is taken from the next step: a latitude or longitude out of range
// and a time zone whose nearest whole hour lies outside -12 to 14 are errors; a site at
// sea and a time zone more than two hours (30 degrees) from the longitude are warned
// about. The messages quote the values as given.
// Which sun each model takes, and how accurate it is, is given on GH2GT's page.
//#end

// The block is GH2GT under a name of its own: gh2gt2_block in blocks.h.
