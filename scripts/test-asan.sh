#!/usr/bin/env bash
# The sanitizer run of ./test.sh: builds the `asan` preset (ASan, UBSan with -fno-sanitize-recover=all, LSan)
# and runs the whole suite under it, then a 40-second scripted game run (the autopilot on the first level).
# It fails on a failing test or run, and on any sanitizer report in the logs, child processes' included: every
# report also goes to a file under <build>/sanitizer-logs, so one written by a child whose stderr a test
# discards is still seen.
#
# TRAWLER_ASAN_BUILD_DIR: the build folder (default: the preset's, build/asan).
# TRAWLER_ASAN_JOBS: parallel build and test jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${TRAWLER_ASAN_BUILD_DIR:-build/asan}"
jobs="${TRAWLER_ASAN_JOBS:-$(nproc)}"
logs="$build/sanitizer-logs"
started=$SECONDS

cmake --preset asan -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS

rm -rf "$logs"
mkdir -p "$logs"
# fast_unwind_on_malloc=0: whole stacks through system libraries, so the leak suppressions can match them.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:strict_string_checks=1:log_path=$PWD/$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$PWD/$logs/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/scripts/asan/lsan.supp:print_suppressions=0"

status=0
# The drawn runs under Xvfb (tests/app/drawn) render in software and are too slow under ASan; they run in the
# plain build only. The monkey has a run of its own below.
drawn='DrawnRun|DrawnFeedback|WindowedRun'
if ! ctest --test-dir "$build" -j "$jobs" -E "$drawn|Monkey" --output-on-failure >"$logs/ctest.log" 2>&1; then
  echo "asan: test failures (the log: $logs/ctest.log)"
  tail -n 40 "$logs/ctest.log"
  status=1
fi
tail -n 3 "$logs/ctest.log"
tested=$SECONDS

run="$(mktemp -d)"
trap 'rm -rf "$run"' EXIT
if ! "$build/app/trawler" --headless --seed 1 --scene Level1 --prefs "$run/prefs.sqlite3" \
    --settings "$run/none.json" --script scripts/asan/level_run.script --trace "$run/trace.jsonl" \
    2>"$logs/level_run.stderr"; then
  echo "asan: the scripted level run failed"
  tail -n 20 "$logs/level_run.stderr"
  status=1
fi
if ! grep -q '"event":"exit".*"code":0' "$run/trace.jsonl" || grep -q '"event":"error"' "$run/trace.jsonl"; then
  echo "asan: the scripted level run did not end cleanly"
  grep -E '"event":"(error|exit)"' "$run/trace.jsonl" || true
  status=1
fi

# The monkey over the sanitizer build of the program (TRAWLER_ASAN_MONKEY_SECONDS, default 45 s of wall time).
if ! "$build/tests/app/monkey/trawler_monkey" --trawler "$build/app/trawler" \
    --seconds "${TRAWLER_ASAN_MONKEY_SECONDS:-45}" --out "$run/monkey" >"$logs/monkey.log" 2>&1; then
  echo "asan: the monkey found a fault"
  tail -n 5 "$logs/monkey.log"
  status=1
fi
tail -n 1 "$logs/monkey.log"

# Reports: the files the sanitizers wrote, and any report that reached a log instead.
pattern='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer'
reports=$(find "$logs" -name 'asan.*' -o -name 'ubsan.*' | sort)
if [ -n "$reports" ] || grep -qE "$pattern" "$logs/ctest.log" "$logs/level_run.stderr" "$logs/monkey.log"; then
  echo "asan: sanitizer reports:"
  for f in $reports; do
    echo "== $f"
    head -n 30 "$f"
  done
  grep -hE "$pattern" "$logs/ctest.log" "$logs/level_run.stderr" "$logs/monkey.log" | head -n 20 || true
  status=1
fi

echo "asan: build $((built - started)) s, tests $((tested - built)) s, level run and monkey $((SECONDS - tested)) s"
[ "$status" -eq 0 ] && echo "asan: clean"
exit "$status"
