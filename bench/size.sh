#!/usr/bin/env bash
# The size of the setup program: Setup.exe stripped against its goal of 250 KiB and TUninstall.exe
# against 120 KiB, beside the NSIS installer of the start-up benchmark (bench/nsis/sample.nsi,
# with the sample medium's payload inside), and the ten largest contributors to each program
# from its linker map (build/maps/), so the next growth is seen at once. A size does not vary
# from run to run: the worst case and the median are the one measurement of this build. Prints
# PASS or FAIL per program; the exit code is always 0.
#   bench/size.sh [build-dir]
set -euo pipefail
. "$(dirname "$0")/common.sh"
if ! bench_build "${1:-}"; then
  echo "Setup.exe: FAIL (the build failed, nothing measured)"
  exit 0
fi

# Measured stripped whatever the build type: a Debug build carries its symbols.
stripped_size() {
  local copy
  copy=$(mktemp)
  i686-w64-mingw32-strip -o "$copy" "$1"
  stat -c %s "$copy"
  rm -f "$copy"
}
kib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }

# report <label> <program> <goal KiB> <map>
report() {
  local label=$1 program=$2 goal=$3 map=$4 size verdict
  size=$(stripped_size "$program")
  verdict=$(awk -v b="$size" -v g="$goal" 'BEGIN { print (b <= g * 1024 ? "PASS" : "FAIL") }')
  printf '%-26s worst %7s KiB, median %7s KiB (one build, %s; goal <= %d KiB): %s\n' \
    "$label" "$(kib "$size")" "$(kib "$size")" "$(date -u +%H:%M:%S)" "$goal" "$verdict"
  if [ -f "$map" ]; then
    echo "  the ten largest contributors (linker map $(basename "$map"), before stripping):"
    python3 "$(dirname "$0")/linker-map.py" "$map" 10
  else
    echo "  no linker map at $map"
  fi
}

report "Setup.exe, stripped" "$build/medium/Setup.exe" 250 "$build/maps/Setup.map"
report "TUninstall.exe, stripped" "$build/medium/TUninstall.exe" 120 "$build/maps/TUninstall.map"
nsis=$("$(dirname "$0")/nsis/build-sample.sh" "$build") || nsis=""
if [ -n "$nsis" ]; then
  printf '%-26s %7s KiB (with its payload inside)\n' "NSIS installer" "$(kib "$(stat -c %s "$nsis")")"
else
  printf '%-26s %s\n' "NSIS installer" "not built (makensis failed)"
fi
exit 0
