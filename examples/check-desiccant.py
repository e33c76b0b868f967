#!/usr/bin/env python3
"""Checks the balances of examples/solar-desiccant.vireo and gives its summer's figures.

    python3 check-desiccant.py solar-desiccant.csv solar-desiccant-tank.csv

The unit's air streams all carry the controller's share of 4.09 kg/s of dry air (12 270
m3/h at 1.2 kg/m3), the coil's water the same share of 1 kg/s. Humid air's enthalpy is
1.006 t + x (2501 + 1.86 t) / 1000 kJ/kg of dry air (ASHRAE), with x in g/kg. In every
step:

- water: what the two humidifiers add is what the unit's outer streams carry away more
  than they bring, the wheel moving water only from the outdoor air to the regeneration
  air;
- the air's first law: the enthalpy the outer streams carry away more than they bring is
  the heat of the coil and the back-up heater, less what the delay of the heat recovery's
  exhaust holds back to the next step, and the heat recovery's own remainder (it changes
  both streams by the same temperature, while their heat capacities differ with their
  moisture);
- the tank's first law: what it stores more is what the collectors bring less the coil's
  water and the loss through its surface;
- the coil: its water gives what its air takes, within the difference of their capacity
  flows (4.186 kW/K of water against the air's, which moves with its moisture).

Every residual must stay within rounding; the sums over the summer then close too. Exit
status 1 with the first faults named; otherwise the summer's figures.
"""

import csv
import math
import sys

DRY_AIR = 4.09          # kg/s at a share of 1
WATER = 1.0             # kg/s at a share of 1
CP_WATER = 4186.0       # J/(kg K)
CPAIR_VOLUME = 0.0003357 * 12270.0  # kW/K: the controller's own, at a share of 1
STEP = 360.0            # s
DELAY_START = 26.0      # degC, the delay block's value before the first step
# The tank: 6 m3 in 10 nodes, 1.6 m across, 0.5 W/(m2 K), its room at 20 degC.
TANK_VOLUME, NODES, DIAMETER, U_TANK = 6.0, 10, 1.6, 0.5


def enthalpy(t, x):
    return 1.006 * t + x * 1e-3 * (2501.0 + 1.86 * t)


def read(path):
    with open(path) as f:
        return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]


def main(unit_path, tank_path):
    unit, tank = read(unit_path), read(tank_path)
    faults = []
    if len(unit) != len(tank):
        faults.append("%d rows of the unit against %d of the tank" % (len(unit), len(tank)))
    sums = dict.fromkeys(["load", "carried", "cooling", "oa_cooling", "regen_cooling", "coil", "heater",
                          "regeneration", "water", "boundary", "held", "recovery_rest", "recovered", "collector", "stored",
                          "loss", "coil_water", "coil_rest"], 0.0)
    hours = dict.fromkeys(["fans", "level0", "level1", "level2", "level3", "switch_a", "switch_b", "heater",
                           "below_minimum", "short"], 0.0)
    node_mass = 1000.0 * TANK_VOLUME / NODES
    ends = math.pi * DIAMETER ** 2 / 4
    mantle = TANK_VOLUME / (DIAMETER * NODES * 0.25)
    before = DELAY_START
    for n, r in enumerate(unit):
        air = r["share"] * DRY_AIR
        x_ret = r["x_return"]
        coil_in = before  # the heat recovery's exhaust of the step before
        before = r["t_recovery_exhaust"]

        # Water (kg/s): the humidifiers against the outer streams.
        added = air * ((r["x_supply"] - r["x_wheel"]) + (x_ret - r["x_room"])) / 1000.0
        carried = air * ((r["x_supply"] - r["x_oa"]) + (r["x_exhaust"] - r["x_room"])) / 1000.0
        if abs(added - carried) > 2e-6 * (1.0 + air):
            faults.append("row %d: the humidifiers add %g kg/s of water, the streams carry %g" % (n + 2, added, carried))

        # The air's first law (kW).
        h = lambda t, x: enthalpy(t, x)
        boundary = air * (h(r["t_supply"], r["x_supply"]) + h(r["t_exhaust"], r["x_exhaust"])
                          - h(r["t_oa"], r["x_oa"]) - h(r["t_room"], r["x_room"]))
        coil = air * (h(r["t_coil"], x_ret) - h(coil_in, x_ret))
        heater = air * (h(r["t_heater"], x_ret) - h(r["t_coil"], x_ret))
        held = air * (h(r["t_recovery_exhaust"], x_ret) - h(coil_in, x_ret))
        recovery = air * (h(r["t_recovered"], r["x_wheel"]) - h(r["t_wheel"], r["x_wheel"])
                          + h(r["t_recovery_exhaust"], x_ret) - h(r["t_return"], x_ret))
        residual = boundary - (coil + heater - held + recovery)
        if abs(residual) > 5e-3 * (1.0 + air):
            faults.append("row %d: the air's first law misses %g kW" % (n + 2, residual))

        # The tank's first law (J), from its temperatures at the start of this step and the next.
        if 0 < n and n + 1 < len(tank):
            t0, t1 = tank[n], tank[n + 1]
            top, bottom = t0["t1"], t0["t%d" % NODES]
            gain = CP_WATER * t0["pump_flow"] * (t0["collector_out"] - bottom)
            water = r["share"] * WATER
            given = CP_WATER * water * (top - r["water_return"])
            loss = sum(U_TANK * (mantle + (ends if k in (1, NODES) else 0.0)) * (t0["t%d" % k] - t0["t_room"])
                       for k in range(1, NODES + 1))
            change = t1["energy"] - t0["energy"]
            if abs(change - STEP * (gain - given - loss)) > 5e-7 * abs(t0["energy"]) + 50.0:
                faults.append("row %d: the tank's first law misses %g J" % (n + 2, change - STEP * (gain - given - loss)))
            if abs(t0["energy"] - CP_WATER * node_mass * sum(t0["t%d" % k] for k in range(1, NODES + 1))) > \
                    1e-6 * t0["energy"] + 1e3:
                faults.append("row %d: the tank's energy is not that of its nodes" % (n + 2))
            sums["collector"] += STEP * gain / 3.6e6
            sums["stored"] += change / 3.6e6
            sums["loss"] += STEP * loss / 3.6e6
            sums["coil_water"] += STEP * given / 3.6e6
            sums["coil_rest"] += STEP * (given / 1000.0 - coil) / 3.6e3
            # Equal temperature changes of water and air: their heats differ as their
            # capacity flows, the air's with its moisture.
            capacity_air = air * (1.006 + 1.86e-3 * x_ret)
            capacity_water = CP_WATER / 1000.0 * water
            if abs(given / 1000.0 - coil) > abs(capacity_water - capacity_air) * abs(r["t_coil"] - coil_in) + 1e-3:
                faults.append("row %d: the coil's water gives %g kW, its air takes %g" % (n + 2, given / 1000.0, coil))

        hs = STEP / 3600.0
        sums["boundary"] += hs * boundary
        sums["coil"] += hs * coil
        sums["heater"] += hs * heater
        sums["held"] += hs * held
        sums["recovery_rest"] += hs * recovery
        sums["recovered"] += hs * air * abs(h(r["t_recovered"], r["x_wheel"]) - h(r["t_wheel"], r["x_wheel"]))
        sums["water"] += STEP * added
        sums["load"] += hs * r["load"]
        if r["share"] > 0.0:
            hours["fans"] += hs
            hours["level%d" % int(r["level"])] += hs
            hours["switch_a"] += hs * r["switch_a"]
            hours["switch_b"] += hs * r["switch_b"]
            hours["heater"] += hs * (r["heater_power"] > 0.0)
            hours["below_minimum"] += hs * (r["t_supply"] < 16.0)
        if r["load"] > 0.0:
            # The controller's own measure: short where the supply lies more than its
            # tolerance, 0.1 K, above the one the load needs at the air flow commanded.
            delivered = CPAIR_VOLUME * r["share"] * (r["t_room"] - r["t_supply"])
            sums["carried"] += hs * min(delivered, r["load"])
            needed = r["t_room"] - r["load"] / (CPAIR_VOLUME * r["share"])
            hours["short"] += hs * (r["t_supply"] > needed + 0.1)
        sums["cooling"] += hs * air * (h(r["t_room"], r["x_room"]) - h(r["t_supply"], r["x_supply"]))
        oa_cooling = hs * air * (h(r["t_oa"], r["x_oa"]) - h(r["t_supply"], r["x_supply"]))
        sums["oa_cooling"] += oa_cooling
        if coil + heater > 0.0:
            sums["regen_cooling"] += oa_cooling
            sums["regeneration"] += hs * (coil + heater)

    for fault in faults[:10]:
        print(fault)
    if faults:
        print("%d faults in %s and %s" % (len(faults), unit_path, tank_path))
        return 1
    s = sums
    air_rest = s["boundary"] - (s["coil"] + s["heater"] - s["held"] + s["recovery_rest"])
    tank_rest = s["collector"] - s["coil_water"] - s["loss"] - s["stored"]
    print("%s: %d steps, every balance closes in every step" % (unit_path, len(unit)))
    print("load %.0f kWh, carried %.0f kWh (%.1f %%); cooling of the room air %.0f kWh, of the outdoor air %.0f kWh"
          % (s["load"], s["carried"], 100.0 * s["carried"] / s["load"], s["cooling"], s["oa_cooling"]))
    print("regeneration %.0f kWh: coil %.0f kWh, back-up heater %.0f kWh; thermal COP %.2f"
          % (s["regeneration"], s["coil"], s["heater"], s["regen_cooling"] / s["regeneration"]))
    print("water %.0f kg" % s["water"])
    print("hours: fans %.1f, level 0 %.1f, 1 %.1f, 2 %.1f, 3 %.1f; switch A %.1f, switch B %.1f, heater %.1f;"
          " supply below 16 degC %.1f, load not carried %.1f"
          % (hours["fans"], hours["level0"], hours["level1"], hours["level2"], hours["level3"], hours["switch_a"],
             hours["switch_b"], hours["heater"], hours["below_minimum"], hours["short"]))
    print("air: the streams take %.1f kWh = coil %.1f + heater %.1f - held back by the delay %.1f + heat recovery's"
          " remainder %.1f, of the %.0f kWh it moves (residual %.2g kWh)"
          % (s["boundary"], s["coil"], s["heater"], s["held"], s["recovery_rest"], s["recovered"], air_rest))
    print("tank: collectors %.0f kWh = coil's water %.0f + loss %.0f + stored %.1f (residual %.2g kWh);"
          " the coil's water gives %.1f kWh more than its air takes"
          % (s["collector"], s["coil_water"], s["loss"], s["stored"], tank_rest, s["coil_rest"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
