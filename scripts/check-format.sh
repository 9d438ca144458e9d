#!/usr/bin/env bash
# Fails when a C++ source differs from .clang-format, naming each file. `--fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
list() { find app bench engine fuzz game tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0; }
if [[ "${1:-}" == "--fix" ]]; then
  list | xargs -0 -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
bad=$(list | xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _)
if [[ -n "$bad" ]]; then
  echo "$bad" | sort | sed 's/^/not formatted: /'
  echo "run scripts/check-format.sh --fix"
  exit 1
fi
