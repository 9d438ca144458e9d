#!/usr/bin/env bash
# The behaviour the program must keep when it is made faster: the boat's pose every half second over each bench
# scene, and the whole trace of each level played by the autopilot for 90 s, stored in tests/data/traces.
#
#   scripts/traces.sh record [BINARY]       rewrite the stored traces from BINARY (default build/app/trawler)
#   scripts/traces.sh check BINARY [DIR]    run BINARY again and compare with the stored traces (DIR: scratch)
#
# Runs are headless with a fixed seed, a pinned device clock, a fresh store and no settings file, so they are
# the same on every machine. The exit event's wall time and peak memory are dropped; nothing else is.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
stored="$here/tests/data/traces"
mode="${1:-}"
binary="${2:-$here/build/app/trawler}"

scenes() {
  echo BenchWater10 BenchWater100 BenchWater1000
  for f in "$here"/data/levels/level*.json; do
    n="${f##*/level}"
    echo "Level${n%.json}"
  done | sort -V
}

# One scene's script: the bench scenes as they run (60 s), the levels with the autopilot (90 s).
script_for() {
  local scene="$1" seconds=90 who="tag:Player" i
  case "$scene" in
    BenchWater*) seconds=60; who="Boat" ;;
    *) echo "autopilot on" ;;
  esac
  for ((i = 0; i < seconds * 2; ++i)); do
    echo "frames 30"
    echo "pose $who"
  done
}

# Runs one scene and writes its trace, less the machine's figures, to $2.
run_one() {
  local scene="$1" out="$2" work
  work="$(mktemp -d)"
  script_for "$scene" >"$work/run.script"
  "$binary" --headless --scene "$scene" --seed 1 --device-time 1750000000000 --host script \
    --prefs "$work/prefs.sqlite3" --settings "$work/none.json" \
    --script "$work/run.script" --trace "$work/trace.jsonl" >/dev/null 2>&1 || true
  sed -E 's/,"peak_rss_kb":[0-9]+//; s/,"wall_seconds":[-0-9.e+]+//' "$work/trace.jsonl" >"$out"
  rm -rf "$work"
}

case "$mode" in
  record)
    mkdir -p "$stored"
    for scene in $(scenes); do
      run_one "$scene" "$stored/$scene.jsonl"
      echo "recorded $scene ($(wc -l <"$stored/$scene.jsonl") events)"
    done
    ;;
  check)
    scratch="${3:-$(mktemp -d)}"
    mkdir -p "$scratch"
    failed=0
    for scene in $(scenes); do
      if [[ ! -f "$stored/$scene.jsonl" ]]; then
        echo "no stored trace for $scene (scripts/traces.sh record)"
        failed=1
        continue
      fi
      run_one "$scene" "$scratch/$scene.jsonl"
      if ! cmp -s "$stored/$scene.jsonl" "$scratch/$scene.jsonl"; then
        echo "$scene: the trace differs from the stored one; first differences:"
        diff "$stored/$scene.jsonl" "$scratch/$scene.jsonl" | head -6 || true
        failed=1
      fi
    done
    [[ $failed == 0 ]] && echo "every trace is the stored one"
    exit $failed
    ;;
  *)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
