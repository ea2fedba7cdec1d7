#!/usr/bin/env bash
# Both windows under a real X server (Xvfb) and a real window manager
# (openbox), which puts a frame around each window: three times in a row each
# program is started, left untouched and closed from the window manager
# (Alt+F4). The window must open where it was closed and store the same point
# (the frame's top-left corner) every time, so that it does not creep across
# the screen. The font window, which can be resized, must also keep its outer
# size at least 260 x 200 when it is made smaller.
#
# Then, given a second argument, the end-to-end test of both windows
# (tst_windowsendtoend) runs on the same display, under the window manager.
#
#     tests/desktop/window_position.sh build/bin [build/tests/tst_windowsendtoend]
set -euo pipefail

bin_dir=$(cd "${1:?usage: $0 BIN_DIR [END_TO_END_TEST]}" && pwd)
end_to_end=${2:-}
for tool in xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "window_position: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
cleanup() {
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
start_x_session "$work" || { echo "window_position: no X session" >&2; exit 1; }

# The value of key in an ini file (CR LF lines).
ini_value() { grep -a "^$2=" "$1" | head -n1 | cut -d= -f2 | tr -d '\r'; }

failures=0
first_inside=

# Makes the window far too small, as a user's drag would, and checks that its
# outer size (inside and frame) stops at 260 x 200.
check_minimum_size() {
  local id=$1 extents=$2 left right top bottom size
  IFS=, read -r left right top bottom <<<"$extents"
  xdotool windowsize "$id" 50 50
  sleep 1
  size=$(xwininfo -id "$id" | awk '/^  Width:/{w=$NF} /^  Height:/{h=$NF} END{print w "x" h}')
  local expected="$((260 - left - right))x$((200 - top - bottom))"
  echo "Korvex_fonts made small: inside $size (expected $expected with a frame of $extents)"
  if [ "$size" != "$expected" ]; then
    echo "window_position: Korvex_fonts's smallest inside is $size, not $expected" >&2
    failures=$((failures + 1))
  fi
  # Back to where it was, so that the position checks are not disturbed.
  xdotool windowsize "$id" 535 361
  sleep 0.5
}
# program, its caption, its settings file
check_program() {
  local program=$1 caption=$2 ini=$3
  local folder="$work/$program"
  mkdir -p "$folder"
  cp "$bin_dir/$program" "$folder/"
  local expected="189,107" cycle
  for cycle in 1 2 3; do
    (cd "$folder" && QT_QPA_PLATFORM=xcb exec "./$program") >"$folder/run$cycle.log" 2>&1 &
    local pid=$!
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption" | head -n1) || true
    if [ -z "$id" ]; then
      echo "window_position: $program showed no window in cycle $cycle (see $folder/run$cycle.log)" >&2
      kill "$pid" 2>/dev/null || true
      failures=$((failures + 1))
      return
    fi
    sleep 1 # the window manager has framed and placed it
    # Where the inside of the window stands on the screen, and the frame's
    # widths (left, right, top, bottom).
    local inside extents
    inside=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x "," y}')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/ //g')
    if [ "$cycle" = 1 ]; then
      first_inside=$inside
    elif [ "$inside" != "$first_inside" ]; then
      echo "window_position: $program opened at $inside in cycle $cycle, not at $first_inside" >&2
      failures=$((failures + 1))
    fi
    if [ "$program" = Korvex_fonts ] && [ "$cycle" = 1 ]; then
      check_minimum_size "$id" "$extents"
    fi
    xdotool windowactivate --sync "$id" key --clearmodifiers alt+F4
    if ! timeout 20 tail --pid="$pid" -f /dev/null; then
      echo "window_position: $program did not end after Alt+F4" >&2
      kill "$pid" 2>/dev/null || true
      failures=$((failures + 1))
      return
    fi
    local stored
    stored="$(ini_value "$folder/$ini" MainLeft),$(ini_value "$folder/$ini" MainTop)"
    echo "$program cycle $cycle: inside at $inside, frame $extents, stored $stored"
    if [ "$stored" != "$expected" ]; then
      echo "window_position: $program stored $stored in cycle $cycle, not $expected" >&2
      failures=$((failures + 1))
    fi
  done
}

check_program Korvex_fonts "Korvexfonts " Korvexfonts.ini
check_program Picto2Hex "Picto2Hex " Picto2Hex.ini

if [ -n "$end_to_end" ]; then
  echo "Both windows end to end under openbox: $end_to_end"
  if ! QT_QPA_PLATFORM=xcb "$end_to_end" >"$work/end_to_end.log" 2>&1; then
    cat "$work/end_to_end.log" >&2
    echo "window_position: the end-to-end test failed under openbox" >&2
    failures=$((failures + 1))
  else
    grep '^Totals' "$work/end_to_end.log" || true
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "window_position: $failures failure(s)" >&2
  exit 1
fi
echo "window_position: both windows stay where they were"
