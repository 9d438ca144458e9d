#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, TRAWLER_BUILD_FUZZ) in build/fuzz and runs each for a set time, all four
# at once, starting from the seed corpus of fuzz/corpus/<target> (which it never changes: what the fuzzer
# finds goes to build/fuzz/work/<target>). Fails when a target found a crash, a leak, undefined behaviour or a
# time-out; the input that did it is left as build/fuzz/work/<target>-crash-* (or leak-, timeout-, oom-).
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]     default: 600 seconds, every target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level script address_reply ownership_record)

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTRAWLER_BUILD_FUZZ=ON -DTRAWLER_BUILD_TESTS=OFF -DTRAWLER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

work="$build/work"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  rm -f "$work/$t"-crash-* "$work/$t"-leak-* "$work/$t"-timeout-* "$work/$t"-oom-*
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$t-" "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -E '^Done [0-9]+ runs' "$work/$t.log"), 0 crashes, leaks or UB"
  else
    echo "$t: FAILED, see $work/$t.log"
    grep -E 'ERROR|SUMMARY|runtime error' "$work/$t.log" | head -n 5 || true
    status=1
  fi
done
exit "$status"
