#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: the game in a window under a virtual X server, from launch
# through every screen and panel to a level the autopilot wins, on a store of its own, at 1280 x 720; the
# main screens again at a phone's 2340 x 1080 (files ending in -phone.png); and a crash with the failed panel
# after it, from a copy of the data whose first level puts a rock where the boat starts.
#
#   scripts/take-screenshots.sh [BUILD_DIR]      default: build (run ./run.sh or the default preset's build first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="$PWD/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shoot WIDTH HEIGHT SCRIPT [ARGS...]: one run of the game on a fresh store.
shoot() {
  local w="$1" h="$2" script="$3"
  shift 3
  rm -f "$work/prefs.sqlite3"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$build/app/trawler" --seed 1 --width "$w" --height "$h" \
    --prefs "$work/prefs.sqlite3" --settings "$work/none.json" --script "$script" \
    --trace "$work/trace.jsonl" "$@" >"$work/log.txt" 2>&1 || { grep -v "^ALSA" "$work/log.txt" | tail -n 20; grep -E "error|missed" "$work/trace.jsonl"; exit 1; }
  if grep -q '"event":"error"' "$work/trace.jsonl"; then
    grep '"event":"error"' "$work/trace.jsonl"
    exit 1
  fi
}

# Every screen and panel, in the order a player meets them. $S is the suffix of the files.
tour() {
  local S="$1" all="$2"
  cat <<SCRIPT
wait 1
screenshot $out/start$S.png
wait 5
screenshot $out/notice$S.png
click Agree
wait 2.5
screenshot $out/signin$S.png
click 关闭签到
frames 30
screenshot $out/boats$S.png
SCRIPT
  if [ "$all" = all ]; then
    cat <<SCRIPT
click 福利
wait 0.5
screenshot $out/welfare$S.png
click 幸运转盘
wait 1
screenshot $out/wheel$S.png
click 关闭
wait 0.5
click 体力补给
wait 0.5
screenshot $out/stamina$S.png
click 关闭体力
wait 0.5
click 福利
wait 0.5
click BTN_FreeCoins
wait 1
screenshot $out/reward$S.png
click RewardClose
wait 1
click BTN_Offer
wait 1
screenshot $out/share$S.png
click CloseShare
wait 1
SCRIPT
  fi
  cat <<SCRIPT
click BTN_PLAY
wait 2
screenshot $out/levels$S.png
click LevelButton1
wait 2
screenshot $out/help$S.png
click Help_Close
autopilot on
wait 8
screenshot $out/level$S.png
SCRIPT
  if [ "$all" = all ]; then
    cat <<SCRIPT
click Pause
wait 0.5
screenshot $out/pause$S.png
click pClose
SCRIPT
  fi
  cat <<SCRIPT
wait 70
screenshot $out/won$S.png
quit
SCRIPT
}

tour "" all >"$work/wide.script"
shoot 1280 720 "$work/wide.script"
tour "-phone" main >"$work/phone.script"
shoot 2340 1080 "$work/phone.script"
cp -r data "$work/data"
python3 - "$work/data/levels/level1.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["obstacles"] = [{"kind": "rock", "position": level["boat"]["position"], "size": 5}]
json.dump(level, open(sys.argv[1], "w"))
PY
printf 'wait 0.4\nscreenshot %s/crash.png\nwait 2\nscreenshot %s/failed.png\nquit\n' "$out" "$out" >"$work/crash.script"
TRAWLER_DATA_DIR="$work/data" shoot 1280 720 "$work/crash.script" --scene Level1
ls -l "$out"/*.png
