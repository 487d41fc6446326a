#!/usr/bin/env bash
# The engine's overhead on a quiet install: a medium whose programs are all no-op children
# (the fixed ones plus N component programs), installed quietly, against a bare loop that
# starts and waits for the same children and installs the same package. Prints the medians
# of RUNS runs (default 3) and their ratio for N = 10 and 50.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
build="$root/build"
export TOLV_PREFIX=bench
"$build/test-env.sh" start bench >/dev/null
trap '"$build/test-env.sh" stop bench >/dev/null' EXIT
. "$build/wine-env.sh"
drive_c="$WINEPREFIX/drive_c"
runs=${RUNS:-3}
parser_code='{757F6510-DCD0-4E53-9CC5-943C5414C140}'

win() { wine "$@" </dev/null 2>/dev/null | tr -d '\r'; }
clean_machine() {
  win msiexec /x "$parser_code" /qn >/dev/null || true
  rm -rf "$drive_c/bench-target" "$drive_c/Program Files (x86)/Common Files/Hollenby"
}
elapsed() { sed -n 's/^elapsed_ms=\([0-9.]*\).*/\1/p'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

prepare_medium() {
  local n=$1 medium="$drive_c/bench-medium-$1" i component=0 ini
  rm -rf "$medium"
  cp -r "$build/medium" "$medium"
  rm -rf "$medium/files/payload"   # every sub-installer becomes a no-op child
  ini=""
  # Ten programs a component: a package list must fit the 259 characters of a Setup.ini value.
  for i in $(seq -w 1 "$n"); do
    cp "$build/bin/StubProgram.exe" "$medium/files/noop$i.exe"
    if [ $(( (10#$i - 1) % 10 )) -eq 0 ]; then
      component=$((component + 1))
      ini+=$(printf '\r\n[sub%d]\r\ncheck=1\r\npackage=' "$component")
    fi
    ini+="noop$i.exe;"
  done
  printf '[SETUP]\r\nCOMPANYNAME=Hollenby\r\nWOW64=0\r\n[packnum]\r\ncount=%d%s\r\n' "$component" "$ini" >"$medium/Setup.ini"
}

printf '%-4s %-10s %-16s %-14s %s\n' N children "quiet install ms" "bare loop ms" ratio
for n in 10 50; do
  prepare_medium "$n"
  quiet_times=() bare_times=() children=0
  for _ in $(seq "$runs"); do
    clean_machine
    rm -f "$drive_c/bench-journal.txt"
    quiet=$(TOLV_STUB_JOURNAL='C:\bench-journal.txt' win 'T:\bin\BenchRunner.exe' time "C:\\bench-medium-$n\\Setup.exe" quiet=1 'TARGETDIR=C:\bench-target' 'LOG=C:\bench-setup.log' | elapsed)
    mv "$drive_c/bench-journal.txt" "$drive_c/bench-replay.txt"
    children=$(wc -l <"$drive_c/bench-replay.txt")
    clean_machine
    bare=$(win 'T:\bin\BenchRunner.exe' replay 'C:\bench-replay.txt' "C:\\bench-medium-$n\\Msi\\msxml6.msi" 'C:\none.dll' | elapsed)
    quiet_times+=("$quiet") bare_times+=("$bare")
  done
  q=$(printf '%s\n' "${quiet_times[@]}" | median)
  b=$(printf '%s\n' "${bare_times[@]}" | median)
  printf '%-4s %-10s %-16s %-14s %s\n' "$n" "$children" "$q" "$b" "$(awk -v q="$q" -v b="$b" 'BEGIN { printf "%.3f", q / b }')"
done
clean_machine
