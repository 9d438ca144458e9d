#!/usr/bin/env bash
# Builds and plays Trawler. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh
cmake --preset default >/dev/null
cmake --build --preset default --target trawler
# A window when there is a display; without one the program says so and plays the headless demo.
exec build/app/trawler "$@"
