#!/usr/bin/env bash
# The main job's steps, on an existing build.
# Usage: scripts/demo-steps.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1
out_dir=$2
echo "The command-line tool is not built yet; build output is in $build_dir, nothing written to $out_dir."
