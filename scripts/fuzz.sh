#!/usr/bin/env bash
# Builds the document reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ (or $TAVO_FUZZ_DIR), writes the
# seed documents and fuzzes for $TAVO_FUZZ_SECONDS seconds (60 by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${TAVO_FUZZ_DIR:-$top/build-fuzz}
seconds=${TAVO_FUZZ_SECONDS:-60}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$dir" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_CORE_ONLY=ON -DTAVO_FUZZ=ON -DTAVO_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "${TAVO_JOBS:-$(nproc)}" --target tavo_fuzz_docfile tavo_fuzz_seeds

seeds="$dir/fuzz-seeds"
corpus="$dir/fuzz-corpus"
mkdir -p "$seeds" "$corpus"
"$dir/bin/tavo_fuzz_seeds" "$seeds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$dir/fuzz.log"
if ! "$dir/bin/tavo_fuzz_docfile" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/" "$corpus" "$seeds" >"$log" 2>&1; then
  tail -n 80 "$log"
  echo "fuzz: the document reader failed; the input is in $dir (crash-*, leak-*, timeout-*)" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log"
