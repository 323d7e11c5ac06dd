#!/usr/bin/env bash
# Prints the twelve-question fixture through a real CUPS server onto a
# cups-pdf queue made the default printer, and compares the text of both
# printed PDFs with the expected question sheet and answer key.
#   cups-e2e.sh PRINT_PROGRAM FIXTURES_DIR
# Starts cupsd when it is not running (as root, without systemd) and stops it
# again; the test queue and the default printer are put back as they were.
# Exit 77 (skipped) when CUPS cannot run here.
set -euo pipefail

program=$1
fixtures=$2
queue=TentorPDF
skip() { echo "SKIPPED: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "starting cupsd needs root"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed (Debian package cups)"
for tool in lpadmin lpstat pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "cups-pdf is not installed (Debian package printer-driver-cups-pdf)"

running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }   # lpstat -r exits 0 even when down
# Polls a condition every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$(( $1 * 10 )); shift
  for (( i = 0; i < limit; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

started=0
old_default=
cleanup() {
  set +e
  if running; then
    lpadmin -x "$queue" 2>/dev/null
    [ -n "$old_default" ] && lpadmin -d "$old_default"
  fi
  if [ "$started" -eq 1 ] && [ -f /run/cups/cupsd.pid ]; then
    pid=$(cat /run/cups/cupsd.pid)
    kill "$pid"
    wait_for 10 eval '! kill -0 '"$pid"' 2>/dev/null'
  fi
}
trap cleanup EXIT

mkdir -p /run/cups
if ! running; then
  /usr/sbin/cupsd || skip "cupsd did not start"
  started=1
  wait_for 10 running || skip "cupsd did not come up within 10 s"
fi
old_default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo   # without it pdftotext reads garbage
lpadmin -d "$queue"
lpstat -d

# cups-pdf writes into its "Out" folder, by default ~/PDF of the job's owner.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
outdir=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
outdir=${outdir:-'${HOME}/PDF'}
outdir=${outdir//'${HOME}'/$home}
mkdir -p "$outdir"
before=$(ls -1 "$outdir")
new_pdfs() { comm -13 <(echo "$before") <(ls -1 "$outdir") | grep '\.pdf$' || true; }
both_printed() {
  [ "$(new_pdfs | wc -l)" -ge 2 ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] || return 1
  for f in $(new_pdfs); do pdfinfo "$outdir/$f" >/dev/null 2>&1 || return 1; done
}

exam="$fixtures/twaalf.tnr"
timeout 60 "$program" "$exam"
if ! wait_for 60 both_printed; then
  echo "FAIL: expected two new PDFs in $outdir; found: $(new_pdfs | tr '\n' ' ')"
  lpstat -W all -o "$queue" || true
  exit 1
fi

# pdftotext -layout drops a space narrower than its character grid, so the
# padding of the key's numbers is checked on the words' positions instead:
# 1 to 9 start one space in from the left edge of the text, 10 and up on it.
key_numbers_aligned() {
  pdftotext -bbox "$1" - | awk '
    /<word / {
      match($0, /xMin="[-0-9.]+"/); x = substr($0, RSTART + 6, RLENGTH - 7) + 0
      w = $0; sub(/.*">/, "", w); sub(/<\/word>.*/, "", w)
      if (!words++ || x < left) left = x
      if (w ~ /^[0-9]+\.$/) { k++; number[k] = w; at[k] = x }
    }
    END {
      bad = (k == 0)
      for (i = 1; i <= k; i++) {
        offset = at[i] - left
        if ((number[i] + 0 < 10 && offset < 1) || (number[i] + 0 >= 10 && offset > 0.5)) {
          print "misaligned key number " number[i] " at +" offset " pt"; bad = 1
        }
      }
      exit bad
    }'
}
trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//'; }

status=0
seen=
for f in $(new_pdfs); do
  text=$(pdftotext -layout "$outdir/$f" - | tr -d '\f' | trim)
  case "$text" in
    "Vragen voor examen"*) name=vragen ;;
    "Antwoorden voor examen"*) name=antwoorden ;;
    *) name=unknown ;;
  esac
  seen="$seen $name"
  mv "$outdir/$f" "cups-$name.pdf"
  expected=$(sed "s|@EXAMFILE@|$exam|" "$fixtures/twaalf-$name.txt" 2>/dev/null | trim)
  if [ "$text" = "$expected" ]; then
    echo "ok: $name ($f)"
  else
    echo "FAIL: the printed $name differs from the expected text:"
    diff <(echo "$expected") <(echo "$text") || true
    status=1
  fi
  if [ "$name" = antwoorden ] && ! key_numbers_aligned "cups-$name.pdf"; then
    echo "FAIL: the key's numbers are not right-aligned in two characters"
    status=1
  fi
done
[ "$(echo $seen | tr ' ' '\n' | sort | tr '\n' ' ')" = "antwoorden vragen " ] || {
  echo "FAIL: expected a question sheet and an answer key, got:$seen"; status=1; }
exit $status
