#!/usr/bin/env bash
# Responsiveness of every page of both wizards: each page answers every WM_NULL round trip
# (SendMessageTimeout) within 16 ms, its first paint and the slideshow's picture changes
# included. PageProbe.exe starts Setup.exe on the build's sample medium and walks the install
# wizard (welcome, licence and back, welcome, component, progress while a slow sub-installer
# runs, finish), then starts it again for the maintenance wizard (its welcome page, Change's
# component page, cancelled, the failure page). Each page is sent round trips back to back from
# the moment it appeared; the progress page until it is gone, the others for DWELL_MS. Prints
# per page the count, the median, the worst round trip with the moment it was sent (ms since
# the page appeared, and what the page was doing then) and PASS or FAIL.
#   bench/responsiveness.sh [build-dir]        (default: build/)
# SLOW_MS (default 12000): how long the product's main sub-installer, tolv_global.exe, takes
#   (the slideshow changes its picture every 5 s). DWELL_MS (default 1500): how long each
#   other page is watched. TIMEOUT_MS (default 120000) bounds the wait for each page.
# The installation changes the bench prefix: it is removed at the end.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_build "${1:-}"
slow_ms=${SLOW_MS:-12000}
dwell_ms=${DWELL_MS:-1500}
timeout_ms=${TIMEOUT_MS:-120000}
bench_start
bench_clean_prefix

out=$(TOLV_STUB_SLEEP_TOLV_GLOBAL=$slow_ms timeout $((9 * timeout_ms / 1000 + 120)) \
  wine 'T:\bin\PageProbe.exe' responsiveness --timeout "$timeout_ms" --dwell "$dwell_ms" \
  'Tolvera 2019 Setup' 'T:\medium\Setup.exe' </dev/null 2>/dev/null | tr -d '\r' || true)

echo "slow child: tolv_global.exe, $slow_ms ms; other pages watched for $dwell_ms ms each"
echo "goal: every round trip answered within 16 ms"
printf '%-20s %7s %9s %8s %11s  %-16s %s\n' page samples median_ms max_ms max_at_ms during result
sed -n 's/^page=\([^ ]*\) samples=\([^ ]*\) median_ms=\([^ ]*\) max_ms=\([^ ]*\) max_at_ms=\([^ ]*\) max_during=\(.*\) unanswered=\([^ ]*\) result=\(.*\)/\1|\2|\3|\4|\5|\6|\7|\8/p' <<<"$out" |
  while IFS='|' read -r page samples median max at during unanswered result; do
    [ "$unanswered" = 0 ] || result="$result ($unanswered unanswered)"
    printf '%-20s %7s %9s %8s %11s  %-16s %s\n' "$page" "$samples" "$median" "$max" "$at" "$during" "$result"
  done
if grep -q '^no_window=' <<<"$out"; then
  page=$(sed -n 's/^page=\([^ ]*\)$/\1/p' <<<"$out" | tail -1)
  echo "no ${page:-next} page: $(bench_reason <<<"$out")"
fi
sed -n 's/^wizard=\(.*\)/\1 wizard:/p; s/^exit=\(.*\)/  Setup.exe ended with exit code \1/p' <<<"$out" | paste -sd' ' | sed 's/  */ /g'
echo "result: $(sed -n 's/^result=//p' <<<"$out" | tail -1)"
[ -n "$(sed -n 's/^result=//p' <<<"$out")" ] || echo "result: FAIL"
# Even a cancelled installation leaves prerequisites behind.
echo "the bench prefix is removed (the next benchmark makes it again, about a minute)"
bench_discard_prefix
