#!/usr/bin/env bash
# Prints through a CUPS server of its own, onto a cups-pdf queue, the way the
# program does (PRINT_PROGRAM reads the exam and runs the print command):
#   cups-e2e.sh print     PRINT_PROGRAM FIXTURES_DIR   both documents, compared
#                                                      with the expected texts
#   cups-e2e.sh refused   PRINT_PROGRAM FIXTURES_DIR   the queue refuses jobs: the
#                                                      Dutch error, and no answer key
#   cups-e2e.sh nodefault PRINT_PROGRAM FIXTURES_DIR   a queue, but no default printer
#   cups-e2e.sh cancelled PRINT_PROGRAM FIXTURES_DIR   "Annuleren" on the first page:
#                                                      no message, no job, nothing printed
# The server has its own socket, configuration, spool, cache, state and log
# folders under a temporary folder, and every CUPS client here talks to it
# alone (CUPS_SERVER, CUPS_SERVERROOT and HOME point into that folder), so the
# system's printers are never read nor changed, whether its own cupsd runs or
# not. cups-pdf puts its PDFs in ~/PDF of the job's owner, the one thing
# shared with the system: only files that are new are looked at.
# Exit 77 (skipped) when CUPS cannot run here.
set -euo pipefail

mode=$1
program=$2
fixtures=$3
queue=TentorPDF
skip() { echo "SKIPPED: $*"; exit 77; }

case "$mode" in print | refused | nodefault | cancelled) ;; *) echo "unknown mode $mode"; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || skip "starting cupsd needs root"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed (Debian package cups)"
for tool in lpadmin lpstat cupsreject pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "cups-pdf is not installed (Debian package printer-driver-cups-pdf)"

# Polls a condition every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$(( $1 * 10 )); shift
  for (( i = 0; i < limit; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The private server. Its folder must be reachable for the filters, which
# cupsd runs as the user lp.
top=$(mktemp -d /tmp/tentor-cups.XXXXXX)
chmod 755 "$top"
sock=$top/cups.sock
mkdir -p "$top"/etc/ppd "$top"/etc/ssl "$top"/spool/tmp "$top"/cache "$top"/state "$top"/log \
         "$top"/client "$top"/home
cat > "$top/etc/cupsd.conf" <<CONF
Listen $sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel warn
AccessLogLevel all
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$top/etc/cups-files.conf" <<CONF
ServerRoot $top/etc
RequestRoot $top/spool
TempDir $top/spool/tmp
CacheDir $top/cache
StateDir $top/state
ErrorLog $top/log/error_log
AccessLog $top/log/access_log
PageLog $top/log/page_log
SystemGroup root
FileDevice No
CONF

# cups-pdf names its files after the job's number, and a new server would
# begin at 1 every time: a number of its own keeps the files apart.
printf 'NextJobId %d\n' "$(date +%s)" > "$top/cache/job.cache"

cupsd_pid=
cleanup() {
  set +e
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  if [ "${KEEP_CUPS_FOLDER:-0}" = 1 ]; then echo "server folder kept: $top"; else rm -rf "$top"; fi
}
trap cleanup EXIT

# A CUPS client that sees the private server alone.
client() {
  env -u LPDEST -u PRINTER -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME CUPS_SERVER="$sock" CUPS_SERVERROOT="$top/client" HOME="$top/home" "$@"
}
running() { client lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }   # lpstat -r exits 0 even when down

env -u CUPS_SERVER -u CUPS_SERVERROOT /usr/sbin/cupsd -f -c "$top/etc/cupsd.conf" \
    -s "$top/etc/cups-files.conf" > "$top/log/cupsd.out" 2>&1 &
cupsd_pid=$!
if ! wait_for 10 running; then
  cat "$top/log/cupsd.out" "$top/log/error_log" 2>/dev/null || true
  skip "the private cupsd did not come up within 10 s"
fi
client lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
client lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo   # without it pdftotext reads garbage
[ "$mode" = nodefault ] || client lpadmin -d "$queue"
[ "$mode" = refused ] && client cupsreject "$queue"
client lpstat -d -a

# cups-pdf writes into its "Out" folder, by default ~/PDF of the job's owner.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
outdir=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
outdir=${outdir:-'${HOME}/PDF'}
outdir=${outdir//'${HOME}'/$home}
mkdir -p "$outdir"
before=$(ls -1 "$outdir")
new_pdfs() { comm -13 <(echo "$before") <(ls -1 "$outdir") | grep '\.pdf$' || true; }
queue_empty() { [ -z "$(client lpstat -o "$queue" 2>/dev/null)" ]; }
both_printed() {
  [ "$(new_pdfs | wc -l)" -ge 2 ] && queue_empty || return 1
  for f in $(new_pdfs); do pdfinfo "$outdir/$f" >/dev/null 2>&1 || return 1; done
}
# The job requests that reached the server, one line each.
job_requests() { grep -E ' (Create-Job|Print-Job) ' "$top/log/access_log" || true; }

exam="$fixtures/twaalf.tnr"
if [ "$mode" = print ]; then
  # With a picture beside question 1, which the sheet must carry as the
  # program's other printouts do.
  cp "$exam" "$top/home/twaalf.tnr"
  exam="$top/home/twaalf.tnr"
  mkdir "$top/home/twaalf"
  python3 -c 'import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes([200, 40, 40]) * 40 for _ in range(30))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40, 30, 8, 2, 0, 0, 0))
                        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' > "$top/home/twaalf/1.png"
fi
status=0
cancel=()
[ "$mode" = cancelled ] && cancel=(1)
set +e
client timeout 60 "$program" "$exam" "${cancel[@]}" 2> "$top/program.err"
exit_code=$?
set -e
cat "$top/program.err"

expect_refusal() {
  local message=$1 requests=$2
  [ "$exit_code" -eq 1 ] || { echo "FAIL: the program exited with $exit_code, not 1"; status=1; }
  if grep -qxF "message box \"Tentor for Windows\": $message" "$top/program.err"; then
    echo "ok: \"$message\""
  else
    echo "FAIL: expected the error report \"$message\""; status=1
  fi
  if [ "$(job_requests | wc -l)" -ne "$requests" ]; then
    echo "FAIL: expected $requests job request(s), the server got:"; job_requests; status=1
  fi
  # With no job taken there is nothing to wait for.
  if [ -n "$(new_pdfs)" ] || ! queue_empty; then
    echo "FAIL: something was printed: $(new_pdfs | tr '\n' ' ')"; client lpstat -W all -o; status=1
  fi
  exit $status
}

case "$mode" in
  refused)
    # The question sheet is refused; the answer key is not even tried.
    expect_refusal "De printer $queue heeft de afdruk geweigerd." 1 ;;
  nodefault)
    expect_refusal "There is no default printer currently selected." 0 ;;
  cancelled)
    # A normal end: no error report, and the cancelled question sheet never
    # reached the server (nor did the answer key).
    [ "$exit_code" -eq 0 ] || { echo "FAIL: the program exited with $exit_code"; status=1; }
    grep -q '^message box ' "$top/program.err" && { echo "FAIL: a message was shown"; status=1; }
    if [ "$(job_requests | wc -l)" -ne 0 ]; then
      echo "FAIL: expected no job request, the server got:"; job_requests; status=1
    fi
    if [ -n "$(new_pdfs)" ] || ! queue_empty; then
      echo "FAIL: something was printed: $(new_pdfs | tr '\n' ' ')"; client lpstat -W all -o; status=1
    fi
    [ $status -eq 0 ] && echo "ok: cancelled quietly, nothing sent"
    exit $status ;;
esac

[ "$exit_code" -eq 0 ] || { echo "FAIL: the program exited with $exit_code"; exit 1; }
if ! wait_for 60 both_printed; then
  echo "FAIL: expected two new PDFs in $outdir; found: $(new_pdfs | tr '\n' ' ')"
  client lpstat -W all -o "$queue" || true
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
  # The picture of question 1 stands between its text (line 2) and its
  # answers, where the text has two empty lines more.
  [ "$name" = vragen ] && expected=$(echo "$expected" | awk 'NR == 2 { print; print ""; print ""; next } { print }')
  if [ "$text" = "$expected" ]; then
    echo "ok: $name ($f)"
  else
    echo "FAIL: the printed $name differs from the expected text:"
    diff <(echo "$expected") <(echo "$text") || true
    status=1
  fi
  if [ "$name" = vragen ] && command -v pdfimages >/dev/null &&
     [ "$(pdfimages -list "cups-$name.pdf" | tail -n +3 | wc -l)" -lt 1 ]; then
    echo "FAIL: the printed question sheet holds no picture"
    status=1
  fi
  if [ "$name" = antwoorden ] && ! key_numbers_aligned "cups-$name.pdf"; then
    echo "FAIL: the key's numbers are not right-aligned in two characters"
    status=1
  fi
done
[ "$(echo $seen | tr ' ' '\n' | sort | tr '\n' ' ')" = "antwoorden vragen " ] || {
  echo "FAIL: expected a question sheet and an answer key, got:$seen"; status=1; }
[ "$(job_requests | wc -l)" -eq 2 ] || { echo "FAIL: expected two jobs:"; job_requests; status=1; }
exit $status
