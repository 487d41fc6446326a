#!/usr/bin/env bash
# Drive letters of the test prefix for the installations that must fail on the medium's or the
# destination's side:
#   Q:  a full drive: a 1 MiB tmpfs (or, where mounting is not allowed, a folder that cannot be
#       written)
#   P:  a small drive: a 4 MiB tmpfs (only where mounting is allowed), for a destination
#       holding many of the user's files with little room left
#   R:  a read-only medium: a copy of build/medium on a tmpfs mounted read-only (or a copy that
#       cannot be written)
# A drive that cannot be made is left out; the tests that need it say so and are skipped.
#   test-drives.sh start|stop BUILD_ROOT
set -u
action=${1:-}
build_root=${2:-}
[ -n "$build_root" ] || { echo "usage: $0 start|stop BUILD_ROOT" >&2; exit 2; }
. "$build_root/wine-env.sh"
drives="$WINE_ROOT/drives"
devices="$WINE_ROOT/win64/dosdevices"

log() { echo "test-drives: $*"; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi; }

release() {
  local dir=$1
  mountpoint -q "$dir" 2>/dev/null && as_root umount -l "$dir"
  [ -d "$dir" ] && chmod -R u+w "$dir" 2>/dev/null
  rm -rf "$dir"
}

# True when the current user cannot create a file in the folder (root ignores permissions).
unwritable() {
  local probe="$1/.tolv-write-probe"
  if (: >"$probe") 2>/dev/null; then rm -f "$probe"; return 1; fi
  return 0
}

make_full_drive() {
  local dir="$drives/full"
  mkdir -p "$dir"
  if as_root mount -t tmpfs -o size=1m,mode=0777 tolv-full-drive "$dir" 2>/dev/null; then
    log "Q: is a 1 MiB tmpfs"
  else
    chmod 0555 "$dir"
    if ! unwritable "$dir"; then
      log "Q: not made: no tmpfs can be mounted and a read-only folder is still writable for $(id -un)"
      release "$dir"
      return 0
    fi
    log "Q: is a read-only folder (no tmpfs can be mounted)"
  fi
  ln -sfn "$dir" "$devices/q:"
}

make_small_drive() {
  local dir="$drives/small"
  mkdir -p "$dir"
  if as_root mount -t tmpfs -o size=4m,mode=0777 tolv-small-drive "$dir" 2>/dev/null; then
    log "P: is a 4 MiB tmpfs"
    ln -sfn "$dir" "$devices/p:"
  else
    log "P: not made: no tmpfs can be mounted"
    release "$dir"
  fi
}

make_read_only_medium() {
  local dir="$drives/readonly-medium"
  mkdir -p "$dir"
  if as_root mount -t tmpfs -o size=64m,mode=0777 tolv-readonly-medium "$dir" 2>/dev/null; then
    cp -a "$build_root/medium/." "$dir/" && as_root mount -o remount,ro "$dir" ||
      { log "R: not made: the medium cannot be copied or the drive not made read-only"; release "$dir"; return 0; }
    log "R: is a read-only tmpfs holding the medium"
  else
    cp -a "$build_root/medium/." "$dir/"
    chmod -R a-w "$dir"
    if ! unwritable "$dir"; then
      log "R: not made: no tmpfs can be mounted and a read-only copy is still writable for $(id -un)"
      release "$dir"
      return 0
    fi
    log "R: is a read-only copy of the medium (no tmpfs can be mounted)"
  fi
  ln -sfn "$dir" "$devices/r:"
}

stop_drives() {
  rm -f "$devices/q:" "$devices/r:" "$devices/p:"
  release "$drives/full"
  release "$drives/small"
  release "$drives/readonly-medium"
  rmdir "$drives" 2>/dev/null
  return 0
}

case "$action" in
  start)
    [ -d "$devices" ] || { log "no prefix at $devices"; exit 1; }
    stop_drives
    mkdir -p "$drives"
    make_full_drive
    make_small_drive
    make_read_only_medium ;;
  stop) stop_drives; log "removed" ;;
  *) echo "usage: $0 start|stop BUILD_ROOT" >&2; exit 2 ;;
esac
exit 0
