#!/usr/bin/env bash
# Runs end-to-end tests of the main build on the signed medium: the test program takes the medium
# beside its own folder, so a copy of it (and of the window driver) in the signed build's bin/
# installs from SIGNED_BUILD/medium.
#
# usage: signed-medium-e2e-test.sh MAIN_BUILD_DIR SIGNED_BUILD_DIR TEST...  (full gtest names)
set -euo pipefail

main_build=$1 signed_build=$2
shift 2
tests=("$@")

for program in Setup.exe TUninstall.exe IntallerRes.dll; do
  rm -f "$signed_build/signature.pem"
  if ! osslsigncode extract-signature -pem -in "$signed_build/medium/$program" -out "$signed_build/signature.pem" \
    >/dev/null 2>&1; then
    echo "$signed_build/medium/$program carries no signature" >&2
    exit 1
  fi
done

mkdir -p "$signed_build/bin"
cp -f "$main_build/bin/tolv_e2e_tests.exe" "$main_build/bin/WindowDriver.exe" "$signed_build/bin/"

# One run per test, in the order given: the removal round trip compares the whole machine before
# and after, and the first Windows Installer package of a fresh prefix creates Windows Installer's
# own keys, which stay; the quiet install that comes first installs packages.
# Wine's output goes to a file: a pipe could be held open by Wine's background services.
output="$signed_build/e2e-output.txt"
for test in "${tests[@]}"; do
  status=0
  "$main_build/wine-run.sh" "$signed_build/bin/tolv_e2e_tests.exe" --gtest_filter="$test" >"$output" 2>&1 </dev/null ||
    status=$?
  cat "$output"
  if [ $status -ne 0 ]; then exit 1; fi
  # A filter that matches no test passes in silence.
  if ! grep -qF "[  PASSED  ] 1 test." "$output"; then
    echo "$test did not run" >&2
    exit 1
  fi
done
