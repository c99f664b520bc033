#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with clang's libFuzzer, each target for the
# given number of seconds (default 60), two at a time. Each target starts from its
# committed seed corpus (tests/fuzz/corpus/NAME) and keeps what it learns in
# build-fuzz/corpus/NAME; a crash is written to build-fuzz/crashes/NAME/ and the run
# ends with status 1. To keep a crash as a regression input, minimize it
# (build-fuzz/tests/fuzz/fuzz_NAME -minimize_crash=1 -runs=10000 FILE) and add the
# result to the seed corpus: the normal builds replay the seeds as tests.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

bash scripts/setup-debian.sh --fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIVORA_FUZZ=ON \
  -DNIVORA_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_targets -j2

targets=()
for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
run_one() {
  local name=$1
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
  "build-fuzz/tests/fuzz/fuzz_$name" "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name/" >"build-fuzz/$name.log" 2>&1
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
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  [ -n "$(ls -A "build-fuzz/crashes/$name")" ] && result="CRASH: build-fuzz/crashes/$name/ (log: $log)"
  printf '%-24s %12s %10s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$result"
done
exit $status
