#!/usr/bin/env bash
# Start-up time: from starting Setup.exe (no switches, on the build's sample medium, in a bench
# prefix where the product is not installed) to its welcome page being visible, against an NSIS
# Modern UI 2 installer with the usual pages (bench/nsis/sample.nsi, caption "NSIS Sample
# Setup") and against the floor, a bare dialog from an in-memory template (BareDialog.exe, with
# the setup program's manifest). The time is taken inside Wine by PageProbe.exe (start, then a
# poll every millisecond for the visible top-level dialog with the caption), so Wine's own start
# of the prober does not count; the page is then cancelled and the program closed. After three
# warm-ups each, the runs of the three alternate. Prints every run; per program the worst run
# (with its run number and clock time) and the median; and the ratios of the medians with PASS
# or FAIL against the goals: Setup.exe at most 0.8 x the NSIS installer and at most 1.4 x the
# bare dialog. Other work on the machine spreads the times: the worst cases show how much.
#   bench/startup.sh [build-dir] [runs]        (default: build/, 9 runs)
# STARTUP_TIMEOUT_MS (default 30000) bounds each run; a run without a page says why.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_build "${1:-}"
runs=${2:-9}
timeout_ms=${STARTUP_TIMEOUT_MS:-30000}
nsis_goal=0.8
bare_goal=1.4
nsis=$("$(dirname "$0")/nsis/build-sample.sh" "$build")
bench_start
bench_clean_prefix

# Our welcome page: the dialog with the install-now button (a message box with the same
# caption never has one).
ours() { probe --with 1018 'Tolvera 2019 Setup' 'T:\medium\Setup.exe'; }
theirs() { probe 'NSIS Sample Setup' 'T:\nsis-sample\NsisSample.exe'; }
bare() { probe --with 2 'Bare Dialog' 'T:\bin\BareDialog.exe'; }
probe() {
  timeout $((timeout_ms / 1000 + 60)) wine 'T:\bin\PageProbe.exe' startup --timeout "$timeout_ms" "$@" </dev/null 2>/dev/null |
    tr -d '\r' || true
}
# The milliseconds of a run, or nothing.
startup_ms() { sed -n 's/^startup_ms=\([0-9.]*\).*/\1/p'; }

# Unrecorded warm-ups: the first starts read the programs from disk and find a prefix still busy.
for _ in 1 2 3; do
  ours >/dev/null
  theirs >/dev/null
  bare >/dev/null
done

# Each program's runs as "ms run clock" lines, for the summary.
times_file=$(mktemp -d)
trap 'rm -rf "$times_file"; "$build/test-env.sh" stop bench >/dev/null' EXIT
# measure <name> <function>: one run; prints its milliseconds or why there were none.
measure() {
  local out t
  out=$($2)
  t=$(startup_ms <<<"$out")
  if [ -n "$t" ]; then
    echo "$t $run $(date -u +%H:%M:%S)" >>"$times_file/$1"
    echo "$t"
  else
    echo "none: $(bench_reason <<<"$out")"
  fi
}
printf '%-5s %-30s %-30s %s\n' run "Setup.exe: welcome page ms" "NSIS: welcome page ms" "bare dialog ms"
for run in $(seq "$runs"); do
  a=$(measure ours ours)
  b=$(measure nsis theirs)
  c=$(measure bare bare)
  printf '%-5s %-30s %-30s %s\n' "$run" "$a" "$b" "$c"
done

median_of() { [ -s "$times_file/$1" ] && sort -n "$times_file/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
worst_of() { [ -s "$times_file/$1" ] && sort -n "$times_file/$1" | tail -1 | awk '{ printf "%s ms (run %s, %s UTC)", $1, $2, $3 }'; }
echo
for program in "ours:Setup.exe" "nsis:NSIS installer" "bare:bare dialog"; do
  name=${program%%:*} label=${program#*:}
  if [ -s "$times_file/$name" ]; then
    printf '%-15s median %8s ms, worst %s, %d runs\n' "$label" "$(median_of "$name")" "$(worst_of "$name")" "$(wc -l <"$times_file/$name")"
  else
    printf '%-15s no page in any run\n' "$label"
  fi
done
q=$(median_of ours || true) n=$(median_of nsis || true) f=$(median_of bare || true)
ratio() {  # ratio <ours> <theirs> <goal> <label>
  if [ -n "$1" ] && [ -n "$2" ]; then
    awk -v q="$1" -v b="$2" -v g="$3" -v l="$4" 'BEGIN { r = q / b; printf "ratio of the medians %s %.3f (goal <= %s): %s\n", l, r, g, (r <= g ? "PASS" : "FAIL") }'
  else
    echo "ratio of the medians $4: not available (a program showed no page): FAIL"
  fi
}
ratio "$q" "$n" "$nsis_goal" "Setup.exe/NSIS"
ratio "$q" "$f" "$bare_goal" "Setup.exe/bare dialog"
