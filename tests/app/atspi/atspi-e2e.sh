#!/usr/bin/env bash
# Drives the real program through its accessible tree only, as a screen
# reader's user would: under a private Xvfb and a private D-Bus session with
# the AT-SPI bus, drive-quiz.py reads the sample exam through the file
# dialog, takes a quiz and checks the review it hears.
#   atspi-e2e.sh TENTOR_PROGRAM EXAM_FILE [DRIVER]
# DRIVER is the script in this folder that drives it (drive-quiz.py unless
# named; drive-profile.py takes an exam profile on the command line,
# drive-progress.py reads "Voortgang...", drive-orca.py runs Orca and reads
# what it says).
# Exit 77 (skipped) when Xvfb, D-Bus or AT-SPI cannot run here.
set -euo pipefail

program=$(realpath "$1")
exam=$(realpath "$2")
driver=${3:-drive-quiz.py}
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
command -v xdpyinfo >/dev/null || skip "xdpyinfo is not installed (Debian package x11-utils)"
command -v xprop >/dev/null || skip "xprop is not installed (Debian package x11-utils)"
command -v xdotool >/dev/null || skip "xdotool is not installed (Debian package xdotool)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian package dbus)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "the AT-SPI bus is not installed (Debian package at-spi2-core)"
# The system's Python, which has the Debian packages' modules.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (Debian package python3-pyatspi)"

# Polls a condition every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$(( $1 * 10 )); shift
  for (( i = 0; i < limit; i++ )); do "$@" && return 0; sleep 0.1; done
  return 1
}

work=$(mktemp -d)
xvfb=
cleanup() {
  set +e
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Our own Xvfb on a display number nobody uses; another program may take the
# same number at the same time, so a display that does not come up (or is not
# ours) is passed over.
display=
for n in $(seq 91 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb=$!
  if wait_for 30 xdpyinfo -display ":$n" >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null &&
     [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' ')" = "$xvfb" ]; then
    display=:$n
    break
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
done
[ -n "$display" ] || skip "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)"

export DISPLAY=$display
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export HOME=$work
# The program's results, settings and remembered digests go to the harness's
# folder, never to a home that the caller's XDG_* variables name.
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME SESSION_MANAGER
export LANG=C.UTF-8

# Inside the private session: the AT-SPI bus, a window manager when there
# is one, then the driver, which starts and ends the program itself.
dbus-run-session -- bash -c '
  set -u
  "$1" --launch-immediately > "$5/atspi.log" 2>&1 &
  bus=$!
  # A program that starts before the AT-SPI bus is on the session bus stays
  # off it for good: wait (at most 60 s) until the launcher owns its name.
  for (( i = 0; i < 600; i++ )); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  wm=
  if command -v openbox >/dev/null; then
    openbox > "$5/openbox.log" 2>&1 & wm=$!
    # A window manager that is not running yet when the program maps its
    # window does not activate it: wait until openbox owns the screen (at
    # most 60 s; the driver activates windows itself when there is none).
    for (( i = 0; i < 600; i++ )); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
  fi
  "$6" "$2/$7" "$3" "$4"
  rc=$?
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$bus" 2>/dev/null
  pkill -P "$bus" 2>/dev/null
  wait 2>/dev/null
  exit $rc
' driver "$launcher" "$here" "$program" "$exam" "$work" "$python" "$driver"
