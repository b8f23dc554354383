#!/usr/bin/env bash
# Starts the program under an X server of its own (Xvfb with openbox, as a
# desktop has them) and closes its main window the way a window manager does,
# with WM_DELETE_WINDOW, in the states a user leaves it in. Every time the
# program must end with status 0 within 5 seconds of the close.
#
#   ExitUnderX.sh TAVO X_CLOSE_WINDOW MAKE_LONG_RUN SAMPLE
set -uo pipefail
tavo=$1 xclose=$2 makelong=$3 sample=$4
for tool in Xvfb xauth openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The user's places: a fresh home, so nothing of the real one is read or written.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_STATE_HOME=$work/home/.local/state XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A cookie valid for whichever display the server picks (family "wild", no number).
export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" |
  xauth -q -f "$XAUTHORITY" nmerge -
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$makelong" "$work/long-run.tavo" || { echo "cannot write the long document" >&2; exit 1; }

failures=0
tavo_pid=
start() {
  "$tavo" "$@" >"$work/tavo.log" 2>&1 &
  tavo_pid=$!
  main_window=$("$xclose" --wait "$tavo_pid" " - Lorin" 20) || return 1
  xdotool windowactivate --sync "$main_window" >/dev/null 2>&1 || true
  sleep 0.3
}
keys() { xdotool key --delay 150 "$@"; }
# "Расчет" > "Старт" from the keyboard: Alt, four entries to the right.
calc_start() { keys alt Right Right Right Right Return Return; }

close_and_expect_0() {
  local state=$1
  "$xclose" "$tavo_pid" " - Lorin" 5 >/dev/null || { echo "FAIL $state: no main window" >&2; failures=$((failures + 1)); kill -9 "$tavo_pid" 2>/dev/null; return; }
  local t
  for t in $(seq 50); do kill -0 "$tavo_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$tavo_pid" 2>/dev/null; then
    echo "FAIL $state: still running 5 s after the close" >&2
    kill -9 "$tavo_pid" 2>/dev/null
    wait "$tavo_pid" 2>/dev/null
    failures=$((failures + 1))
    return
  fi
  wait "$tavo_pid"
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAIL $state: exit status $rc" >&2
    cat "$work/tavo.log" >&2
    failures=$((failures + 1))
  else
    echo "ok   $state"
  fi
}

# try STATE PREPARE [ARGS...]: starts the program with ARGS, runs PREPARE, closes.
try() {
  local state=$1 prepare=$2
  shift 2
  if ! start "$@"; then
    echo "FAIL $state: the main window did not appear" >&2
    cat "$work/tavo.log" >&2
    kill -9 "$tavo_pid" 2>/dev/null
    failures=$((failures + 1))
    return
  fi
  "$prepare"
  close_and_expect_0 "$state"
}
nothing() { :; }
run_done() { calc_start; sleep 1.5; }
# 20 000 points take far longer than the pause: the close comes during the run.
run_going() { calc_start; sleep 1.5; }
# The help window (F1) stays open; a dialog (File > Open) is opened and
# cancelled before the close.
help_and_dialog() {
  keys F1
  "$xclose" --wait-other "$tavo_pid" " - Lorin" 10 >/dev/null || { echo "FAIL help window: F1 showed none" >&2; failures=$((failures + 1)); }
  xdotool windowactivate --sync "$main_window" >/dev/null 2>&1 || true
  keys ctrl+o
  sleep 1
  keys Escape
  sleep 0.5
}

try "new document" nothing
try "a sample opened" nothing "$sample"
try "after a run" run_done "$sample"
try "during a long run" run_going "$work/long-run.tavo"
try "help window and a dialog opened before" help_and_dialog "$sample"
exit $((failures > 0))
