#!/usr/bin/env bash
# The run command: installs what is missing, builds, and calculates a sample
# document with tavo-cli (its report on stdout, the log on stderr). Arguments,
# when given, go to tavo-cli instead: bash scripts/run.sh thermo FILE.tavo
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
dir=${TAVO_BUILD_DIR:-$top/build}
if [ $# -eq 0 ]; then
  exec "$dir/bin/tavo-cli" report "$top/samples/acetic-acid-titration.tavo" --encoding utf-8
fi
exec "$dir/bin/tavo-cli" "$@"
