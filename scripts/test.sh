#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh

# The sanitizer pass leaves out the tests labelled heavy (long runs).
skip=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  bash scripts/build.sh "$build_dir" -DNIVORA_SANITIZE=ON -DNIVORA_BENCHMARKS=OFF
  skip=(-LE heavy)
else
  build_dir=build
  bash scripts/build.sh "$build_dir"
fi
ctest --test-dir "$build_dir" --output-on-failure -j2 "${skip[@]}"
