#!/usr/bin/env bash
# Hides the window of the game, whose path is the first argument, on an X server without a window manager, where an
# unmapped window is hidden as a minimised one is elsewhere. Hidden, the game's frame thread sleeps until something
# happens: it does not wake to look whether it is asked to end. The signals that ask it to end, one or several at once,
# and its display going away end it all the same, in order: status 0, or 1 with one line for the display, and nothing
# left half-written.
# Job control, so that a game started in the background does not have SIGINT ignored, which it would respect.
set -um
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs Xvfb xdotool
game=$1
root=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -9 "$pid"; done 2>/dev/null; rm -rf "$root"' EXIT
export SDL_AUDIODRIVER=dummy
failed=0

fail() {
    echo "$*"
    failed=1
}

source "$(dirname "$0")/x-server.sh"
mkdir "$root/gone"
start_x_server "$root/gone"
goneDisplay=$DISPLAY
goneServer=${pids[-1]}
start_x_server "$root"

# Starts a game on the folder given, on the display given, and notes its pid in `games`.
declare -A games
launch() {
    DISPLAY=$2 "$game" --data-dir "$root/$1" >/dev/null 2>"$root/$1.log" &
    games[$1]=$!
    pids+=($!)
}

# Once the game on the folder has shown its window and saved its preferences, as it does as it starts, hides the window.
hide() {
    local data=$root/$1 window=''
    for _ in $(seq 1200); do
        [[ -s $data/preferences.json ]] && break
        sleep 0.1
    done
    window=$(DISPLAY=$2 timeout 60 xdotool search --sync --onlyvisible --pid "${games[$1]}" 2>/dev/null | head -1)
    if [[ -z $window ]]; then
        fail "$1: the game showed no window: $(cat "$data.log")"
        return
    fi
    DISPLAY=$2 xdotool windowunmap --sync "$window"
}

# How often the thread given has gone to sleep since it started.
sleeps() {
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"
}

# Whether the frame thread of the game with the pid given sleeps through two seconds, looked at for a minute at most,
# since a busy machine may take the event that hid the window late; sets `woke` to how often it woke in the last two.
sleeps_through() {
    local before
    for _ in $(seq 30); do
        before=$(sleeps "$1")
        sleep 2
        woke=$(($(sleeps "$1") - before))
        ((woke < 3)) && return 0
    done
    return 1
}

# Waits at most a minute for the game on the folder to end, and checks what its ending must leave.
check_end() {
    local row=$1 expected=$2 status=running left
    for _ in $(seq 600); do
        kill -0 "${games[$row]}" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "${games[$row]}" 2>/dev/null; then
        fail "$row: the hidden game did not end: $(cat "$root/$row.log")"
        return
    fi
    wait "${games[$row]}"
    status=$?
    [[ $status == "$expected" ]] || fail "$row: expected status $expected, got $status: $(cat "$root/$row.log")"
    left=$(find "$root/$row" -name '*.writing-*' -o -path '*/crashes/*' -type f -o -name Breadcrumb.log)
    [[ -z $left ]] || fail "$row: left $left"
}

rows=(TERM INT HUP several)
for row in "${rows[@]}"; do
    launch "$row" "$DISPLAY"
done
launch lost "$goneDisplay"
for row in "${rows[@]}"; do
    hide "$row" "$DISPLAY"
done
hide lost "$goneDisplay"

sleeps_through "${games[TERM]}" || fail "hidden, the game's frame thread still woke $woke times in two seconds"

for signal in TERM INT HUP; do
    kill -"$signal" "${games[$signal]}"
done
kill -TERM "${games[several]}"
kill -INT "${games[several]}"
kill -HUP "${games[several]}"
kill -TERM "$goneServer"
for row in "${rows[@]}"; do
    check_end "$row" 0
done
check_end lost 1
told="match3: the display $goneDisplay has gone away, so the game has ended"
[[ $(tail -1 "$root/lost.log") == "$told" ]] ||
    fail "the display gone: expected \"$told\" last, got: $(cat "$root/lost.log")"
exit $failed
