#!/usr/bin/env bash
# The size of the setup program: Setup.exe stripped, against the goal of 300 KiB, beside the
# uninstaller and the NSIS installer of the start-up benchmark (bench/nsis/sample.nsi, with
# the sample medium's payload inside). Prints PASS or FAIL; the exit code is always 0.
#   bench/size.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/common.sh"
if ! bench_build "${1:-}"; then
  echo "Setup.exe: FAIL (the build failed, nothing measured)"
  exit 0
fi
goal_kib=300

# Measured stripped whatever the build type: a Debug build carries its symbols.
stripped_size() {
  local copy
  copy=$(mktemp)
  i686-w64-mingw32-strip -o "$copy" "$1"
  stat -c %s "$copy"
  rm -f "$copy"
}
kib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }

setup=$(stripped_size "$build/medium/Setup.exe")
uninstaller=$(stripped_size "$build/medium/TUninstall.exe")
nsis=$("$(dirname "$0")/nsis/build-sample.sh" "$build") || nsis=""
verdict=$(awk -v b="$setup" -v g="$goal_kib" 'BEGIN { print (b <= g * 1024 ? "PASS" : "FAIL") }')

printf '%-34s %9s KiB  (goal <= %d KiB: %s)\n' "Setup.exe, stripped" "$(kib "$setup")" "$goal_kib" "$verdict"
printf '%-34s %9s KiB\n' "TUninstall.exe, stripped" "$(kib "$uninstaller")"
if [ -n "$nsis" ]; then
  printf '%-34s %9s KiB  (with its payload inside)\n' "NSIS installer (NsisSample.exe)" "$(kib "$(stat -c %s "$nsis")")"
else
  printf '%-34s %s\n' "NSIS installer (NsisSample.exe)" "not built (makensis failed)"
fi
exit 0
