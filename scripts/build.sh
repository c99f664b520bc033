#!/usr/bin/env bash
# Configures and builds the tree into a build folder, with warnings as errors.
# Debug information is line tables only (-g1): stack traces and profiles keep their
# files and lines, and the build takes about a third less time than with full -g.
# Usage: scripts/build.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1; shift
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DNIVORA_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j2
