#!/usr/bin/env bash
# Builds and runs every test; windows open on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests are built as the tree is kept: without a single warning.
TAVREL_WERROR=ON bash scripts/build.sh
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
