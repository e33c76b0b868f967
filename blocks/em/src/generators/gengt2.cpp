//#Block GENGT2
//#Description
// A synthetic hourly weather year from monthly means: global horizontal irradiance as
// GENG generates it, air temperature from a mean daily course of the month that follows
// the sun, stretched by each day's clearness and shifted by an autoregressive change of
// the daily mean, with autoregressive hourly noise, and relative humidity from a dew
// point reached in the early morning. A month is generated the first time a step falls
// into it in the current year; later steps read it. For a site in the second sign
// convention: longitude and time zone counted positive east.
//#Layout
//#Inputs 10--12
//#Outputs 3
//#Parameters 8--10
//#Strings 0
//#Group 3 (standard)
//#Details
//#Inputs
//#IN[0] Monthly mean of the global horizontal irradiance over all hours of the month
// (W/m$^2$); a value outside -50 to 2500 is warned of
//#IN[1] Monthly mean of the air temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[2] Monthly mean of the daily minimum temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[3] Monthly mean of the daily maximum temperature ($^\circ$C); a value outside -100 to 70 is warned of
//#IN[4] Sum of the twelve monthly mean temperatures, twelve times the annual mean ($^\circ$C)
//#IN[5] Annual range of the temperature: the warmest monthly mean less the coldest (K)
//#IN[6] Year (-)
//#IN[7] Month, 1 to 12 (-)
//#IN[8] Day of the month (-)
//#IN[9] Hour of the day, 0 to 23, rounded: the values are the ones of the clock hour from
// this hour on. Give whole hours, such as a CALENDAR started at hour 0 gives (h)
//#IN[10] Monthly mean of the relative humidity, 0 to 1, the mean of the hours' values and
// so over ice below 0 $^\circ$C (-); optional: without it there is no output 3, and a
// reference to it is an error at initialisation. A mean beyond 1 (below 0) gives every hour
// of the month 1 (0), with a warning
//#IN[11] Minute (min); optional: when connected the irradiance is shifted within the
// hour towards its neighbours, minute 30 giving the hour's own value
//#Outputs
//#OUT[0] Global horizontal irradiance of the hour (W/m$^2$)
//#OUT[1] Air temperature of the hour ($^\circ$C)
//#OUT[2] Relative humidity of the hour, 0 to 1, over ice below 0 $^\circ$C (-)
//#Parameters
//#BP[0] Latitude, north positive, -90 to 90 (degrees)
//#BP[1] Longitude, east of Greenwich positive, -360 to 360 (degrees)
//#BP[2] Time zone, hours east of Greenwich, -12 to 14: 1 for central Europe, -5 for New
// York (h)
//#BP[3] Variance factor on the variance of the daily clearness index (-)
//#BP[4] Year-to-year factor: 0 keeps the month's clearness index, any other value draws a
// perturbed one for every month; above 0 it also widens the temperature tolerance (-)
//#BP[5] Lag-1 autocorrelation r1 of the daily values, above -1 and below 1 (-)
//#BP[6] Lag-2 autocorrelation r2, above -1 and below 1, with 1 + r2 - 2 r1$^2$ above 0 (-)
//#BP[7] Seed of the random numbers; 0 the default seed 1536 (-)
//#BP[8] Tolerance of the month's mean temperature; 0 or less, or left out: 0.1 (K)
//#BP[9] Attempts at a month's temperatures after the first; 0 or less, or left out: 2000 (-)
//#Strings
//#None
//#Remarks
// GENGT2 is GENGT for a site whose longitude and time zone count positive east of Greenwich:
// it computes what GENGT computes for the same site written in GENGT's convention. The site
// is checked as it is given, at initialisation and after every change the editor makes
// during the run, which the months generated after it take: a latitude or longitude out of range
// and a time zone whose nearest whole hour lies outside -12 to 14 are errors; a site at
// sea and a time zone more than two hours (30 degrees) from the longitude are warned
// about. The messages quote the values as given. What GENGT does is described on its own page.
//#end

// The block is GENGT under a name of its own: gengt2_block in blocks.h.
