#!/usr/bin/env bash
# Responsiveness of the progress page: while a slow child runs during a wizard installation,
# the page answers a WM_NULL round trip (SendMessageTimeout) within 50 ms. PageProbe.exe starts
# Setup.exe on the build's sample medium, ticks the licence and presses install-now on the
# welcome page, finds the progress page (the dialog with the progress bar, control 1013) and
# sends it WM_NULL every 100 ms until it is gone; prints the count, median and maximum of the
# round trips and PASS or FAIL.
#   bench/responsiveness.sh [build-dir]        (default: build/)
# SLOW_MS (default 5000): how long the product's main sub-installer, tolv_global.exe, takes.
# MANUAL=1: the prober does not click; drive the wizard to the progress page yourself (with
#   TOLV_KEEP_DISPLAY=1 the wizard appears on your $DISPLAY). TIMEOUT_MS (default 120000, or
#   600000 with MANUAL=1) bounds the wait for each page.
# The installation changes the bench prefix: it is removed at the end.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_build "${1:-}"
slow_ms=${SLOW_MS:-5000}
manual=()
[ "${MANUAL:-0}" = 1 ] && manual=(--manual)
timeout_ms=${TIMEOUT_MS:-$([ "${MANUAL:-0}" = 1 ] && echo 600000 || echo 120000)}
bench_start
bench_clean_prefix

out=$(TOLV_STUB_SLEEP_TOLV_GLOBAL=$slow_ms timeout $((3 * timeout_ms / 1000 + 120)) \
  wine 'T:\bin\PageProbe.exe' responsiveness --timeout "$timeout_ms" "${manual[@]}" 'Tolvera 2019 Setup' 'T:\medium\Setup.exe' \
  </dev/null 2>/dev/null | tr -d '\r' || true)

echo "slow child: tolv_global.exe, $slow_ms ms"
if grep -q '^samples=' <<<"$out"; then
  sed -n 's/^welcome_ms=\(.*\)/welcome page after \1 ms/p; s/^progress_ms=\(.*\)/progress page after \1 ms/p;
          s/^page_gone_ms=\(.*\)/progress page gone after \1 ms/p' <<<"$out"
  sed -n 's/^samples=\([^ ]*\) median_ms=\([^ ]*\) max_ms=\([^ ]*\) unanswered=\([^ ]*\) result=\(.*\)/round trips \1, median \2 ms, max \3 ms, unanswered \4 (goal: every answer within 50 ms): \5/p' <<<"$out"
  sed -n 's/^exit=\(.*\)/Setup.exe closed afterwards, exit code \1/p' <<<"$out"
else
  page=$(sed -n 's/^page=//p' <<<"$out" | head -1)
  echo "no ${page:-progress} page: $(bench_reason <<<"$out")"
  echo "result: FAIL"
fi
# Even a cancelled installation leaves prerequisites behind.
echo "the bench prefix is removed (the next benchmark makes it again, about a minute)"
bench_discard_prefix
