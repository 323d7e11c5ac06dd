#!/usr/bin/env bash
# Reading aloud through a real speech-dispatcher of its own: in a temporary
# folder it starts speech-dispatcher with a configuration of its own, whose
# one output module writes what it is told (language and text) to a file and
# has espeak-ng's Dutch voice render it into a WAV file instead of a sound
# device; then the test program reads a quiz aloud through the program's
# speech module and checks the Dutch text that arrived.
#   speechd-e2e.sh TEST_PROGRAM
# Exit 77 (skipped) when speech-dispatcher or espeak-ng is missing.
set -euo pipefail
test_program=$(realpath "$1")
skip() { echo "SKIPPED: $*"; exit 77; }
command -v speech-dispatcher > /dev/null || skip "speech-dispatcher is not installed"
command -v espeak-ng > /dev/null || skip "espeak-ng is not installed"
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || modules=/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || skip "speech-dispatcher's generic module is missing"

work=$(mktemp -d)
server=
cleanup() {
  set +e
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/conf/modules" "$work/log" "$work/home"
mkdir -m 0700 "$work/runtime"
cat > "$work/conf/speechd.conf" <<CONF
LogLevel 3
DefaultModule tentortest
DefaultLanguage "nl"
AddModule "tentortest" "sd_generic" "tentortest.conf"
# The dummy audio output: ALSA's null device takes the sound and drops it.
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
cat > "$work/conf/modules/tentortest.conf" <<CONF
GenericExecuteSynth "printf '%s|%s\\\\n' \\'\$LANGUAGE\\' \\'\$DATA\\' >> $work/spoken.txt && espeak-ng -v \$VOICE -w $work/spoken.wav \\'\$DATA\\'"
AddVoice "nl" "MALE1" "nl"
DefaultVoice "nl"
GenericLanguage "nl" "nl" "utf-8"
GenericMaxChunkLength 4000
CONF

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache # never the caller's home
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
speech-dispatcher -s -t 0 -C "$work/conf" -m "$modules" -c unix_socket -S "$work/speechd.sock" \
  -P "$work/speechd.pid" -L "$work/log" > "$work/log/server.out" 2>&1 &
server=$!
for (( i = 0; i < 600; i++ )); do
  [ -S "$work/speechd.sock" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/log/"* >&2; skip "speech-dispatcher did not start"; }
  sleep 0.1
done
[ -S "$work/speechd.sock" ] || skip "speech-dispatcher opened no socket"

rc=0
TENTOR_SPOKEN_FILE=$work/spoken.txt TENTOR_SPOKEN_WAV=$work/spoken.wav QT_QPA_PLATFORM=offscreen \
  "$test_program" || rc=$?
if [ "$rc" -ne 0 ]; then
  echo "--- what speech-dispatcher was told:"; cat "$work/spoken.txt" 2>/dev/null
  echo "--- its logs:"; tail -n 30 "$work/log/"* 2>/dev/null
fi
exit "$rc"
