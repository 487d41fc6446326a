#!/usr/bin/env bash
# Builds the setup medium and runs Setup.exe on it in a Wine prefix of the demo's own
# (build/wine/demo). On your display (DISPLAY set) the wizard is yours to click through;
# without one it runs on a virtual display, clicks through both wizards and saves a picture
# of every page in build/screens/, and of the Simplified Chinese medium's pages in
# build/screens-zh-cn/, and again at 120, 144 and 192 dots per inch (build/screens/dpi144-*.png
# and so on), each in a copy of the demo's prefix with that setting, on a screen large enough
# for the largest pages. Arguments are passed to Setup.exe (tools/demo.sh quiet=1);
# TOLV_DEMO_LANGUAGE=zh-cn runs the Chinese medium (build/medium-zh-cn) instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
build="$root/build"
if [ -n "${DISPLAY:-}" ]; then export TOLV_KEEP_DISPLAY=1; fi
scaled_dpis=(120 144 192)
prefixes=(demo)
if [ -z "${TOLV_KEEP_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  for dpi in "${scaled_dpis[@]}"; do prefixes+=("demo-dpi$dpi"); done
  export TOLV_SCREEN_SIZE=2560x1600  # the pages at 192 dots per inch are 1200 pixels wide
fi
"$build/test-env.sh" start "${prefixes[@]}"
trap '"$build/test-env.sh" stop "${prefixes[@]}" >/dev/null' EXIT
export TOLV_PREFIX=demo
. "$build/wine-env.sh"
log_unix="$WINEPREFIX/drive_c/setup-demo.log"
rm -f "$log_unix"
if [ -z "${TOLV_KEEP_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  "$root/tools/demo-walkthrough.sh" "$build"
  # The Chinese pages are titled with the translation of the English pages' caption.
  chinese_caption=$(sed -n 's/^"Tolvera 2019 Setup" "\(.*\)"$/\1/p' "$root/res/texts/zh-cn.txt")
  "$root/tools/demo-walkthrough.sh" "$build" zh-cn "$chinese_caption"
  for dpi in "${scaled_dpis[@]}"; do TOLV_DEMO_DPI=$dpi "$root/tools/demo-walkthrough.sh" "$build"; done
  exit 0
fi
medium=medium${TOLV_DEMO_LANGUAGE:+-$TOLV_DEMO_LANGUAGE}
echo "demo: running T:\\$medium\\Setup.exe $* (display $DISPLAY)"
"$build/wine-run.sh" "$build/$medium/Setup.exe" "$@" 'LOG=C:\setup-demo.log' || true
echo "demo: diagnostic log of the run:"
cat "$log_unix"
