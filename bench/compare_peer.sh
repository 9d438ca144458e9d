#!/usr/bin/env bash
# Whole-process runs of the bench scenes, side by side with a peer engine's build of the same scene
# (docs/performance.md): each round runs every case once, under hyperfine, so a slow phase of the machine
# spreads over all cases. Prints one table of medians (wall seconds and peak memory).
#
#   bench/compare_peer.sh PEER_PROJECT [TRAWLER] [ROUNDS]
#
# PEER_PROJECT is the peer's project folder (run by godot3-server with --fixed-fps 60, as its README says);
# TRAWLER defaults to build/app/trawler, ROUNDS to 5. Needs hyperfine and /usr/bin/time.
set -euo pipefail

peer="${1:?usage: bench/compare_peer.sh PEER_PROJECT [TRAWLER] [ROUNDS]}"
trawler="${2:-build/app/trawler}"
rounds="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LANG=en_US.UTF-8  # the peer complains under LANG=C

cmd_of() {  # cmd_of SIDE N
  case "$1" in
    peer) echo "godot3-server --path $peer --fixed-fps 60 -- --sharks=$2 --frames=3600" ;;
    trawler) echo "$trawler --headless --scene BenchWater$2 --frames 3600 --seed 1 --prefs $work/prefs.sqlite3" ;;
  esac
}

cases=()
for n in 10 100 1000; do cases+=("peer $n" "trawler $n"); done
for c in "${cases[@]}"; do eval "$(cmd_of $c)" >/dev/null 2>&1; done  # warm-up: page cache, data folders

for ((r = 1; r <= rounds; ++r)); do
  for c in "${cases[@]}"; do
    read -r side n <<<"$c"
    hyperfine --style none --runs 1 --export-csv "$work/$side-$n.$r.csv" \
      "/usr/bin/time -a -o $work/$side-$n.rss -f %M $(cmd_of "$side" "$n") >/dev/null 2>&1" >/dev/null
  done
done

median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf '| sharks | peer s | trawler s | ratio | peer peak MB | trawler peak MB |\n|---|---|---|---|---|---|\n'
for n in 10 100 1000; do
  p=$(for f in "$work"/peer-$n.*.csv; do sed -n 2p "$f" | cut -d, -f2; done | median)
  t=$(for f in "$work"/trawler-$n.*.csv; do sed -n 2p "$f" | cut -d, -f2; done | median)
  pm=$(median <"$work/peer-$n.rss")
  tm=$(median <"$work/trawler-$n.rss")
  awk -v n="$n" -v p="$p" -v t="$t" -v pm="$pm" -v tm="$tm" \
    'BEGIN { printf "| %d | %.4f | %.4f | %.1f x | %.1f | %.1f |\n", n, p, t, p / t, pm / 1024, tm / 1024 }'
done
