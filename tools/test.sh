#!/usr/bin/env bash
# The whole test suite on a fresh machine: packages, build, then every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh"
ctest --test-dir "$root/build" -j"$(nproc)" --output-on-failure
