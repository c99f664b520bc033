#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with clang's libFuzzer. Each target first
# replays its seed corpus (tests/fuzz/corpus/NAME) and the crash inputs kept from
# earlier runs (tests/fuzz/crashes/NAME) once, so that a crash found once stays
# found; then each is fuzzed for SECONDS (default 60), two at a time, keeping what
# it learns in build-fuzz/corpus/NAME. Continuous integration runs this for 25
# seconds a target (.ci/run); the long runs are the developer's (600 and more).
# A crash is written to build-fuzz/crashes/NAME/ and the run ends with status 1. To
# keep it, minimize it (build-fuzz/tests/fuzz/fuzz_NAME -minimize_crash=1
# -runs=10000 FILE), fix the reader and add the result to tests/fuzz/crashes/NAME/:
# the normal builds replay those with the seeds as tests.
# Only the fuzz targets and the libraries they link are built (clang, with the
# sanitizers and libFuzzer's instrumentation).
# Usage: scripts/fuzz.sh [SECONDS [NAME...]]   (every target unless named)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS [NAME...]]" >&2; exit 2 ;; esac
shift $(($# > 0))

bash scripts/setup-debian.sh --fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIVORA_FUZZ=ON \
  -DNIVORA_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_targets -j2

targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
for name in "${targets[@]}"; do
  [ -d "tests/fuzz/corpus/$name" ] || { echo "no fuzz target $name (tests/fuzz/corpus/$name)" >&2; exit 2; }
done
options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

# The committed inputs of a target: its seeds, and its kept crash inputs if any.
committed() {
  echo "tests/fuzz/corpus/$1"
  [ -d "tests/fuzz/crashes/$1" ] && echo "tests/fuzz/crashes/$1"
  return 0
}
run_one() {
  local name=$1 program="build-fuzz/tests/fuzz/fuzz_$1" inputs
  mapfile -t inputs < <(committed "$name")
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
  rm -f "build-fuzz/$name.log"
  "$program" "${options[@]}" -runs=0 -artifact_prefix="build-fuzz/crashes/$name/" "${inputs[@]}" \
    >"build-fuzz/$name.replay.log" 2>&1 || return 1
  "$program" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="build-fuzz/crashes/$name/" \
    "build-fuzz/corpus/$name" "${inputs[@]}" >"build-fuzz/$name.log" 2>&1
}
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do run_one "$name" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done

printf '%-24s %12s %10s %10s %s\n' target executions exec/s coverage result
for name in "${targets[@]}"; do
  log="build-fuzz/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" 2>/dev/null | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2)
  result=ok
  if [ -n "$(ls -A "build-fuzz/crashes/$name")" ]; then
    result="CRASH: build-fuzz/crashes/$name/ (log: $log)"
  elif [ ! -f "$log" ]; then
    result="REPLAY FAILED (log: build-fuzz/$name.replay.log)"
  fi
  printf '%-24s %12s %10s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$result"
done
exit $status
