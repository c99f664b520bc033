#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with clang's libFuzzer. Each target first
# replays its seed corpus (tests/fuzz/corpus/NAME) and the crash inputs kept from
# earlier runs (tests/fuzz/crashes/NAME) once, so that a crash found once stays
# found; then each is fuzzed for SECONDS (default 60), two at a time, keeping what
# it learns in build-fuzz/corpus/NAME. Continuous integration runs this for 25
# seconds a target (.ci/run); the long runs are the developer's (600 and more).
# A crash is written to build-fuzz/crashes/NAME/ (emptied when the target next runs),
# its report is printed and the run ends with status 1. To keep it, minimize it
# (build-fuzz/tests/fuzz/fuzz_NAME -minimize_crash=1 -runs=10000 FILE), fix the reader
# and add the result to tests/fuzz/crashes/NAME/: the normal builds replay those with
# the seeds as tests.
# Only the fuzz targets and the libraries they link are built (clang, with the
# sanitizers and libFuzzer's instrumentation).
# --seed N fixes libFuzzer's random seed, so that a run from the same corpus makes
# the same inputs in the same order (where the target's coverage does not vary with
# timing: the media probe's, through FFmpeg, does a little). Continuous integration
# uses it, so a run there mostly repeats what a longer run with that seed already
# went through, and new crashes are found by the long runs (no seed, a new one each
# time) rather than at random in someone's merge.
# Usage: scripts/fuzz.sh [--seed N] [SECONDS [NAME...]]   (every target unless named)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/fuzz.sh [--seed N] [SECONDS [NAME...]]" >&2; exit 2; }
seed=()
if [ "${1:-}" = --seed ]; then
  case ${2:-} in ''|*[!0-9]*) usage ;; esac
  seed=(-seed="$2")
  shift 2
fi
seconds=${1:-60}
case $seconds in ''|*[!0-9]*) usage ;; esac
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
options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${seed[@]}")

# The committed inputs of a target: its seeds, and its kept crash inputs if any.
committed() {
  echo "tests/fuzz/corpus/$1"
  [ -d "tests/fuzz/crashes/$1" ] && echo "tests/fuzz/crashes/$1"
  return 0
}
run_one() {
  local name=$1 program="build-fuzz/tests/fuzz/fuzz_$1" inputs
  mapfile -t inputs < <(committed "$name")
  rm -rf "build-fuzz/crashes/$name" "build-fuzz/$name.log"
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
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
  runs='' speed='' cov=''
  if [ -f "$log" ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$( (grep -oE 'cov: [0-9]+' "$log" || true) | tail -1 | cut -d' ' -f2)
  fi
  result=ok
  if [ -n "$(ls -A "build-fuzz/crashes/$name")" ]; then
    result="CRASH: build-fuzz/crashes/$name/ (report below)"
  elif [ ! -f "$log" ]; then
    result="REPLAY FAILED (log: build-fuzz/$name.replay.log)"
  fi
  printf '%-24s %12s %10s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$result"
done
# A crash's report, so that a run whose folder is gone (continuous integration) still
# says what failed and where.
for name in "${targets[@]}"; do
  [ -n "$(ls -A "build-fuzz/crashes/$name")" ] || continue
  for log in "build-fuzz/$name.replay.log" "build-fuzz/$name.log"; do
    [ -f "$log" ] || continue
    report=$(grep -m1 -A30 -E '==ERROR|runtime error|deadly signal|ALARM|out-of-memory' "$log" || true)
    [ -n "$report" ] && printf '\n%s (%s):\n%s\n' "$name" "$log" "$report"
  done
done
exit $status
