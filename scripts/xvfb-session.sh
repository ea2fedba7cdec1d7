# Sourced by the scripts that show the windows on a real X server: starts
# Xvfb on a display that no other server uses, with openbox as the window
# manager, and exports DISPLAY. The caller removes them with stop_x_session
# (from its EXIT trap). The screen is 1280 x 1024 unless KORVEX_XVFB_SCREEN
# gives another size (WxH), as a check at 200 % scaling needs.
#
#     . scripts/xvfb-session.sh
#     start_x_session "$work"        # the servers' logs go into $work
#     trap stop_x_session EXIT

xvfb_pid=
wm_pid=

start_x_session() {
  local logs=$1 display= n
  for tool in Xvfb openbox xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; return 1; }
  done
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free display" >&2; return 1; }
  Xvfb "$display" -screen 0 "${KORVEX_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  openbox --sm-disable >"$logs/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 1
}

stop_x_session() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
