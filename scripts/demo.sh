#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on a fresh device folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh build
bash scripts/demo-steps.sh build out/demo
