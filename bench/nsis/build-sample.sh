#!/usr/bin/env bash
# Builds the start-up benchmark's NSIS installer from sample.nsi into BUILD/nsis-sample/NsisSample.exe
# (licence and payload from BUILD's sample medium) and prints its path.
#   bench/nsis/build-sample.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out="$build/nsis-sample/NsisSample.exe"
mkdir -p "$build/nsis-sample"
makensis -V2 -NOCD "-DOUTFILE=$out" "-DLICENSE=$build/medium/License.rtf" "-DPAYLOAD=$build/medium/files/payload" \
  "$here/sample.nsi" >"$build/nsis-sample/makensis.log" 2>&1 || { cat "$build/nsis-sample/makensis.log" >&2; exit 1; }
echo "$out"
