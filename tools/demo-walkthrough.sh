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
root=$(cd "$(dirname "$0")/.." && pwd)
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

# The number of a control ID by its name: from src/pages/PageIds.h, the list the pages use, or
# for Windows' own dialog buttons (IDOK, IDCANCEL) from the Windows headers the build uses. An
# unknown name stops the walk. (It stands in for the id command, which this script does not use.)
id() {
  local value
  value=$(awk -v name="$1" '$1 == "constexpr" && $3 == name && $4 == "=" { sub(/;.*/, "", $5); print $5 }' \
    "$root/src/pages/PageIds.h")
  case ${value:-$1} in
    IDOK | IDCANCEL)
      value=$(awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' /usr/i686-w64-mingw32/include/winuser.h) ;;
  esac
  if ! [[ $value =~ ^[0-9]+$ ]]; then
    echo "demo: no control ID named $1" >&2
    exit 1
  fi
  echo "$value"
}

# One window driver command; its key=value output is left in $out.
drive() { "$build/wine-run.sh" "$build/bin/WindowDriver.exe" --timeout 120000 --out "$win_out" "$@" >/dev/null 2>&1; }
value() { sed -n "s/^$1=//p" "$out" | tr -d '\r'; }

# Waits for the page that has the given control and saves its picture; further arguments are the
# window driver's (--without NAME is turned into the control's number).
shoot() {
  local name=$1 control
  control=$(id "$2")
  shift 2
  local options=() without
  while [ $# -gt 0 ]; do
    if [ "$1" = --without ]; then
      without=$(id "$2")
      options+=(--without "$without")
      shift 2
    else
      options+=("$1")
      shift
    fi
  done
  drive --caption "$page_caption" --with "$control" "${options[@]}" wait-window || { echo "demo: no $name page" >&2; return 1; }
  sleep 1.2  # let the page and its controls finish painting
  IFS=, read -r left top right bottom < <(value rect)
  import -display "$DISPLAY" -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$screens/$shot_prefix$name.png"
  echo "demo: saved build/$screens_name/$shot_prefix$name.png"
}
# On the page that has the first control, the command of the second (as from a click on it).
page_click() {
  local page control
  page=$(id "$1")
  control=$(id "$2")
  drive --caption "$page_caption" --with "$page" click "$control"
}

run_setup() {
  "$build/wine-run.sh" "$medium/Setup.exe" "LOG=C:\\setup-demo-$1${language:+-$language}.log" >/dev/null 2>&1 &
}

# Removal through the maintenance wizard: Next with Remove chosen, Yes, the uninstaller's message.
remove_product() {
  run_setup removal
  local maintenance
  maintenance=$(id IDC_CHANGE)
  drive --caption "$page_caption" --with "$maintenance" wait-window
  page_click IDC_CHANGE IDC_NEXT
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
shoot 1-welcome IDC_INSTALL_NOW
page_click IDC_INSTALL_NOW IDC_LICENSE_LINK    # the licence link
shoot 2-licence IDC_ACCEPT
page_click IDC_ACCEPT IDC_ACCEPT              # accept
sleep 0.5
shoot 2-licence-accepted IDC_ACCEPT
page_click IDC_ACCEPT IDC_BACK                # back to the welcome page
shoot 1-welcome-ticked IDC_INSTALL_NOW
page_click IDC_INSTALL_NOW IDC_CUSTOM          # Customize
shoot 3-components IDC_ROW_BUTTON_PLACE
page_click IDC_ROW_BUTTON_PLACE IDC_BACK      # back
page_click IDC_INSTALL_NOW IDC_INSTALL_NOW     # Install now (the licence was accepted on its page)
drive --timeout 3000 answer-box Yes || true  # files of an earlier demo in the destination
shoot 4-progress IDC_PROGRESS
sleep 5
shoot 4-progress-later IDC_PROGRESS
shoot 5-finish IDC_WORKSPACE_MODERN
page_click IDC_WORKSPACE_MODERN IDC_WORKSPACE_CLASSIC  # the classic workspace
sleep 0.5
shoot 5-finish-classic IDC_WORKSPACE_MODERN
page_click IDC_WORKSPACE_MODERN IDC_NEXT      # Finish
unset TOLV_STUB_SLEEP_TOLV_HELP
wait

# The maintenance wizard, its failure page, then the removal.
run_setup maintenance
shoot 6-maintenance IDC_CHANGE
page_click IDC_CHANGE IDCANCEL                # Cancel
shoot 7-failure IDC_NEXT --without IDC_BACK --without IDC_WORKSPACE_MODERN
page_click IDC_NEXT IDC_NEXT
wait
remove_product
echo "demo: pictures of every page are in build/$screens_name/${shot_prefix:+ ($shot_prefix*)}"
