#!/usr/bin/env python3
"""Prints the difficulty curve as played: for every shipped level, the share of the level's time that the
autopilot has left when it wins, over a range of seeds (the median, the spread and the wins), run headless.

    scripts/level_margins.py [--binary build/app/trawler] [--seeds 1-30] [--jobs 8] [--levels 1-11]

A level that is not won on some seed shows it in the "won" column and ends the run with code 1.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def span(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def play(binary, level, seed, limit):
    """The share of the time left at the win (0..1), or None when the level was not won."""
    with tempfile.TemporaryDirectory(prefix="trawler-margins-") as tmp:
        script = os.path.join(tmp, "run.script")
        trace = os.path.join(tmp, "trace.jsonl")
        with open(script, "w") as f:
            f.write(f"autopilot on\nwait {limit + 2}\ntext LC_Distance\nactive LC_PopUp\nquit\n")
        subprocess.run([binary, "--headless", "--scene", f"Level{level}", "--seed", str(seed),
                        "--prefs", os.path.join(tmp, "prefs.sqlite3"), "--settings", os.path.join(tmp, "none.json"),
                        "--script", script, "--trace", trace],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        won, left = False, None
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                if e["event"] == "active" and e["name"] == "LC_PopUp":
                    won = e["value"] is True
                if e["event"] == "text" and e["name"] == "LC_Distance" and e["value"] is not None:
                    left = int(e["value"])
        return left / limit if won and left is not None else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "trawler"))
    ap.add_argument("--seeds", default="1-30")
    ap.add_argument("--levels", default="1-11")
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args()
    seeds, levels = list(span(args.seeds)), list(span(args.levels))
    limits = {}
    for level in levels:
        with open(os.path.join(ROOT, "data", "levels", f"level{level}.json")) as f:
            limits[level] = json.load(f)["LevelTime"]
    runs = [(level, seed) for level in levels for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        shares = dict(zip(runs, pool.map(lambda r: play(args.binary, r[0], r[1], limits[r[0]]), runs)))

    print("| level | time (s) | median left | least | most | seed 1 | won |")
    print("|---|---|---|---|---|---|---|")
    ok, previous = True, None
    for level in levels:
        got = [shares[(level, s)] for s in seeds]
        wins = [g for g in got if g is not None]
        if len(wins) < len(seeds):
            ok = False
        pct = lambda v: "—" if v is None else f"{round(100 * v)} %"
        median = statistics.median(wins) if wins else None
        if median is not None and previous is not None and median >= previous:
            ok = False
        previous = median
        print(f"| {level} | {limits[level]} | {pct(median)} | {pct(min(wins) if wins else None)} | "
              f"{pct(max(wins) if wins else None)} | {pct(shares.get((level, seeds[0])))} | {len(wins)}/{len(seeds)} |")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
