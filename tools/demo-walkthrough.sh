#!/usr/bin/env bash
# Clicks through both wizards of Setup.exe on the sample medium and saves a picture of every
# page in build/screens/: welcome, licence, components, progress, finish (both workspaces),
# maintenance, failure; then removes the product again. Run by tools/demo.sh when there is no
# display of the user's; expects the demo prefix and its virtual display to be running.
#   demo-walkthrough.sh BUILD [LANGUAGE PAGE-CAPTION]
# With a LANGUAGE (zh-cn) it walks that language's medium (build/medium-zh-cn, whose pages are
# titled PAGE-CAPTION) and saves the pictures in build/screens-zh-cn/.
# With TOLV_DEMO_DPI=144 (or 120, 192) it runs in the demo-dpi144 prefix, whose screen has that
# many dots per inch, and saves the pictures as dpi144-*.png beside the others.
set -euo pipefail
build=$1
language=${2:-}
page_caption=${3:-Tolvera 2019 Setup}
medium="$build/medium${language:+-$language}"
screens_name="screens${language:+-$language}"
screens="$build/$screens_name"
# The uninstall entry's name ends in the medium's LANGUAGE, lower case.
entry_language=${language//-/_}
dpi=${TOLV_DEMO_DPI:-}
shot_prefix=${dpi:+dpi$dpi-}
mkdir -p "$screens"
rm -f "$screens/$shot_prefix"*.png
export TOLV_PREFIX=demo${dpi:+-dpi$dpi}
. "$build/wine-env.sh"
out="$screens/.driver.txt"
win_out="T:\\$screens_name\\.driver.txt"

# One window driver command; its key=value output is left in $out.
drive() { "$build/wine-run.sh" "$build/bin/WindowDriver.exe" --timeout 120000 --out "$win_out" "$@" >/dev/null 2>&1; }
value() { sed -n "s/^$1=//p" "$out" | tr -d '\r'; }

# Waits for the page that has the given control and saves its picture.
shoot() {
  local name=$1 control=$2
  shift 2
  drive --caption "$page_caption" --with "$control" "$@" wait-window || { echo "demo: no $name page" >&2; return 1; }
  sleep 1.2  # let the page and its controls finish painting
  IFS=, read -r left top right bottom < <(value rect)
  import -display "$DISPLAY" -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$screens/$shot_prefix$name.png"
  echo "demo: saved build/$screens_name/$shot_prefix$name.png"
}
page_click() { drive --caption "$page_caption" --with "$1" click "$2"; }

run_setup() {
  "$build/wine-run.sh" "$medium/Setup.exe" "LOG=C:\\setup-demo-$1${language:+-$language}.log" >/dev/null 2>&1 &
}

# Removal through the maintenance wizard: Next with Remove chosen, Yes, the uninstaller's message.
remove_product() {
  run_setup removal
  drive --caption "$page_caption" --with 1011 wait-window
  page_click 1011 1001
  drive answer-box Yes
  wait
  drive --caption Tolvera2019 answer-box OK || true
}
installed() { wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvera2019_$entry_language" >/dev/null 2>&1; }

# A product left from an earlier demo goes first, so the install wizard shows.
if installed; then remove_product; fi

# The install wizard: every page on the way, then the express install.
# A slow sub-installer keeps the progress page up long enough for its slideshow.
export TOLV_STUB_SLEEP_TOLV_HELP=12000
run_setup install
shoot 1-welcome 1018
page_click 1018 1038                       # the licence link
shoot 2-licence 1003
page_click 1003 1003                       # accept
sleep 0.5
shoot 2-licence-accepted 1003
page_click 1003 1000                       # back to the welcome page
shoot 1-welcome-ticked 1018
page_click 1018 1017                       # Customize
shoot 3-components 1034
page_click 1034 1000                       # back
page_click 1018 1018                       # Install now (the licence was accepted on its page)
drive --timeout 3000 answer-box Yes || true  # files of an earlier demo in the destination
shoot 4-progress 1013
sleep 5
shoot 4-progress-later 1013
shoot 5-finish 1014
page_click 1014 1015                       # the classic workspace
sleep 0.5
shoot 5-finish-classic 1014
page_click 1014 1001                       # Finish
unset TOLV_STUB_SLEEP_TOLV_HELP
wait

# The maintenance wizard, its failure page, then the removal.
run_setup maintenance
shoot 6-maintenance 1011
page_click 1011 2                          # Cancel
shoot 7-failure 1001 --without 1000 --without 1014
page_click 1001 1001
wait
remove_product
echo "demo: pictures of every page are in build/$screens_name/${shot_prefix:+ ($shot_prefix*)}"
