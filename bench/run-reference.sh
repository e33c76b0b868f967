#!/usr/bin/env bash
# Times two fixed workloads through this build and a reference build (another worktree's
# build, say of the commit before the exact heat exchanger), in turns, RUNS times each,
# and prints the medians of the CPU times (user + system) and their ratio:
#   - the trough plant as it stood before the exact heat exchanger and receiver
#     (bench/trough-plant-fixed.vireo), ten runs back to back a sample, for its three
#     days take a few hundredths of a second (target: at most 1.00 of the reference);
#   - the controlled solar hot-water year at 6-minute steps (this build's
#     examples/solar-dhw-controlled.vireo; target: at most 0.60 of the reference).
# Both builds read the same model files and weather, each writing its results into a
# directory of its own. Beside each, a run that stops before the steps (-s) shows what
# loading and compiling the model cost.
#   bench/run-reference.sh BUILD_DIR REFERENCE_BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: run-reference.sh BUILD_DIR REFERENCE_BUILD_DIR [RUNS]}" && pwd)
reference=$(cd "${2:?usage: run-reference.sh BUILD_DIR REFERENCE_BUILD_DIR [RUNS]}" && pwd)
runs=${3:-9}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$here/timing.sh"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Each build in a directory of its own with the models and the weather they read.
for side in this reference; do
    mkdir -p "$work/$side/state"
    cp "$here/trough-plant-fixed.vireo" "$build/examples/solar-dhw-controlled.vireo" "$work/$side/"
    for f in solar-field-weather.csv solar-dhw-weather-6min.csv; do ln -s "$build/examples/$f" "$work/$side/$f"; done
done

run() {  # build side model times [option]
    local k
    for ((k = 0; k < $4; ++k)); do
        VIREO_HOME=$1/lib VIREO_USER_BLOCKS=$work/$2/state VIREO_STATE_DIR=$work/$2/state \
            VIREO_CONFIG_DIR=$work/$2/state "$1/bin/vireo" "$work/$2/$3" -c ${5:+"$5"} >/dev/null
    done
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for workload in "trough-plant-fixed.vireo 10 1.00" "solar-dhw-controlled.vireo 1 0.60"; do
    read -r model times target <<<"$workload"
    run "$build" this "$model" 1 && run "$reference" reference "$model" 1  # warm the caches once
    a=() b=() s=() t=()
    for ((i = 0; i < runs; ++i)); do
        a+=("$(cpu run "$build" this "$model" "$times")")
        b+=("$(cpu run "$reference" reference "$model" "$times")")
        s+=("$(cpu run "$build" this "$model" "$times" -s)")
        t+=("$(cpu run "$reference" reference "$model" "$times" -s)")
    done
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    echo "$model, $times run(s) a sample, medians of $runs samples in turns (CPU seconds):"
    echo "    this build $ma, reference $mb: ratio $(ratio "$ma" "$mb") (target at most $target)"
    echo "    without the steps (-s): this $(printf '%s\n' "${s[@]}" | median), reference" \
         "$(printf '%s\n' "${t[@]}" | median)"
done
