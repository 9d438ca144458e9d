#!/usr/bin/env bash
# Builds Trawler and runs the whole test suite. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
# No cycle between the game's folders, and no include a target does not link.
scripts/check-dependencies.py
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)"
# Installed like a player's: staged, run away from the source tree, validated, packaged (scripts/install-check.sh).
scripts/install-check.sh
# The same suite, and a scripted level run, under ASan, UBSan and LSan (docs/reliability.md).
scripts/test-asan.sh
