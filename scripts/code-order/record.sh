#!/usr/bin/env bash
# Rewrites app/trawler.order, the order of the headless program's code (cmake/TrawlerCodeOrder.cmake): builds
# the program with every function noting its first call, runs the bench scenes and every level as
# scripts/traces.sh does, and lists the functions in the order the runs first called them, BenchWater1000's
# first (the run whose peak memory matters most), then the other bench scenes', then the levels'.
#
#   scripts/code-order/record.sh [SCRATCH]     (default SCRATCH: build/code-order)
#
# Run it after changes that add or rename much of what a headless run calls; an outdated order still links
# (missing symbols are skipped), it only leaves more of the program resident.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="${1:-$here/build/code-order}"
mkdir -p "$scratch/calls"
rm -f "$scratch"/calls/*.txt

clang -O2 -fPIC -c "$here/scripts/code-order/first_calls.c" -o "$scratch/first_calls.o"
cmake -S "$here" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRAWLER_BUILD_TESTS=OFF -DTRAWLER_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize-coverage=func,trace-pc-guard" \
  -DCMAKE_CXX_FLAGS="-fsanitize-coverage=func,trace-pc-guard" \
  -DCMAKE_EXE_LINKER_FLAGS="$scratch/first_calls.o -ldl" >/dev/null
cmake --build "$scratch/build" --target trawler -j "${JOBS:-4}"
program="$scratch/build/app/trawler"

export TRAWLER_DATA_DIR="$here/data"
# As the bench runs are measured (bench/compare_peer.sh): on a store that exists already, here one of the
# scratch folder's own (made by a first, unrecorded run) so that the player's saved game is left alone.
store="$scratch/prefs.sqlite3"
rm -f "$store" "$store".*
"$program" --headless --seed 1 --scene BenchWater10 --frames 1 --prefs "$store" >/dev/null 2>&1
bench() {
  TRAWLER_FIRST_CALLS="$scratch/calls/$2.txt" "$program" --headless --seed 1 --scene "$1" --frames 3600 \
    --prefs "$store" --bench-report >/dev/null 2>&1
}
bench BenchWater1000 1
bench BenchWater10 2
bench BenchWater100 2
TRAWLER_FIRST_CALLS="$scratch/calls/3.txt" "$here/scripts/traces.sh" check "$program" "$scratch/traces"

"$here/scripts/code-order/order_from_calls.py" "$program" "$scratch"/calls/{1,2,3}.txt >"$here/app/trawler.order"
echo "app/trawler.order: $(wc -l <"$here/app/trawler.order") functions"
