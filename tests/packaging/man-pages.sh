#!/usr/bin/env bash
# The manual pages of a staged install (PREFIX): every installed program has
# one, each renders without a single warning of man or groff, and its NAAM
# line names its program, so that apropos and whatis find it.
set -euo pipefail
prefix=$1
for tool in man groff lexgrog; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is missing (scripts/setup)"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for binary in "$prefix"/bin/*; do
  program=$(basename "$binary")
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "$program has no manual page"
  gzip -t "$page" || fail "$page is not gzip"
  MANWIDTH=80 man --warnings=w -E UTF-8 -l "$page" > "$work/out" 2> "$work/err" ||
    fail "man cannot render $page"
  [ ! -s "$work/err" ] || { cat "$work/err" >&2; fail "man warns on $page"; }
  zcat "$page" | groff -ww -man -Tutf8 -z 2> "$work/err"
  [ ! -s "$work/err" ] || { cat "$work/err" >&2; fail "groff warns on $page"; }
  grep -q '^NAAM$' "$work/out" || fail "$page has no NAAM section"
  lexgrog "$page" | grep -q "\"$program - " || fail "whatis would not find $program"
done
for page in "$prefix"/share/man/man1/*.1.gz; do
  [ -x "$prefix/bin/$(basename "$page" .1.gz)" ] || fail "$page is not the page of an installed program"
done
echo "manual pages render cleanly"
