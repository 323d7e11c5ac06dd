#!/usr/bin/env bash
# Peak memory and time of tentor-check on files that warn on every line:
#   bench/check_memory.sh [TENTOR-CHECK]   (default build-ci/src/tools/tentor-check)
# A file of lone "*" lines gives one warning per line; the checker lists the
# first 1000 and counts the rest, so its memory must not grow with the file.
# Fails when a run needs more than 64 MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
check=${1:-build-ci/src/tools/tentor-check}
limit_kib=$((64 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 20 MB and 4 MB of "*" CR LF lines.
head -c $((20 * 1000 * 1000)) < <(yes $'*\r') > "$work/ster-20mb.tnr"
head -c $((4 * 1000 * 1000)) < <(yes $'*\r') > "$work/ster-4mb.tnr"

status=0
measure() {
  local name=$1; shift
  /usr/bin/time -o "$work/time" -f '%M %e' "$check" "$@" > /dev/null 2>&1 || true
  read -r kib seconds < <(tail -n 1 "$work/time")
  printf '%-22s peak %7.1f MiB  %6.2f s\n' "$name" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$seconds"
  [ "$kib" -le "$limit_kib" ] || status=1
}
measure "20 MB, text" "$work/ster-20mb.tnr"
measure "4 MB, --json" --json "$work/ster-4mb.tnr"
measure "20 MB, --json" --json "$work/ster-20mb.tnr"
[ $status -eq 0 ] || echo "more than 64 MiB" >&2
exit $status
