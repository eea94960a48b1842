#!/usr/bin/env bash
# Starts the game, whose path is the first argument, twice on one data folder: the second refuses with one line before
# it opens a window and leaves the folder as it was, whatever has become of the files in it, and a start after the first
# has been killed goes ahead. The same where a folder cannot be locked, with the library that is the second argument
# loaded into both, as on NFS. Then a game whose data folder is moved or removed while it runs writes nothing at the old
# place as it ends, not even over a second game that has started there, says so in one line, and ends with status 1
# and a last line that names what it could not save.
set -u
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs timeout
game=$1
unlockable=$2
root=$(mktemp -d)
data=$root/data
games=()
trap 'for running in "${games[@]}"; do kill -9 "$running" 2>/dev/null; done; rm -rf "$root"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0

fail() {
    echo "$*"
    failed=1
}

listing() {
    find "$1" -printf '%p %y %s %T@\n' | sort
}

# Starts a game on the folder, with its standard error in the file, and waits until it has saved there.
start() {
    env ${preload:+LD_PRELOAD=$preload} "$game" --data-dir "$1" >/dev/null 2>"$2" &
    started=$!
    games+=("$started")
    for _ in $(seq 600); do
        [[ -s $1/preferences.json ]] && return
        sleep 0.1
    done
    fail "a game on $1 saved nothing within a minute"
}

# Stops a game and waits until each of its threads has stopped: one busy in a call of the system, such as the writer's
# rename, finishes that call first, and it would change the folder after the stop returned.
stop() {
    local task line state
    kill -STOP "$1"
    for _ in $(seq 100); do
        state=T
        for task in /proc/"$1"/task/*/stat; do
            # The state follows the thread's name, which is in brackets and may hold spaces.
            line=$(cat "$task" 2>/dev/null) || continue
            line=${line##*) }
            [[ ${line:0:1} == [Tt] ]] || state=running
        done
        [[ $state == T ]] && return
        sleep 0.05
    done
}

mkdir -m 700 "$data"
# What an earlier version of the game locked, which anybody may remove or replace.
: >"$data/game.lock"
start "$data" /dev/null
first=$started
# Stopped, it still holds the folder but writes nothing in it while the others start.
stop "$first"
expected="match3: a game is already using the data folder $data"
for lockFile in removed fifo symlink folder; do
    rm -rf "$data/game.lock"
    case $lockFile in
    fifo) mkfifo "$data/game.lock" ;;
    symlink) ln -s game.lock "$data/game.lock" ;;
    folder) mkdir "$data/game.lock" ;;
    esac
    before=$(listing "$data")
    # With a video driver that does not exist it could open no window, so it tells of the folder only if it refuses
    # first.
    output=$(SDL_VIDEODRIVER=none-such timeout 60 "$game" --data-dir "$data" 2>&1)
    status=$?
    if [[ $status != 1 || $output != "$expected" ]]; then
        fail "a second start, game.lock $lockFile: expected status 1 and \"$expected\", got status $status and \"$output\""
    fi
    if [[ $(listing "$data") != "$before" ]]; then
        fail "a second start, game.lock $lockFile: it changed the folder"
    fi
done

kill -9 "$first"
wait "$first" 2>/dev/null
timeout 10 "$game" --data-dir "$data" >/dev/null 2>&1
status=$?
if [[ $status != 124 ]]; then
    fail "a start after a kill, with a folder at game.lock: expected it to run until it is stopped, got status $status"
fi

# Where a folder cannot be locked, a file in it is, and a second game is refused all the same.
rm -rf "$data"
mkdir -m 700 "$data"
preload=$unlockable start "$data" /dev/null
first=$started
stop "$first"
if [[ ! -f $data/game.lock ]]; then
    fail "a game on a folder that cannot be locked: expected it to lock game.lock, got: $(listing "$data")"
fi
before=$(listing "$data")
output=$(SDL_VIDEODRIVER=none-such LD_PRELOAD=$unlockable timeout 60 "$game" --data-dir "$data" 2>&1)
status=$?
if [[ $status != 1 || $output != "$expected" ]]; then
    fail "a second start on a folder that cannot be locked: expected status 1 and \"$expected\", got status $status and \"$output\""
fi
if [[ $(listing "$data") != "$before" ]]; then
    fail "a second start on a folder that cannot be locked: it changed the folder"
fi
kill -9 "$first"
wait "$first" 2>/dev/null
LD_PRELOAD=$unlockable timeout 10 "$game" --data-dir "$data" >/dev/null 2>&1
status=$?
if [[ $status != 124 ]]; then
    fail "a start after a kill, on a folder that cannot be locked: expected it to run until it is stopped, got status $status"
fi

told="The data folder $data has been moved or removed, so the game saves nothing more: the progress since then cannot be kept"
for going in moved removed; do
    rm -rf "$data" "$root/moved"
    start "$data" "$root/first.log"
    first=$started
    # Until the start is over and the folder stays as it is for two seconds. A folder that goes during the start ends
    # the game, as a full disk does, with the line that says so.
    quiet=0 last=
    for _ in $(seq 60); do
        sleep 1
        now=$(listing "$data")
        [[ $now == "$last" ]] && ((++quiet == 2)) && break
        [[ $now != "$last" ]] && quiet=0
        last=$now
    done
    if [[ $going == moved ]]; then
        mv "$data" "$root/moved"
        start "$data" /dev/null
        second=$started
        stop "$second"
        before=$(listing "$data")
        player=$(cat "$data/preferences.json")
    else
        rm -rf "$data"
    fi
    # An orderly end, which saves what it can: what it could not save since the folder went is lost, and its last
    # line says so, with status 1.
    kill -TERM "$first"
    wait "$first"
    status=$?
    last=$(tail -1 "$root/first.log")
    if [[ $status != 1 || $last != *"could not save"*"preferences.json"* ]]; then
        fail "a game whose folder was $going: expected it to end with status 1 and a last line of what it lost, got" \
            "$status: $(tail -1 "$root/first.log")"
    fi
    if [[ $going == moved ]]; then
        if [[ $(listing "$data") != "$before" || $(cat "$data/preferences.json") != "$player" ]]; then
            fail "a game whose folder was moved wrote into the folder of the game that started in its place"
        fi
        if [[ ! -s $root/moved/preferences.json ]]; then
            fail "a game whose folder was moved: what it had saved there is gone"
        fi
        kill -9 "$second"
        wait "$second" 2>/dev/null
    elif [[ -e $data ]]; then
        fail "a game whose folder was removed made it again: $(listing "$data")"
    fi
    if [[ $(grep -cF "$told" "$root/first.log") != 1 ]] || grep -qF "$data/" "$root/first.log"; then
        fail "a game whose folder was $going: expected one line that says so, got: $(cat "$root/first.log")"
    fi
done
exit $failed
