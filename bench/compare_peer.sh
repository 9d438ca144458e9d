#!/usr/bin/env bash
# Whole-process runs of the bench scenes, side by side with a peer engine's build of the same scene
# (docs/performance.md): each round runs every case once, under hyperfine, so a slow phase of the machine
# spreads over all cases. Prints one table of medians: wall seconds, peak memory, and the peer's time over ours.
#
#   [ROUNDS=5] bench/compare_peer.sh PEER_PROJECT [TRAWLER...]
#
# PEER_PROJECT is the peer's project folder, run by its headless server (PEER_SERVER, default godot3-server)
# with --fixed-fps 60 as its README says. TRAWLER defaults to build/app/trawler; give more than one program
# (say, a build of an older commit) to measure them in the same sitting. Needs hyperfine and /usr/bin/time.
set -euo pipefail

peer="${1:?usage: [ROUNDS=5] bench/compare_peer.sh PEER_PROJECT [TRAWLER...]}"
shift
programs=("$@")
[[ ${#programs[@]} == 0 ]] && programs=(build/app/trawler)
rounds="${ROUNDS:-5}"
server="${PEER_SERVER:-godot3-server}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LANG=en_US.UTF-8  # the peer complains under LANG=C

cmd_of() {  # cmd_of SIDE N: SIDE is "peer" or the index of a program
  if [[ $1 == peer ]]; then
    echo "$server --path $peer --fixed-fps 60 -- --sharks=$2 --frames=3600"
  else
    echo "${programs[$1]} --headless --scene BenchWater$2 --frames 3600 --seed 1 --prefs $work/prefs$1.sqlite3"
  fi
}

sides=(peer)
for i in "${!programs[@]}"; do sides+=("$i"); done
for n in 10 100 1000; do
  for side in "${sides[@]}"; do eval "$(cmd_of "$side" "$n")" >/dev/null 2>&1; done  # warm-up
done

for ((r = 1; r <= rounds; ++r)); do
  for n in 10 100 1000; do
    for side in "${sides[@]}"; do
      # Timed alone, without a shell or /usr/bin/time around it: their start (a few ms) is not the program's
      # and would weigh on a short run far more than on the peer's. The peak memory is a run of its own.
      hyperfine --style none --runs 1 -N --export-csv "$work/$side-$n.$r.csv" "$(cmd_of "$side" "$n")" >/dev/null
      eval "/usr/bin/time -a -o $work/$side-$n.rss -f %M $(cmd_of "$side" "$n")" >/dev/null 2>&1
    done
  done
done

median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
seconds() { for f in "$work/$1-$2".*.csv; do sed -n 2p "$f" | cut -d, -f2; done | median; }
megabytes() { median <"$work/$1-$2.rss" | awk '{printf "%.1f", $1 / 1024}'; }

header="| sharks | peer |"
rule="|---|---|"
for p in "${programs[@]}"; do
  header+=" $p | ratio |"
  rule+="---|---|"
done
echo "$header"
echo "$rule"
for n in 10 100 1000; do
  peerSeconds=$(seconds peer "$n")
  row="| $n | $(printf '%.4f' "$peerSeconds") s ($(megabytes peer "$n") MB) |"
  for i in "${!programs[@]}"; do
    s=$(seconds "$i" "$n")
    row+=" $(printf '%.4f' "$s") s ($(megabytes "$i" "$n") MB) | $(awk -v p="$peerSeconds" -v t="$s" 'BEGIN { printf "%.1f x", p / t }') |"
  done
  echo "$row"
done
