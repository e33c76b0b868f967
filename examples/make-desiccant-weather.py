#!/usr/bin/env python3
"""Writes the synthetic hourly summer of the solar desiccant-cooling example.

No measured summer is at hand, so this makes a plausible one, June to August 2023, for a
site in a temperate, moderately humid climate at 48 degrees north, 8 degrees east (Central
European Time, UTC+1): the sun's position by Spencer's series, a day-to-day clearness
that changes between clear, broken and overcast weather, the diffuse fraction by the Erbs
correlation, the irradiance on the collectors' plane tilted 30 degrees to the south by
the isotropic sky (with ground reflection, albedo 0.2), an air temperature of seasonal,
daily and random parts, a humidity ratio that wanders about 9.5 g/kg with the weather
(relative humidity from the Magnus form over water, at most 0.97) and the sensible
cooling load of an office building
served by the unit: 10 kW of people and equipment and the sun through its windows while
it is occupied (7 to 18 h on weekdays), and its envelope's 0.9 kW/K against the room
at 26 degC, never below 0.

Pure Python with a fixed seed: the same file on every run.

    python3 make-desiccant-weather.py > desiccant-weather.csv
"""
import math
import random
import sys

LATITUDE = 48.0     # degrees north
LONGITUDE = 8.0     # degrees east
MERIDIAN = 15.0     # of Central European Time, degrees east
TILT = 30.0         # degrees, facing south
ALBEDO = 0.2
SOLAR_CONSTANT = 1367.0
ROOM = 26.0             # degC
FIRST_DAY = 152         # 1 June 2023, a Thursday
MONTHS = [(6, 30), (7, 31), (8, 31)]

# Clear, broken, overcast: mean daily clearness, its spread, and the chance of each
# weather on the day after a day of each weather (rows).
WEATHER = [(0.70, 0.03), (0.50, 0.08), (0.28, 0.07)]
CHANGE = [[0.65, 0.25, 0.10], [0.40, 0.38, 0.22], [0.30, 0.40, 0.30]]


def sun(day, hour):
    """cos of the zenith angle, of the incidence on the plane, and the extraterrestrial
    irradiance normal to the beam, at the middle of the hour of standard time."""
    b = 2.0 * math.pi * (day - 1) / 365.0
    declination = (0.006918 - 0.399912 * math.cos(b) + 0.070257 * math.sin(b)
                   - 0.006758 * math.cos(2 * b) + 0.000907 * math.sin(2 * b)
                   - 0.002697 * math.cos(3 * b) + 0.00148 * math.sin(3 * b))
    equation_of_time = 229.18 * (0.000075 + 0.001868 * math.cos(b) - 0.032077 * math.sin(b)
                                 - 0.014615 * math.cos(2 * b) - 0.040849 * math.sin(2 * b))
    solar_time = hour + 0.5 + (4.0 * (LONGITUDE - MERIDIAN) + equation_of_time) / 60.0
    omega = math.radians(15.0 * (solar_time - 12.0))
    phi = math.radians(LATITUDE)
    beta = math.radians(TILT)
    cos_zenith = (math.cos(phi) * math.cos(declination) * math.cos(omega)
                  + math.sin(phi) * math.sin(declination))
    cos_incidence = (math.sin(declination) * math.sin(phi - beta)
                     + math.cos(declination) * math.cos(phi - beta) * math.cos(omega))
    normal = SOLAR_CONSTANT * (1.000110 + 0.034221 * math.cos(b) + 0.001280 * math.sin(b)
                               + 0.000719 * math.cos(2 * b) + 0.000077 * math.sin(2 * b))
    return cos_zenith, cos_incidence, normal


def diffuse_fraction(kt):
    """Erbs, Klein and Duffie (1982)."""
    if kt <= 0.22:
        return 1.0 - 0.09 * kt
    if kt <= 0.80:
        return 0.9511 - 0.1604 * kt + 4.388 * kt**2 - 16.638 * kt**3 + 12.336 * kt**4
    return 0.165


def relative_humidity(x, t):
    """From the humidity ratio x (g/kg) at temperature t (degC) and 101 325 Pa, with the
    Magnus form of the saturation pressure over water (Pa)."""
    vapour = 101325.0 * x / (621.945 + x)
    saturation = 610.94 * math.exp(17.625 * t / (t + 243.04))
    return vapour / saturation


def main(out):
    rng = random.Random(23)
    out.write("# Synthetic weather, not measured: made by make-desiccant-weather.py (seed 23) for a\n"
              "# temperate site at 48 N, 8 E (Central European Time), June to August 2023, one row per\n"
              "# hour. seconds: end of the hour since the start of the year; hour: its start;\n"
              "# t_ambient (degC), rh_ambient (-); g_plane: irradiance on a plane tilted 30 degrees\n"
              "# south (W/m2); load: the office's sensible cooling load at 26 degC (kW).\n")
    out.write("seconds,month,day,hour,t_ambient,rh_ambient,g_plane,load\n")
    weather = 0
    anomaly = 0.0
    wet = 0.0
    day = FIRST_DAY - 1
    for month, days in MONTHS:
        for day_of_month in range(1, days + 1):
            day += 1
            weekday = (day - FIRST_DAY + 3) % 7  # 0 Monday; 1 June 2023 is a Thursday
            weather = rng.choices(range(3), weights=CHANGE[weather])[0]
            mean, spread = WEATHER[weather]
            clearness = min(max(rng.gauss(mean, spread), 0.08), 0.78)
            anomaly = 0.75 * anomaly + rng.gauss(0.0, 1.8)
            wet = 0.8 * wet + rng.gauss(0.0, 0.9)
            season = math.cos(2.0 * math.pi * (day - 205) / 365.0)  # 1 in late July
            daily_mean = 15.5 + 5.0 * season + 3.0 * (clearness - 0.5) + anomaly
            swing = 3.0 + 8.0 * clearness
            ratio = 9.0 + 1.5 * season + wet - 1.5 * (clearness - 0.5)
            for hour in range(24):
                cos_zenith, cos_incidence, normal = sun(day, hour)
                ghi = dhi = beam_normal = 0.0
                if cos_zenith > 0.0:
                    kt = min(max(clearness + rng.gauss(0.0, 0.05), 0.03), 0.8)
                    ghi = kt * normal * cos_zenith
                    dhi = diffuse_fraction(kt) * ghi
                    if cos_zenith > 0.087:  # above 5 degrees
                        beam_normal = (ghi - dhi) / cos_zenith
                    else:
                        dhi = ghi
                cos_tilt = math.cos(math.radians(TILT))
                gb = beam_normal * max(cos_incidence, 0.0)
                gd = dhi * (1.0 + cos_tilt) / 2.0 + ALBEDO * ghi * (1.0 - cos_tilt) / 2.0
                plane = gb + gd
                ambient = (daily_mean + swing * math.cos(2.0 * math.pi * (hour + 0.5 - 15.0) / 24.0)
                           + rng.gauss(0.0, 0.3))
                x = max(ratio + 0.4 * math.cos(2.0 * math.pi * (hour + 0.5 - 14.0) / 24.0)
                        + rng.gauss(0.0, 0.15), 4.0)
                rh = min(relative_humidity(x, ambient), 0.97)
                load = 0.0
                if weekday < 5 and 7 <= hour < 18:
                    load = max(10.0 + 0.012 * ghi + 0.9 * (ambient - ROOM), 0.0)
                seconds = 3600 * ((day - 1) * 24 + hour + 1)
                out.write(f"{seconds},{month},{day_of_month},{hour},{ambient:.2f},{rh:.4f},"
                          f"{plane:.1f},{load:.3f}\n")


if __name__ == "__main__":
    main(sys.stdout)
