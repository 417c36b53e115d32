#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the viewer under Xvfb in a generated demo archive, presses Alt+P and
# Enter, waits for the window title to name the newest ascent and keeps a
# screenshot of the window; then steps to the previous ascent and back with
# Alt+B and Alt+N.
set -euo pipefail
viewer=$1 generator=$2 out=$3
mkdir -p "$out"
work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$generator" "$work/demo" >/dev/null
expected=$(find "$work/demo/RESULT" -iname '*.EDT' -printf '%f\n' | sort | tail -n 1)
expected=${expected%.*}

# A free display number.
for n in $(seq 90 120); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
# -noreset: the server otherwise resets when its last client leaves (each start
# below follows a viewer that was ended), and a connection made during the reset
# is refused.
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
x_pid=$!
export DISPLAY=$disp
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CONFIG_DIRS=$work/etc
# A runtime folder of its own, so a viewer the user has open does not answer
# this start as the running instance.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
(cd "$work/demo/PROG" && exec "$viewer") >"$work/viewer.log" 2>&1 &
app_pid=$!

find_window() {  # find_window <name fragment> -> window id
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

main=$(find_window 'Архив Сомбрейн') || { echo "main window did not appear"; cat "$work/viewer.log"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool key alt+p
dialog=$(find_window 'Дата и срок первичного') || { echo "date-and-term dialog did not appear"; exit 1; }
xdotool windowfocus --sync "$dialog"
xdotool key Return

title=""
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$main" 2>/dev/null || true)
  case "$title" in *"-$expected"*) break ;; esac
  sleep 0.1
done
echo "window title: $title"
sleep 0.5
import -window "$main" "$out/screen_open_ascent.png" 2>/dev/null || import -window root "$out/screen_open_ascent.png"
case "$title" in
  "Архив Сомбрейн-$expected"*) echo "opened $expected" ;;
  *) echo "expected the title to name $expected"; exit 1 ;;
esac

# Alt+B steps to the previous ascent (the one before the newest), Alt+N back again.
# Without a window manager the focus does not come back by itself after a dialog.
previous=$(find "$work/demo/RESULT" -iname '*.EDT' -printf '%f\n' | sort | tail -n 2 | head -n 1)
previous=${previous%.*}
step() {  # step <keys> <ascent name>
  xdotool windowfocus --sync "$main"
  xdotool key "$1"
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$main" 2>/dev/null || true)
    case "$title" in "Архив Сомбрейн-$2"[!0-9]*|"Архив Сомбрейн-$2") echo "$1: $title"; return 0 ;; esac
    sleep 0.1
  done
  echo "$1: expected the title to name $2, it is: $title"
  return 1
}
step alt+b "$previous"
step alt+n "$expected"

# Started from a launcher (in the home folder, away from the archive): the
# archive named on the command line, then an ascent file named on the command
# line, and an ascent handed by a second start to the running window.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=
mkdir -p "$work/home"
(cd "$work/home" && exec "$viewer" "$work/demo") >"$work/viewer.log" 2>&1 &
app_pid=$!
main=$(find_window 'Архив Сомбрейн') || { echo "main window did not appear (DIR)"; cat "$work/viewer.log"; exit 1; }
# A loaded machine may take the first key before the window is ready: ask again.
dialog=
for _ in 1 2 3; do
  sleep 0.5
  xdotool windowfocus --sync "$main"
  xdotool key alt+p
  dialog=$(find_window 'Дата и срок первичного') && break
done
[ -n "$dialog" ] || { echo "DIR: the date-and-term dialog did not appear"; exit 1; }
xdotool windowfocus --sync "$dialog"
xdotool key Return
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$main" 2>/dev/null || true)
  case "$title" in *"-$expected"*) break ;; esac
  sleep 0.1
done
case "$title" in "Архив Сомбрейн-$expected"*) echo "DIR: opened $expected" ;; *) echo "DIR: title $title"; exit 1 ;; esac
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=

file=$(find "$work/demo/RESULT" -iname "$previous.EDT" | head -n 1)
(cd "$work/home" && exec "$viewer" "$file") >"$work/viewer.log" 2>&1 &
app_pid=$!
main=$(find_window 'Архив Сомбрейн') || { echo "main window did not appear (FILE)"; cat "$work/viewer.log"; exit 1; }
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$main" 2>/dev/null || true)
  case "$title" in "Архив Сомбрейн-$previous"*) break ;; esac
  sleep 0.1
done
case "$title" in "Архив Сомбрейн-$previous"*) echo "FILE: opened $previous" ;; *) echo "FILE: title $title"; exit 1 ;; esac
# The window title is exactly the caption: nothing of the application is appended.
case "$title" in *"—"*|*"посв."*) echo "the title carries a suffix: $title"; exit 1 ;; esac

file=$(find "$work/demo/RESULT" -iname "$expected.EDT" | head -n 1)
(cd "$work/home" && "$viewer" "$file") || { echo "the second start failed"; exit 1; }
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$main" 2>/dev/null || true)
  case "$title" in "Архив Сомбрейн-$expected"*) break ;; esac
  sleep 0.1
done
case "$title" in "Архив Сомбрейн-$expected"*) echo "second start: opened $expected" ;; *) echo "second start: title $title"; exit 1 ;; esac
