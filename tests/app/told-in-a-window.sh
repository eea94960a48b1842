#!/usr/bin/env bash
# Starts the game, whose path is the first argument, where it cannot go on, on an X server of its own: a second game on
# a data folder that another holds, and a game whose preferences' copy the system cannot give (the library that is the
# second argument, loaded into it). With standard error in a file, as for a game started from a desktop's menu, the
# line that ends it is shown in a box of its own as well, and the game ends once the box is closed, or at once at a
# signal that asks it to end. On a terminal, or with a driver that draws nowhere, it ends at once with the line alone.
set -u
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs Xvfb xdotool xwininfo xprop script timeout
game=$1
unreadable=$2
root=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -CONT "$pid"; kill -9 "$pid"; wait "$pid"; done 2>/dev/null; rm -rf "$root"' EXIT
export SDL_AUDIODRIVER=dummy
failed=0
title="Orchard Tales"

fail() {
    echo "$*"
    failed=1
}

source "$(dirname "$0")/x-server.sh"
start_x_server "$root"

# The dialogs on the display with the game's name, which the game's own window is not.
boxes() {
    local window
    for window in $(xwininfo -root -children | grep -F "\"$title\"" | awk '{print $1}'); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$window"
    done
}

# Waits at most a minute, for a machine busy on every core, for the box; its window, or nothing.
wait_for_box() {
    local box
    for _ in $(seq 600); do
        box=$(boxes | head -1)
        [[ -n $box ]] && echo "$box" && return
        sleep 0.1
    done
}

# Waits at most a minute for the process to end; sets `status` to its status, or to "running".
wait_for_end() {
    status=running
    for _ in $(seq 600); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return
        fi
        sleep 0.1
    done
}

# Runs the game in the background with standard error in `$root/told`, checks that a box tells the line that the file
# holds, and closes it as the ending says: with Return, which presses its one button, or with SIGTERM.
check_box() {
    local row=$1 expected=$2 ending=$3 box
    shift 3
    "$@" >/dev/null 2>"$root/told" &
    local started=$!
    pids+=("$started")
    box=$(wait_for_box)
    if [[ -z $box ]]; then
        local state="the game has ended"
        kill -0 "$started" 2>/dev/null && state="the game still runs"
        fail "$row: no box was shown, and $state: $(cat "$root/told")"
        kill -9 "$started" 2>/dev/null
        return
    fi
    if ! kill -0 "$started" 2>/dev/null; then
        fail "$row: the game did not wait for the box to be closed"
    fi
    if [[ $(grep -c . "$root/told") != 1 || $(cat "$root/told") != *"$expected"* ]]; then
        fail "$row: expected one line with \"$expected\", got: $(cat "$root/told")"
    fi
    if [[ $ending == Return ]]; then
        xdotool windowfocus --sync "$box" key Return
    else
        kill -TERM "$started"
    fi
    wait_for_end "$started"
    local want=1
    [[ $ending == TERM ]] && want=143
    [[ $status == "$want" ]] || fail "$row, closed with $ending: expected status $want, got $status"
    [[ -z $(boxes) ]] || fail "$row, closed with $ending: the box is still there"
}

# A first game holds the data folder, stopped once it has saved its preferences there with their last good copy, which
# the last row needs: the copy is written after the file, so a game stopped in between would leave none to be refused.
data=$root/data
SDL_VIDEODRIVER=dummy "$game" --data-dir "$data" >/dev/null 2>&1 &
first=$!
pids+=("$first")
saved() {
    [[ -s $data/preferences.json && -s $data/preferences.json.bak ]]
}
for _ in $(seq 600); do
    if saved; then
        # A save that came meanwhile may have removed the copy before writing the file anew.
        kill -STOP "$first"
        saved && break
        kill -CONT "$first"
    fi
    sleep 0.1
done
kill -STOP "$first"
held="a game is already using the data folder $data"
check_box "a second game" "match3: $held" Return "$game" --data-dir "$data"
check_box "a second game" "match3: $held" TERM "$game" --data-dir "$data"

# Where the line is seen already, or nothing can be shown, the game ends at once with the line alone.
output=$(script -qec "timeout 20 '$game' --data-dir '$data'" /dev/null | tr -d '\r')
[[ $output == "match3: $held" ]] || fail "on a terminal: expected the line alone at once, got \"$output\""
for driver in dummy offscreen; do
    output=$(SDL_VIDEODRIVER=$driver timeout 20 "$game" --data-dir "$data" 2>&1)
    status=$?
    [[ $status == 1 && $output == "match3: $held" ]] ||
        fail "with the $driver driver: expected status 1 and the line alone, got $status and \"$output\""
done
[[ -z $(boxes) ]] || fail "a box was shown where the line is seen already or no window can be"
kill -9 "$first"
wait "$first" 2>/dev/null

# A file that the system cannot give twice ends the start with its line, while the game's window is open.
check_box "a copy that cannot be read" "$data/preferences.json.bak: Input/output error" Return \
    env LD_PRELOAD="$unreadable" "$game" --data-dir "$data"
exit $failed
