#!/usr/bin/env python3
"""Lays out the eleven level files in data/levels from the difficulty curve below.

Rerun it after changing the curve; it is deterministic. The layout keeps every leg of the route a player takes
(start, then always the nearest spot not yet taken, then the finish) clear of obstacles by a margin, so every
level can be won, and puts the obstacles close beside those legs, where they make the driving harder.
"""
import json
import math
import os
import random

# level: time (s), quota (kg), spots, sharks, obstacles, spread (how far apart the spots lie), clearance (units)
CURVE = [
    (1, 154, 5, 6, 0, 3, 1.0, 14),
    (2, 131, 6, 6, 2, 5, 1.0, 13),
    (3, 149, 8, 7, 3, 7, 1.1, 12),
    (4, 140, 9, 7, 4, 9, 1.15, 12),
    (5, 168, 10, 8, 5, 11, 1.2, 11),
    (6, 266, 12, 9, 6, 13, 1.25, 11),
    (7, 179, 13, 9, 7, 15, 1.3, 10),
    (8, 176, 14, 10, 8, 17, 1.35, 10),
    (9, 197, 16, 11, 9, 19, 1.4, 9.5),
    (10, 218, 18, 12, 10, 21, 1.45, 9.5),
    (11, 254, 20, 13, 12, 24, 1.5, 9),
]

KINDS = ["rock", "rock", "buoy", "wreck", "rock", "buoy"]

# level: traffic boats crossing the field (obstacles), their speed (units per second)
CROSSING = {3: (1, 3.0), 4: (1, 3.5), 5: (1, 4.0), 6: (2, 4.0), 7: (2, 4.5), 8: (2, 5.0), 9: (2, 5.0),
            10: (3, 5.0), 11: (3, 5.5)}
LANE_SPOT_CLEARANCE = (10, 8, 7)  # a lane passes no spot nearer than this (the boats keep a lookout besides);
                                  # where the spots leave no room for any lane, the next, narrower one is tried
LANE_ENDS = (-65.0, 105.0)  # x of the lanes' ends: over the whole field, short of the islands


def seg_dist(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def route(start, spots, finish):
    left = list(spots)
    here = start
    legs = []
    while left:
        nxt = min(left, key=lambda s: math.hypot(s[0] - here[0], s[1] - here[1]))
        legs.append((here, nxt))
        left.remove(nxt)
        here = nxt
    legs.append((here, finish))
    return legs


def lane_dist(p, lane):
    return min(seg_dist(p, a, b) for a, b in zip(lane, lane[1:]))


def crossing_lanes(rng, count, spots, obstacles, start, finish):
    """Lanes across the field, straight or with one bend, that keep clear of the spots, the obstacles, the
    start and the finish."""
    lanes = []
    for clearance in LANE_SPOT_CLEARANCE:
        lanes = lanes_within(rng, count, spots, obstacles, start, finish, clearance, lanes)
        if lanes:
            break
    return sorted(lanes, key=lambda l: l[1][1])


def lanes_within(rng, count, spots, obstacles, start, finish, spot_clearance, lanes):
    lanes = list(lanes)
    tries = 0
    while len(lanes) < count and tries < 50000:
        tries += 1
        z0 = rng.uniform(-70, 80)
        lane = [(LANE_ENDS[0], z0 + rng.uniform(-25, 25)), (rng.uniform(-10, 50), z0),
                (LANE_ENDS[1], z0 + rng.uniform(-25, 25))]
        lane = [(round(x, 1), round(z, 1)) for x, z in lane]
        if any(lane_dist(s, lane) < spot_clearance for s in spots):
            continue
        if any(lane_dist(o["position"], lane) < (o["size"] if isinstance(o["size"], (int, float)) else 18) / 2 + 5
               for o in obstacles):
            continue
        if lane_dist(start, lane) < 20 or lane_dist(finish, lane) < 40:
            continue
        if any(min(lane_dist(p, other) for p in lane) < 14 or min(lane_dist(p, lane) for p in other) < 14
               for other in lanes):
            continue
        lanes.append(lane)
    return lanes


def traffic(level, rng, spots, obstacles, start, finish):
    """Life on the water and the dock: boats crossing the lanes where the curve wants them, boats far out, and
    figures walking the dock and the piers, waving at their stops."""
    fx, fz = finish
    paths = [
        {"name": "DockWalk", "points": [[fx - 7, 1, fz + 9], [fx + 7, 1, fz + 9]]},
        {"name": "FarCircle", "points": [[-120, -95], [-135, -120], [-160, -110], [-150, -80]], "closed": True},
        {"name": "FarGrounds", "points": [[150, -110], [185, -150], [205, -105], [170, -80], [200, -60]]},
    ]
    wave = [{"message": "Wave"}]
    movers = [
        {"name": "DockHand", "look": "figure", "mover": "iMove", "path": "DockWalk", "loop": "pingPong",
         "speed": 1.2, "orientToPath": True, "smoothRotation": 0.3, "lockAxis": "X", "walkAnim": "walk",
         "idleAnim": "idle", "crossfade": True, "stops": [4, 4], "messages": [wave, wave]},
        # On odd levels the far trawler runs its circuit as a car mover that counts its laps (more than a level
        # lasts), on even ones as the plain tweened mover: both are seen in play.
        dict({"name": "FarTrawler", "look": "boat", "mover": "hoMove", "path": "FarCircle", "speed": 4,
              "orientToPath": True, "lookAhead": 0.02},
             **({"mover": "hoMoveCar", "loop": "loop", "numberOfLoop": 100000} if level % 2 else {})),
        {"name": "FarFisher", "look": "boat", "mover": "iMove", "path": "FarGrounds", "loop": "random",
         "speed": 3, "orientToPath": True, "smoothRotation": 2, "stops": [6, 6, 6, 6, 6]},
    ]
    if level >= 4:  # piers beside the dock, with a figure on each
        for side, name in ((-1, "West"), (1, "East")):
            paths.append({"name": f"{name}Pier", "points": [[fx + side * 14, 1, fz + 11], [fx + side * 14, 1, fz - 3]]})
            movers.append({"name": f"{name}PierHand", "look": "figure", "mover": "iMove", "path": f"{name}Pier",
                           "loop": "pingPong", "speed": 1.0, "orientToPath": True, "smoothRotation": 0.3,
                           "lockAxis": "X", "walkAnim": "walk", "idleAnim": "idle", "crossfade": True,
                           "stops": [2, 6], "messages": [[], wave]})
    count, speed = CROSSING.get(level, (0, 0.0))
    horn = [{"message": "Horn"}]
    for i, lane in enumerate(crossing_lanes(rng, count, spots, obstacles, start, finish)):
        name = f"CrossingLane{i + 1}"
        paths.append({"name": name, "points": [list(p) for p in lane]})
        movers.append({"name": f"Crossing{i + 1}", "look": "boat", "obstacle": True, "mover": "hoMove",
                       "path": name, "pathType": "linear", "loop": "pingPong", "speed": speed,
                       "orientToPath": True, "stops": [3, 0, 3], "messages": [horn, [], horn],
                       "startPoint": i % 2})
    return paths, movers


def make(level, time, quota, nspots, sharks, nobst, spread, clearance):
    rng = random.Random(1000 + level)
    start = (20.0, -75.0)
    finish = (20.0, 95.0)
    cx, cz = 20.0, 10.0
    spots = []
    while len(spots) < nspots:
        x = cx + rng.uniform(-45, 45) * spread
        z = cz + rng.uniform(-50, 55) * spread * 0.8
        if all(math.hypot(x - s[0], z - s[1]) > 16 for s in spots) and math.hypot(x - start[0], z - start[1]) > 20 \
                and math.hypot(x - finish[0], z - finish[1]) > 25:
            spots.append((round(x, 1), round(z, 1)))
    legs = route(start, spots, finish)
    obstacles = []
    tries = 0
    while len(obstacles) < nobst and tries < 20000:
        tries += 1
        # Beside a random leg, at a distance from it between the clearance and twice that.
        a, b = legs[rng.randrange(len(legs))]
        t = rng.uniform(0.2, 0.8)
        px, pz = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        ang = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(clearance + 3, clearance * 2 + 6)
        x, z = px + math.cos(ang) * r, pz + math.sin(ang) * r
        kind = KINDS[len(obstacles) % len(KINDS)]
        size = {"rock": rng.uniform(3, 6), "buoy": 1.5, "wreck": rng.uniform(5, 8)}[kind]
        keep = clearance + size / 2
        if any(seg_dist((x, z), la, lb) < keep for la, lb in legs):
            continue
        if any(math.hypot(x - s[0], z - s[1]) < keep + 4 for s in spots):
            continue
        if any(math.hypot(x - o["position"][0], z - o["position"][1]) < 8 for o in obstacles):
            continue
        if math.hypot(x - start[0], z - start[1]) < 20 or math.hypot(x - finish[0], z - finish[1]) < 20:
            continue
        obstacles.append({"kind": kind, "position": [round(x, 1), round(z, 1)], "size": round(size, 1),
                          "heading": round(rng.uniform(0, 360)), "seed": rng.randrange(1 << 20)})
    # Piers beside the finish dock from level 4 on: the approach narrows.
    if level >= 4:
        for side in (-1, 1):
            obstacles.append({"kind": "pier", "position": [finish[0] + side * 14, finish[1] + 4],
                              "size": [4, 2, 18], "heading": 0})
    first = legs[0][1]
    heading = math.degrees(math.atan2(first[0] - start[0], first[1] - start[1])) % 360
    waves = {"waveFreq1": 0.0, "waveFreq2": 1.3 + 0.05 * level, "waveYMotion2": 0.1 + 0.005 * level}
    scenery = [{"kind": "island", "position": [-120, 40], "scale": 1.4},
               {"kind": "island", "position": [170, -20], "scale": 1.1},
               {"kind": "lighthouse", "position": [finish[0] + 30, finish[1] + 12]},
               {"kind": "house", "position": [finish[0] - 28, finish[1] + 16], "heading": 180},
               {"kind": "tree", "position": [-118, 46]}, {"kind": "tree", "position": [172, -14]}]
    if level < 4:  # figures waving from the shore, where later levels have piers with people walking them
        scenery += [{"kind": "figure", "position": [finish[0] + 14, finish[1] + 10], "heading": 180},
                    {"kind": "figure", "position": [finish[0] - 14, finish[1] + 10], "heading": 180}]
    paths, movers = traffic(level, random.Random(2000 + level), spots, obstacles, start, finish)
    return {
        "comment": f"Level {level}: {quota} kg in {time} s, {nspots} spots, {sharks} sharks, {len(obstacles)} obstacles, "
                   f"{sum(1 for m in movers if m.get('obstacle'))} crossing boats",
        "LevelTime": time,
        "TargetFishCollection": quota,
        "SharksToGenerate": sharks,
        "sharkTarget": [20, 5],
        "boat": {"position": list(start), "heading": round(heading, 1)},
        "water": [dict({"center": [20, -5, 10], "size": [420, 10, 420]}, **waves)],
        "spots": [list(s) for s in spots],
        "obstacles": obstacles,
        "finish": {"position": list(finish), "size": [12, 6, 12]},
        "scenery": scenery,
        "paths": paths,
        "movers": movers,
    }


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels")
    os.makedirs(out, exist_ok=True)
    for row in CURVE:
        doc = make(*row)
        with open(os.path.join(out, f"level{row[0]}.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print(doc["comment"])


if __name__ == "__main__":
    main()
