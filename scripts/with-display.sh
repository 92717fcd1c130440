#!/bin/sh
# Runs a command where a window can open and sound can play: on the desktop's display, or on a
# virtual frame buffer (Xvfb, started for the command and stopped after it) when no DISPLAY is
# set; with SDL's silent audio driver when the machine has no sound card. The test command and
# the windowed tests run through it, so they behave the same on a desktop, in CI and over ssh.
#
#   scripts/with-display.sh [--own] COMMAND...
#
# --own: always a display of its own, so that no other window (a test running beside it) takes
# the focus away, which would pause the game.
own=""
if [ "${1:-}" = "--own" ]; then own=1; shift; fi
if [ -z "${SDL_AUDIODRIVER:-}" ] && ! grep -qE '^ *[0-9]+ ' /proc/asound/cards 2>/dev/null; then
  SDL_AUDIODRIVER=dummy
  export SDL_AUDIODRIVER
fi
if [ -n "$own" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
  fi
  echo "with-display.sh: no display and no xvfb-run (scripts/bootstrap.sh installs it); running without one" >&2
fi
exec "$@"
