#!/usr/bin/env bash
# Sets up this machine, builds the game and runs it: `lancer play` (a window where a display
# exists; the headless demo otherwise). Extra arguments go to `lancer play`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lancer -j "$(nproc)"
exec build/release/app/lancer play "$@"
