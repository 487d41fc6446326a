#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent and non-interactive: a second run only checks and exits.
set -euo pipefail

packages=(
  cmake make
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools binutils-mingw-w64-i686
  wine wine64 wine32:i386
  xvfb xauth x11-utils imagemagick fonts-wqy-microhei
  wixl nsis python3 python3-jsonschema python3-yaml
  osslsigncode openssl
  googletest
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the machine may hold the package lock for a while: wait and try again
# instead of failing; any other failure ends the script at once.
apt_get() {
  local attempt errors
  for attempt in $(seq 1 60); do
    if errors=$("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=30 "$@" 2>&1 >/dev/null); then
      return 0
    fi
    case "$errors" in
      *"Could not get lock"* | *"Unable to acquire"* | *"Unable to lock"*)
        echo "install-deps: the package lock is held, waiting (attempt $attempt)" >&2
        sleep 10 ;;
      *) printf '%s\n' "$errors" >&2; return 1 ;;
    esac
  done
  echo "install-deps: the package lock stayed held" >&2
  return 1
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
