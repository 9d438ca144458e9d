#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/ (1280 x 720, the ones the metainfo lists): the game in a window
# under a virtual X server, from launch through the menus to a level the autopilot wins, on a store of its own.
#
#   scripts/take-screenshots.sh [BUILD_DIR]      default: build (run ./run.sh or the default preset's build first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/shots.script" <<SCRIPT
wait 6
click Agree
wait 2.5
screenshot $PWD/$out/signin.png
click 关闭签到
frames 30
screenshot $PWD/$out/boats.png
click BTN_PLAY
wait 2
screenshot $PWD/$out/levels.png
click LevelButton1
wait 2
autopilot on
wait 8
screenshot $PWD/$out/level.png
wait 70
screenshot $PWD/$out/won.png
quit
SCRIPT

xvfb-run -a -s "-screen 0 1280x720x24" "$build/app/trawler" --seed 1 --width 1280 --height 720 \
  --prefs "$work/prefs.sqlite3" --settings "$work/none.json" --script "$work/shots.script" \
  --trace "$work/trace.jsonl" >"$work/log.txt" 2>&1 || { tail -n 20 "$work/log.txt"; exit 1; }
if grep -q '"event":"error"' "$work/trace.jsonl"; then
  grep '"event":"error"' "$work/trace.jsonl"
  exit 1
fi
ls -l "$out"/*.png
