#!/usr/bin/env bash
# Sets up this machine, builds everything (with assertions, unoptimised for a quick build) and
# runs every test. The window's tests need a display: without one, a virtual frame buffer
# (Xvfb) is started for the run and stopped at the end; without a sound card, SDL's silent
# audio driver stands in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset check >/dev/null
cmake --build --preset check -j "$(nproc)"

xvfb_pid=""
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display number itself and writes it to the file it is given.
  displayfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$displayfile" ]; then
    echo "scripts/test.sh: Xvfb did not start; the window's tests will find no display" >&2
  else
    export DISPLAY=":$(head -n1 "$displayfile")"
    echo "scripts/test.sh: no display set; running the tests on Xvfb at $DISPLAY"
  fi
  rm -f "$displayfile"
fi
if [ -z "${SDL_AUDIODRIVER:-}" ] && ! grep -qE '^ *[0-9]+ ' /proc/asound/cards 2>/dev/null; then
  export SDL_AUDIODRIVER=dummy
fi

ctest --preset check -j "$(nproc)" --output-on-failure
