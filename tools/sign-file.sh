#!/usr/bin/env bash
# Signs one program or library of the medium with an Authenticode signature (SHA-256), in place.
#
# The PKCS#12 file's password comes from the environment variable that --password-env names and
# reaches osslsigncode through a pipe (-readpass /dev/fd/N): it is never on a command line and
# never in a file. The signature is made into a copy in a private folder (below --scratch, beside
# the file by default; never the medium, where a leftover would ship) and then moved over the
# file, so a failed signing leaves the unsigned program untouched and signing a signed program
# replaces its signature instead of damaging it.
set -euo pipefail

me=$(basename "$0")
usage() {
  echo "usage: $me --osslsigncode PROGRAM --pkcs12 FILE --password-env NAME --description TEXT --url ADDRESS [--timestamp URL] [--scratch FOLDER] FILE" >&2
  exit 2
}
fail() {
  echo "$me: $*" >&2
  exit 1
}

osslsigncode=osslsigncode pkcs12='' password_env='' description='' url='' timestamp='' scratch='' file=''
while [ $# -gt 0 ]; do
  case "$1" in
    --osslsigncode) osslsigncode=${2?}; shift 2 ;;
    --pkcs12) pkcs12=${2?}; shift 2 ;;
    --password-env) password_env=${2?}; shift 2 ;;
    --description) description=${2?}; shift 2 ;;
    --url) url=${2?}; shift 2 ;;
    --timestamp) timestamp=${2?}; shift 2 ;;
    --scratch) scratch=${2?}; shift 2 ;;
    -*) usage ;;
    *) [ -z "$file" ] || usage; file=$1; shift ;;
  esac
done
for required in "$pkcs12" "$password_env" "$description" "$url" "$file"; do
  [ -n "$required" ] || usage
done

[ -f "$pkcs12" ] || fail "the PKCS#12 file \"$pkcs12\" does not exist"
[[ $password_env =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || fail "\"$password_env\" is no environment variable name"
[ "${!password_env+set}" = set ] ||
  fail "the environment variable $password_env, which holds the password of \"$pkcs12\", is not set"
[ -f "$file" ] || fail "there is no file \"$file\" to sign"

work=$(mktemp -d "${scratch:-$(dirname "$file")}/.signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
signed="$work/$(basename "$file")"

arguments=(sign -pkcs12 "$pkcs12" -h sha256 -n "$description" -i "$url")
if [ -n "$timestamp" ]; then arguments+=(-ts "$timestamp"); fi
arguments+=(-in "$file" -out "$signed")

# printf is a shell builtin: the password is written into the pipe without a process of its own.
if ! output=$("$osslsigncode" "${arguments[@]}" -readpass <(printf '%s' "${!password_env}") 2>&1); then
  printf '%s\n' "$output" >&2
  case "$output" in
    *"Wrong password"* | *"mac verify failure"*)
      fail "the password in the environment variable $password_env does not open \"$pkcs12\" (wrong password)" ;;
    *"PKCS#12"*)
      fail "\"$pkcs12\" cannot be read as a PKCS#12 file" ;;
    *"timestamping failed"* | *"HTTP failure"*)
      fail "the time-stamp server $timestamp gave no time stamp for \"$file\"" ;;
    *)
      fail "osslsigncode could not sign \"$file\"" ;;
  esac
fi
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
