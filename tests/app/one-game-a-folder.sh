#!/usr/bin/env bash
# Starts the game, whose path is the argument, twice on one data folder: the second refuses with one line before it
# opens a window and leaves the folder as it was, and a start after the first has been killed goes ahead.
set -u
game=$1
data=$(mktemp -d)
first=
trap '[[ -n $first ]] && kill -9 "$first" 2>/dev/null; rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0

listing() {
    find "$data" -printf '%p %y %s %T@\n' | sort
}

"$game" --data-dir "$data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 600); do
    [[ -s $data/preferences.json ]] && break
    sleep 0.1
done
# Stopped, it still holds the folder but writes nothing in it while the second one starts.
kill -STOP "$first"
before=$(listing)
# With a video driver that does not exist it could open no window, so it tells of the folder only if it refuses first.
output=$(SDL_VIDEODRIVER=none-such timeout 60 "$game" --data-dir "$data" 2>&1)
status=$?
expected="match3: a game is already using the data folder $data"
if [[ $status != 1 || $output != "$expected" ]]; then
    echo "a second start: expected status 1 and \"$expected\", got status $status and \"$output\""
    failed=1
fi
if [[ $(listing) != "$before" ]]; then
    echo "a second start changed the folder"
    failed=1
fi

kill -9 "$first"
wait "$first" 2>/dev/null
first=
timeout 10 "$game" --data-dir "$data" >/dev/null 2>&1
status=$?
if [[ $status != 124 ]]; then
    echo "a start after a kill: expected it to run until it is stopped, got status $status"
    failed=1
fi
exit $failed
