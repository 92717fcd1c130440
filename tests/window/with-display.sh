#!/bin/sh
# Runs a command with a display: the desktop's, or a virtual frame buffer (Xvfb) of its own
# when none is set, so the windowed tests run the same on a desktop, in CI and over ssh.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
