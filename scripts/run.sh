#!/usr/bin/env bash
# The run command: installs what is missing, builds, and runs the solver benchmark.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
dir=${TAVO_BUILD_DIR:-$top/build}
exec "$dir/bin/bench_solver" "$@"
