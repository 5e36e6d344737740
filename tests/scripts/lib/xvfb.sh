# Sourced by the scripts that need a real X display. start_xvfb SCREEN
# starts Xvfb on a display it picks itself and reports only once it listens
# (so keys can never reach another server on the machine), on the abstract
# socket alone (nothing left in /tmp). It sets xpid and DISPLAY; on failure
# it prints Xvfb's log and returns 1. The caller's $work holds the files.
start_xvfb() {
    exec 3>"$work/displayno"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -nolisten unix >"$work/xvfb.log" 2>&1 &
    xpid=$!
    exec 3>&-
    local n disp=
    for _ in $(seq 1 100); do
        read -r n <"$work/displayno" 2>/dev/null && [ -n "$n" ] && { disp=":$n"; break; }
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$disp" ] || ! kill -0 "$xpid" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        return 1
    fi
    export DISPLAY="$disp"
}
