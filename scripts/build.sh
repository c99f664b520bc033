#!/usr/bin/env bash
# Configures and builds the tree into a build folder, with warnings as errors.
# Usage: scripts/build.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1; shift
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIVORA_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j2
