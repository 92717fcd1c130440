#!/usr/bin/env bash
# Sets up this machine, builds everything (with assertions, unoptimised for a quick build) and
# runs every test. The window's tests need a display: without one, the tests run on a virtual
# frame buffer (Xvfb) started for them and stopped at the end; without a sound card, SDL's
# silent audio driver stands in (scripts/with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset check >/dev/null
cmake --build --preset check -j "$(nproc)"
scripts/with-display.sh ctest --preset check -j "$(nproc)" --output-on-failure
