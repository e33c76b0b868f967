#!/usr/bin/python3
# Times pvlib's NREL SPA (spa_python, numpy mode) over a year of minutes at Golden,
# Colorado, from a source snapshot of pvlib-python put on the path (pvlib is no
# dependency of VIREO: it is only timed here). Needs Debian's python3-pandas and
# python3-scipy; run it with Debian's /usr/bin/python3.
#   bench/time_spa.py <pvlib-python source directory> [repeats] [positions file]
# Prints one line: the median nanoseconds a sample over the repeats, then every repeat's.
# With a positions file, first writes SPA's apparent elevation and azimuth (degrees) at
# every 60th minute to it, one line each ("minute elevation azimuth"), for the benchmark
# to hold the series' accuracy against; with 0 repeats it only writes them.
import importlib.util
import statistics
import sys
import time
import types

if len(sys.argv) < 2:
    sys.exit("usage: time_spa.py <pvlib-python source directory> [repeats]")
sys.path.insert(0, sys.argv[1])
repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5

# pvlib's package imports h5py (clear-sky turbidity maps) and requests (its data
# readers), which SPA never uses: empty stand-ins spare installing them.
for name in ("h5py", "requests"):
    if importlib.util.find_spec(name) is None:
        sys.modules[name] = types.ModuleType(name)

import pandas as pd  # noqa: E402
from pvlib import solarposition  # noqa: E402

times = pd.date_range("2023-01-01", periods=525600, freq="1min", tz="Etc/GMT+7")
# Warms up too: the first call is slow.
positions = solarposition.spa_python(times, 39.742, -105.179, how="numpy")
if len(sys.argv) > 3:
    with open(sys.argv[3], "w") as out:
        for i in range(0, len(times), 60):
            out.write("%d %.6f %.6f\n" % (i, positions["apparent_elevation"].iloc[i], positions["azimuth"].iloc[i]))
    if repeats == 0:
        sys.exit(0)
per_sample = []
for _ in range(repeats):
    start = time.perf_counter()
    solarposition.spa_python(times, 39.742, -105.179, how="numpy")
    per_sample.append((time.perf_counter() - start) / len(times) * 1e9)
print("%.1f %s" % (statistics.median(per_sample), " ".join("%.1f" % t for t in per_sample)))
