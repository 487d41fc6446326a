# Sourced by the benchmark scripts: the build folder, its programs and the `bench` prefix.
#   bench_build [build-dir]    sets $build (default: the repository's build/, built by tools/build.sh;
#                              another folder is brought up to date with cmake --build)
#   bench_start                starts the bench prefix and its display, stops them on exit
#   bench_clean_prefix         a bench prefix where the product is not installed
#   bench_discard_prefix       removes the bench prefix (the next bench_start makes it again)
#   bench_reason               why PageProbe's output shows no page
# The bench prefix shares the build's virtual display with the tests: do not run a benchmark
# while the tests of the same build folder run.

bench_build() {
  local root log
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ -z "${1:-}" ]; then build="$root/build"; else build=$(cd "$1" && pwd); fi
  log=$(mktemp)
  if [ -z "${1:-}" ]; then
    "$root/tools/build.sh" >"$log" 2>&1 || { tail -20 "$log" >&2; rm -f "$log"; return 1; }
  else
    cmake --build "$build" -j"$(nproc)" --target Setup TUninstall IntallerRes SampleMedium PageProbe BareDialog WindowDriver \
      >"$log" 2>&1 || { tail -20 "$log" >&2; rm -f "$log"; return 1; }
  fi
  rm -f "$log"
}

bench_start() {
  export TOLV_PREFIX=bench
  "$build/test-env.sh" start bench >/dev/null
  trap '"$build/test-env.sh" stop bench >/dev/null' EXIT
  . "$build/wine-env.sh"
}

win() { wine "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# Why PageProbe found no page, from its output.
bench_reason() {
  sed -n 's/^no_window=//p' | head -1 |
    sed 's/^ended exit=\([0-9]*\) after_ms=\(.*\)/ended after \2 ms, exit code \1/; s/^box text=/a message box instead: /;
         s/^timeout$/nothing within the time-out/'
}

bench_product_installed() {
  # The setup registry key or the uninstall entry (32-bit view, as the setup program writes them).
  wine reg query 'HKLM\SOFTWARE\Hollenby\Tolvera\Tolvera_Setup' </dev/null >/dev/null 2>&1 && return 0
  win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | grep -qi 'Uninstall\\Tolvera'
}

bench_discard_prefix() {
  "$build/test-env.sh" stop bench >/dev/null
  rm -rf "$WINE_ROOT/bench"
}

bench_reset_prefix() {
  bench_discard_prefix
  "$build/test-env.sh" start bench >/dev/null
  . "$build/wine-env.sh"
}

bench_clean_prefix() {
  if bench_product_installed; then
    echo "the product is installed in the bench prefix: making a fresh prefix (about a minute)"
    bench_reset_prefix
  fi
}
