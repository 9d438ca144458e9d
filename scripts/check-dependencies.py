#!/usr/bin/env python3
"""The game's folders depend one way: fails on a cycle between them, and on a source that includes from a
game folder its target does not link.

    scripts/check-dependencies.py [SOURCE_TREE]

The link dependencies are read from each game folder's CMakeLists.txt (the DEPS of its trawler_library), the
includes from its sources. engine/ must include nothing from game/ or app/. The allowed graph is drawn in
docs/architecture.md.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
game = root / "game"
include = re.compile(r'^\s*#\s*include\s+"(game|app)/([a-z_]+)/', re.M)
problems = []


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp"))


def link_deps(folder):
    text = (folder / "CMakeLists.txt").read_text()
    deps = set()
    for call in re.finditer(r"trawler_library\((\w+)(.*?)\)", text, re.S):
        body = call.group(2)
        if "DEPS" in body:
            deps |= set(re.findall(r"\bgame_([a-z]+)\b", body.split("DEPS", 1)[1]))
    return deps - {folder.name}


folders = sorted(p.name for p in game.iterdir() if (p / "CMakeLists.txt").is_file())
graph = {}
for name in folders:
    folder = game / name
    graph[name] = link_deps(folder)
    for src in sources(folder):
        for kind, other in include.findall(src.read_text(errors="replace")):
            if kind == "app":
                problems.append(f"{src.relative_to(root)} includes from app/")
            elif other != name and other not in graph[name]:
                problems.append(f"{src.relative_to(root)} includes from game/{other}, which game_{name} does not link")

for src in sources(root / "engine"):
    for kind, other in include.findall(src.read_text(errors="replace")):
        problems.append(f"{src.relative_to(root)} includes from {kind}/{other}")

# A cycle: a folder that reaches itself through its dependencies (includes already match the links).
state = {}


def visit(name, path):
    state[name] = "open"
    for dep in sorted(graph.get(name, ())):
        if state.get(dep) == "open":
            cycle = path[path.index(dep):] + [dep]
            problems.append("cycle between game folders: " + " -> ".join(cycle))
        elif dep not in state:
            visit(dep, path + [dep])
    state[name] = "done"


for name in folders:
    if name not in state:
        visit(name, [name])

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print("game folders depend one way: " + "; ".join(f"{n} -> {', '.join(sorted(graph[n])) or '(engine only)'}"
                                               for n in folders))
