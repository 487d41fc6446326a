#!/usr/bin/env bash
# The engine's overhead on a quiet install: a medium whose programs are all no-op children
# (the fixed ones plus N component programs), installed quietly, against a bare loop that
# starts and waits for the same children and installs the same package. For N = 10 and 50
# prints every run, the median and the worst run (with its run number and clock time) of
# RUNS runs (default 5) of each, and the ratio of the medians with PASS or FAIL against the
# goal: at most 1.05 x the bare loop at both sizes. Other work on the machine spreads the times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null
build="$root/build"
export TOLV_PREFIX=bench
"$build/test-env.sh" start bench >/dev/null
trap '"$build/test-env.sh" stop bench >/dev/null' EXIT
. "$build/wine-env.sh"
drive_c="$WINEPREFIX/drive_c"
runs=${RUNS:-5}
goal=1.05
parser_code='{757F6510-DCD0-4E53-9CC5-943C5414C140}'

win() { wine "$@" </dev/null 2>/dev/null | tr -d '\r'; }
clean_machine() {
  win msiexec /x "$parser_code" /qn >/dev/null || true
  rm -rf "$drive_c/bench-target" "$drive_c/Program Files (x86)/Common Files/Hollenby"
}
elapsed() { sed -n 's/^elapsed_ms=\([0-9.]*\).*/\1/p'; }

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

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The worst of "ms run clock" lines: "ms (run N, hh:mm:ss UTC)".
worst() { sort -n | tail -1 | awk '{ printf "%s ms (run %s, %s UTC)", $1, $2, $3 }'; }

verdicts=()
for n in 10 50; do
  prepare_medium "$n"
  quiet_runs=() bare_runs=() children=0
  echo "N=$n:"
  printf '  %-4s %-18s %s\n' run "quiet install ms" "bare loop ms"
  for run in $(seq "$runs"); do
    clean_machine
    rm -f "$drive_c/bench-journal.txt"
    quiet=$(TOLV_STUB_JOURNAL='C:\bench-journal.txt' win 'T:\bin\BenchRunner.exe' time "C:\\bench-medium-$n\\Setup.exe" quiet=1 'TARGETDIR=C:\bench-target' 'LOG=C:\bench-setup.log' | elapsed)
    quiet_at=$(date -u +%H:%M:%S)
    mv "$drive_c/bench-journal.txt" "$drive_c/bench-replay.txt"
    children=$(wc -l <"$drive_c/bench-replay.txt")
    clean_machine
    bare=$(win 'T:\bin\BenchRunner.exe' replay 'C:\bench-replay.txt' "C:\\bench-medium-$n\\Msi\\msxml6.msi" 'C:\none.dll' | elapsed)
    bare_at=$(date -u +%H:%M:%S)
    quiet_runs+=("$quiet $run $quiet_at") bare_runs+=("$bare $run $bare_at")
    printf '  %-4s %-18s %s\n' "$run" "$quiet" "$bare"
  done
  q=$(printf '%s\n' "${quiet_runs[@]}" | median)
  b=$(printf '%s\n' "${bare_runs[@]}" | median)
  printf '  quiet install: median %s ms, worst %s\n' "$q" "$(printf '%s\n' "${quiet_runs[@]}" | worst)"
  printf '  bare loop:     median %s ms, worst %s\n' "$b" "$(printf '%s\n' "${bare_runs[@]}" | worst)"
  verdict=$(awk -v q="$q" -v b="$b" -v g="$goal" 'BEGIN { r = q / b; printf "%.3f (goal <= %s): %s", r, g, (r <= g ? "PASS" : "FAIL") }')
  printf '  N=%s, %s children: ratio of the medians %s\n' "$n" "$children" "$verdict"
  verdicts+=("N=$n ratio $verdict")
done
clean_machine
printf '%s\n' "${verdicts[@]}"
