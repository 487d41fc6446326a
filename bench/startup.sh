#!/usr/bin/env bash
# Start-up time: from starting Setup.exe (no switches, on the build's sample medium, in a bench
# prefix where the product is not installed) to its welcome page being visible, against an NSIS
# Modern UI 2 installer with the usual pages (bench/nsis/sample.nsi, caption "NSIS Sample
# Setup"). The time is taken inside Wine by PageProbe.exe (start, then a poll every millisecond
# for the visible top-level dialog with the caption), so Wine's own start of the prober does not
# count; the page is then cancelled and the program closed. After three warm-ups each, the runs of
# each alternate; prints every run, the medians and their ratio ours/NSIS (goal <= 1.0), and
# the fastest runs. Other work on the machine spreads the times: run it on a quiet machine.
#   bench/startup.sh [build-dir] [runs]        (default: build/, 7 runs)
# STARTUP_TIMEOUT_MS (default 30000) bounds each run; a run without a welcome page says why.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_build "${1:-}"
runs=${2:-7}
timeout_ms=${STARTUP_TIMEOUT_MS:-30000}
nsis=$("$(dirname "$0")/nsis/build-sample.sh" "$build")
bench_start
bench_clean_prefix

# Our welcome page: the dialog with the install-now button (a message box with the same
# caption never has one).
ours() { probe --with 1018 'Tolvera 2019 Setup' 'T:\medium\Setup.exe'; }
theirs() { probe 'NSIS Sample Setup' 'T:\nsis-sample\NsisSample.exe'; }
probe() {
  timeout $((timeout_ms / 1000 + 60)) wine 'T:\bin\PageProbe.exe' startup --timeout "$timeout_ms" "$@" </dev/null 2>/dev/null |
    tr -d '\r' || true
}
# The milliseconds of a run, or nothing.
startup_ms() { sed -n 's/^startup_ms=\([0-9.]*\).*/\1/p'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# Unrecorded warm-ups: the first starts read the programs from disk and find a prefix still busy.
for _ in 1 2 3; do
  ours >/dev/null
  theirs >/dev/null
done
printf '%-6s %-48s %s\n' run "Setup.exe: welcome page ms" "NSIS: welcome page ms"
our_times=() nsis_times=()
for run in $(seq "$runs"); do
  out=$(ours)
  t=$(startup_ms <<<"$out")
  if [ -n "$t" ]; then our_times+=("$t"); our_text=$t; else our_text="none: $(bench_reason <<<"$out")"; fi
  out=$(theirs)
  n=$(startup_ms <<<"$out")
  if [ -n "$n" ]; then nsis_times+=("$n"); nsis_text=$n; else nsis_text="none: $(bench_reason <<<"$out")"; fi
  printf '%-6s %-48s %s\n' "$run" "$our_text" "$nsis_text"
done

q=$( [ ${#our_times[@]} -gt 0 ] && printf '%s\n' "${our_times[@]}" | median || true)
b=$( [ ${#nsis_times[@]} -gt 0 ] && printf '%s\n' "${nsis_times[@]}" | median || true)
printf '%-6s %-48s %s\n' median "${q:-no welcome page}" "${b:-no welcome page}"
# The fastest runs tell the programs apart when other work loads the machine.
q_min=$( [ ${#our_times[@]} -gt 0 ] && printf '%s\n' "${our_times[@]}" | sort -n | head -1 || true)
b_min=$( [ ${#nsis_times[@]} -gt 0 ] && printf '%s\n' "${nsis_times[@]}" | sort -n | head -1 || true)
printf '%-6s %-48s %s\n' min "${q_min:--}" "${b_min:--}"
if [ -n "$q" ] && [ -n "$b" ]; then
  awk -v q="$q" -v b="$b" 'BEGIN { r = q / b; printf "ratio ours/NSIS %.3f (goal <= 1.0): %s\n", r, (r <= 1.0 ? "PASS" : "FAIL") }'
elif [ -z "$q" ]; then
  echo "ratio ours/NSIS: not available (Setup.exe showed no welcome page)"
else
  echo "ratio ours/NSIS: not available (the NSIS installer showed no welcome page)"
fi
