#!/usr/bin/env bash
# The run command: installs what is missing, builds, and opens a sample
# document in the program tavo; without a display it calculates the sample
# with tavo-cli instead (the report on stdout, the log on stderr). Arguments,
# when given, go to tavo-cli: bash scripts/run.sh thermo FILE.tavo
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Installation and build messages go to stderr: stdout carries tavo-cli's
# output alone, so "bash scripts/run.sh thermo FILE > table.txt" keeps it clean.
bash "$top/scripts/deps.sh" >&2
bash "$top/scripts/build.sh" >&2
dir=${TAVO_BUILD_DIR:-$top/build}
if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$dir/bin/tavo" "$top/samples/copper-glycine.tavo"
  fi
  echo "run.sh: no display (DISPLAY or WAYLAND_DISPLAY), so tavo-cli calculates the sample instead of the program tavo" >&2
  exec "$dir/bin/tavo-cli" report "$top/samples/acetic-acid-titration.tavo" --encoding utf-8
fi
exec "$dir/bin/tavo-cli" "$@"
