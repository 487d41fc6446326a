#!/usr/bin/env bash
# Builds the medium for real in a build folder of its own and signs it with a throwaway
# certificate made here (no key is ever kept in the sources):
#   - without TOLV_SIGN_PFX the programs are unsigned and bit-identical to the main build's;
#   - a missing PKCS#12 file stops the configuration, an absent or wrong password the build,
#     each with its message, and a failed signing leaves nothing that passes for built;
#   - with the right password Setup.exe, TUninstall.exe and IntallerRes.dll carry a valid SHA-256
#     signature by that certificate, with the product name and the maker's address, time-stamped
#     by a time-stamp server of the test's own;
#   - the password appears in no build file, cache entry, log or command line;
#   - a build run again, or a signed file signed again, still holds one valid signature.
# The signed medium stays in WORK/build/medium for the quiet install that follows.
#
# usage: signed-build-test.sh SOURCE_DIR MAIN_BUILD_DIR WORK_DIR MAIN_IS_SIGNED -- CMAKE_ARGS...
set -euo pipefail

source_dir=$1 main_build=$2 work=$3 main_is_signed=$4
shift 4
[ "${1-}" = -- ] && shift
configure_settings=("$@")

build="$work/build"
certificate="$work/certificate"
programs=(Setup.exe TUninstall.exe IntallerRes.dll)
build_targets=(Setup TUninstall IntallerRes SampleMedium)
password_variable=TOLV_TEST_SIGNING_SECRET
# Blanks, quotes and shell characters: the password must reach osslsigncode untouched.
password="s3cret \"pass\" 'word' \$HOME; \`true\` & x"
failures=0

step() { echo "--- $*"; }
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# Runs a command with its output in a file; returns its exit status.
run_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1
}
configure() { run_logged "$1" cmake -S "$source_dir" -B "$build" "${configure_settings[@]}" "${@:2}"; }
build_programs() { run_logged "$1" cmake --build "$build" -j2 --target "${build_targets[@]}" "${@:2}"; }
build_without_password() { (unset "$password_variable" && build_programs "$1"); }
build_with_password() { (export "$password_variable=$2" && build_programs "$1"); }

# The SHA-256 fingerprint of the certificate that signed a file; empty when it is unsigned.
signer_of() {
  local signature="$work/signature.pem"
  rm -f "$signature"
  osslsigncode extract-signature -pem -in "$1" -out "$signature" >/dev/null 2>&1 || return 0
  openssl pkcs7 -in "$signature" -print_certs | openssl x509 -noout -fingerprint -sha256
}

# A signed program: verified against the test certificate, by that certificate, SHA-256, one
# signature, the product name and the maker's address as its description.
check_signed() {
  local file=$1 report
  report="$work/verify-$(basename "$1").txt"
  if ! osslsigncode verify -CAfile "$certificate/signer.pem" -TSA-CAfile "$time_stamps/tsa.pem" -in "$file" \
    >"$report" 2>&1; then
    fail "$file: the signature does not verify"
    cat "$report" >&2
    return
  fi
  [ "$(signer_of "$file")" = "$fingerprint" ] || fail "$file: not signed by the test certificate"
  local expected
  for expected in "Signature verification: ok" "Number of verified signatures: 1" \
    "Timestamp Server Signature verification: ok" \
    "Message digest algorithm  : SHA256" "Text description: $product_name" "URL description: $web_address"; do
    grep -qF -- "$expected" "$report" || fail "$file: the verification report lacks \"$expected\""
  done
}

# A build or configuration that must fail with message (CMake wraps its messages' lines).
expect_failure() {
  local what=$1 message=$2 log=$3
  shift 3
  if "$@"; then
    fail "$what: succeeded"
  elif ! tr -s '[:space:]' ' ' <"$log" | grep -qF -- "$message"; then
    fail "$what: the output lacks \"$message\""
    tail -20 "$log" >&2
  fi
}

mkdir -p "$work" "$build"
web_address=$(sed -n 's/^TOLV_MAKER_WEB_ADDRESS:STRING=//p' "$main_build/CMakeCache.txt")
product_name=$(sed -n 's/.*VALUE "ProductName", *"\([^"]*\)".*/\1/p' "$source_dir/res/VersionInfo.rc.in")

step "a throwaway code-signing certificate"
rm -rf "$certificate"
mkdir -m 700 "$certificate"
export "$password_variable=$password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$certificate/signer.key" -out "$certificate/signer.pem" \
  -subj "/CN=Tolvera Test Signer $RANDOM$RANDOM/O=Hollenby Test" -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -inkey "$certificate/signer.key" -in "$certificate/signer.pem" -out "$certificate/signer.pfx" \
  -passout "env:$password_variable"
rm -f "$certificate/signer.key"
fingerprint=$(openssl x509 -in "$certificate/signer.pem" -noout -fingerprint -sha256)

step "a time-stamp server of our own"
time_stamps="$work/time-stamps"
rm -rf "$time_stamps"
mkdir "$time_stamps"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$time_stamps/tsa.key" -out "$time_stamps/tsa.pem" \
  -subj "/CN=Tolvera Test Time Stamps" -addext extendedKeyUsage=critical,timeStamping 2>/dev/null
# Its output goes to a file: CTest waits for every holder of the test's output pipe.
python3 "$(dirname "$0")/time-stamp-server.py" "$time_stamps" >"$time_stamps/server.log" 2>&1 </dev/null &
time_stamp_server=$!
trap 'kill $time_stamp_server 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$time_stamps/port" ] && break
  sleep 0.1
done
[ -s "$time_stamps/port" ] || { echo "the time-stamp server did not start" >&2; cat "$time_stamps/server.log" >&2; exit 1; }
time_stamp_url="http://127.0.0.1:$(cat "$time_stamps/port")/"

# osslsigncode as the build runs it, each command line recorded.
real_osslsigncode=$(command -v osslsigncode)
recorder="$work/osslsigncode-recorder.sh"
command_lines="$work/osslsigncode-command-lines.txt"
: >"$command_lines"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' "$command_lines" "$real_osslsigncode" >"$recorder"
chmod +x "$recorder"

step "without TOLV_SIGN_PFX: unsigned, and the same bytes as the main build's"
configure "$work/configure-unsigned.log" -DTOLV_SIGN_PFX= -DTOLV_SIGN_TIMESTAMP_URL= \
  -DTOLV_SIGN_PASSWORD_ENV=$password_variable -DTOLV_OSSLSIGNCODE="$recorder" || {
  cat "$work/configure-unsigned.log" >&2
  exit 1
}
build_programs "$work/build-unsigned.log" || {
  tail -40 "$work/build-unsigned.log" >&2
  exit 1
}
for program in "${programs[@]}"; do
  [ -z "$(signer_of "$build/medium/$program")" ] || fail "$program is signed without TOLV_SIGN_PFX"
  if [ "$main_is_signed" = 0 ] && ! cmp -s "$build/medium/$program" "$main_build/medium/$program"; then
    fail "$program differs from the main build's"
  fi
done
if [ -s "$command_lines" ]; then fail "osslsigncode ran without TOLV_SIGN_PFX"; fi

step "a missing PKCS#12 file stops the configuration"
expect_failure "configuring with a missing PKCS#12 file" \
  "TOLV_SIGN_PFX: the PKCS#12 file \"$certificate/missing.pfx\" does not exist" "$work/configure-missing.log" \
  configure "$work/configure-missing.log" -DTOLV_SIGN_PFX="$certificate/missing.pfx"

step "signing on: an absent password, a wrong one and a silent time-stamp server stop the build"
configure "$work/configure-signed.log" -DTOLV_SIGN_PFX="$certificate/signer.pfx" || {
  cat "$work/configure-signed.log" >&2
  exit 1
}
expect_failure "building without the password in the environment" \
  "the environment variable $password_variable, which holds the password of \"$certificate/signer.pfx\", is not set" \
  "$work/build-no-password.log" build_without_password "$work/build-no-password.log"
expect_failure "building with a wrong password" \
  "the password in the environment variable $password_variable does not open \"$certificate/signer.pfx\" (wrong password)" \
  "$work/build-wrong-password.log" build_with_password "$work/build-wrong-password.log" "${password}x"
configure "$work/configure-timestamp.log" -DTOLV_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ || exit 1
expect_failure "building with a time-stamp server that does not answer" \
  "the time-stamp server http://127.0.0.1:9/ gave no time stamp" "$work/build-timestamp.log" \
  build_programs "$work/build-timestamp.log"
grep -qF -- "-ts http://127.0.0.1:9/" "$command_lines" || fail "the time-stamp server was not given to osslsigncode"
configure "$work/configure-signed.log" -DTOLV_SIGN_TIMESTAMP_URL="$time_stamp_url" || exit 1

step "the right password: every program signed and time-stamped, the password nowhere"
: >"$command_lines"
if ! build_programs "$work/build-signed.log" --verbose; then
  fail "the signed build failed"
  tail -40 "$work/build-signed.log" >&2
fi
for program in "${programs[@]}"; do check_signed "$build/medium/$program"; done
[ "$(grep -c -- '-h sha256' "$command_lines")" = ${#programs[@]} ] || fail "osslsigncode did not sign each program once"
grep -q -- "-readpass /dev/fd/" "$command_lines" || fail "the password did not come through a pipe"
if grep -qF -- "-out $build/medium/" "$command_lines"; then fail "signing made its copies in the medium"; fi
if grep -rlF -- "$password" "$work"; then
  fail "the password is written in the files above"
fi

step "a build run again, and a signed file signed again, keep one valid signature"
sha256sum "${programs[@]/#/$build/medium/}" >"$work/signed.sha256"
build_programs "$work/build-again.log" || fail "building again failed"
sha256sum --quiet -c "$work/signed.sha256" || fail "building again changed the signed programs"
"$source_dir/tools/sign-file.sh" --osslsigncode "$real_osslsigncode" --pkcs12 "$certificate/signer.pfx" \
  --password-env $password_variable --description "$product_name" --url "$web_address" --timestamp "$time_stamp_url" \
  "$build/medium/Setup.exe" ||
  fail "signing a signed Setup.exe again failed"
check_signed "$build/medium/Setup.exe"
[ -z "$(find "$build" -name '.signing.*')" ] || fail "signing left a temporary folder behind"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "signed medium: $build/medium"
