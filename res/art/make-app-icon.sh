#!/usr/bin/env bash
# Draws the product icon (resource 128): a blue tile with a white T, at 16, 32 and 48 pixels.
# Usage: make-app-icon.sh CONVERT OUTPUT.ico [PYTHON3 COMPRESSED.ico]
# COMPRESSED.ico holds the same three images stored as PNG (Windows reads them since Vista): the
# setup program's own copy, which only the shell shows, at a tenth of the bytes.
set -euo pipefail
convert=$1 out=$2 python=${3:-} compressed=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48; do
  s=$size
  r=$(( s / 6 ))               # corner radius
  bar=$(( s / 6 < 2 ? 2 : s / 6 ))
  top=$(( s * 22 / 100 )) left=$(( s * 22 / 100 )) right=$(( s - s * 22 / 100 - 1 ))
  stem_l=$(( s / 2 - bar / 2 )) stem_r=$(( s / 2 - bar / 2 + bar - 1 )) bottom=$(( s - s * 20 / 100 - 1 ))
  "$convert" -size "${s}x${s}" xc:none \
    -fill '#1d5fa6' -draw "roundrectangle 0,0 $((s - 1)),$((s - 1)) $r,$r" \
    -fill '#3f86cf' -draw "roundrectangle 1,1 $((s - 2)),$((s / 2)) $r,$r" \
    -fill white -draw "rectangle $left,$top $right,$((top + bar - 1))" \
    -draw "rectangle $stem_l,$top $stem_r,$bottom" \
    -define png:exclude-chunks=date,time "PNG32:$work/icon$size.png"
done
"$convert" "$work/icon16.png" "$work/icon32.png" "$work/icon48.png" "$out"
[ -n "$compressed" ] || exit 0
"$python" - "$compressed" "$work/icon16.png" "$work/icon32.png" "$work/icon48.png" <<'PY'
import struct, sys
out, pictures = sys.argv[1], [open(path, "rb").read() for path in sys.argv[2:]]
sizes = (16, 32, 48)
header = struct.pack("<HHH", 0, 1, len(pictures))
offset = len(header) + 16 * len(pictures)
entries = b""
for size, data in zip(sizes, pictures):
    entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open(out, "wb").write(header + entries + b"".join(pictures))
PY
