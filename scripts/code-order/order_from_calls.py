#!/usr/bin/env python3
"""Turns the first-call addresses of scripts/code-order/record.sh into a symbol ordering file.

    order_from_calls.py BINARY CALLS...

Each address is named by the function symbol of BINARY that holds it; the names are printed once each, in the
order of the CALLS files and, within each, of the first calls. The program's entry and the C runtime's start and
exit code, which the scratch build does not note, come first.
"""
import bisect
import subprocess
import sys

binary, call_files = sys.argv[1], sys.argv[2:]
symbols = []
listing = subprocess.run(["nm", "-n", "--defined-only", binary], capture_output=True, text=True, check=True)
for line in listing.stdout.splitlines():
    fields = line.split()
    if len(fields) == 3 and fields[1] in "tTwW":
        symbols.append((int(fields[0], 16), fields[2]))
starts = [address for address, _ in symbols]

order = ["_start", "frame_dummy", "register_tm_clones", "deregister_tm_clones", "__do_global_dtors_aux"]
seen = set(order)
for path in call_files:
    with open(path) as calls:
        for line in calls:
            i = bisect.bisect_right(starts, int(line, 16)) - 1
            if i < 0:
                continue
            name = symbols[i][1]
            if name not in seen:
                seen.add(name)
                order.append(name)
sys.stdout.write("".join(name + "\n" for name in order))
