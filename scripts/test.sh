#!/usr/bin/env bash
# Sets up this machine, builds everything (with assertions, unoptimised for a quick build) and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset check >/dev/null
cmake --build --preset check -j "$(nproc)"
ctest --preset check -j "$(nproc)" --output-on-failure
