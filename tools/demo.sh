#!/usr/bin/env bash
# Builds the setup medium and runs Setup.exe on it in a Wine prefix of the demo's own
# (build/wine/demo). On your display (DISPLAY set) the wizard is yours to click through;
# without one it runs on a virtual display, clicks through both wizards and saves a picture
# of every page in build/screens/. Arguments are passed to Setup.exe (tools/demo.sh quiet=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
build="$root/build"
if [ -n "${DISPLAY:-}" ]; then export TOLV_KEEP_DISPLAY=1; fi
"$build/test-env.sh" start demo
trap '"$build/test-env.sh" stop demo >/dev/null' EXIT
export TOLV_PREFIX=demo
. "$build/wine-env.sh"
log_unix="$WINEPREFIX/drive_c/setup-demo.log"
rm -f "$log_unix"
if [ -z "${TOLV_KEEP_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  "$root/tools/demo-walkthrough.sh" "$build"
  exit 0
fi
echo "demo: running T:\\medium\\Setup.exe $* (display $DISPLAY)"
"$build/wine-run.sh" "$build/medium/Setup.exe" "$@" 'LOG=C:\setup-demo.log' || true
echo "demo: diagnostic log of the run:"
cat "$log_unix"
