#!/usr/bin/env bash
# Plays the game, whose path is the argument, with a sound server of its own that is not there at the start, comes,
# is killed, comes again and hangs for a while: each loss and each missing server is told once, and the game's sound
# comes back as soon as the server does.
set -u
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs pulseaudio pactl
# Named from the root, since the test runs in a folder of its own.
game=$(realpath "$1")
root=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null; kill -9 "$pid" 2>/dev/null; done; rm -rf "$root"' EXIT
# A sound server's address is a list split at spaces, which a folder's name may hold: it names the socket from the
# folder that the game and the sound server's tools run in.
cd "$root" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=pulseaudio XDG_RUNTIME_DIR=$root/runtime PULSE_SERVER=unix:socket
mkdir -m 700 "$XDG_RUNTIME_DIR"
failed=0

fail() {
    echo "$*"
    failed=1
}

start_sound() {
    HOME=$root PULSE_RUNTIME_PATH=$root/pulse pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --load=module-null-sink --load="module-native-protocol-unix auth-anonymous=1 socket=\"$root/socket\"" \
        --log-target=stderr 2>>"$root/sound.log" &
    sound=$!
    pids+=("$sound")
    for _ in $(seq 100); do
        [[ -S $root/socket ]] && return
        sleep 0.1
    done
    fail "the sound server did not start: $(cat "$root/sound.log")"
}

# Whether the game plays into the server within the seconds given.
plays_within() {
    for _ in $(seq $(($1 * 10))); do
        [[ -n $(pactl list short sink-inputs 2>/dev/null) ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until the game has told the line as many times as expected, and not more.
told() {
    local line=$1 times=$2 count
    for _ in $(seq 100); do
        count=$(grep -cF "$line" "$root/game.log")
        ((count >= times)) && break
        sleep 0.1
    done
    ((count == times)) || fail "$3: expected \"$line\" $times times, got: $(cat "$root/game.log")"
}

"$game" --data-dir "$root/data" >/dev/null 2>"$root/game.log" &
game_pid=$!
pids+=("$game_pid")
sleep 8
told "warning: No sound: " 1 "no server at the start"
grep -q "warning: No sound: [^;]" "$root/game.log" || fail "no server at the start: SDL's reason is not told"

start_sound
plays_within 15 || fail "a server that comes after the start: the game does not play into it"
told "The sound device is open now" 1 "a server that comes after the start"

for round in 1 2; do
    kill -9 "$sound"
    wait "$sound" 2>/dev/null
    rm -f "$root/socket"
    told "warning: The sound device has been lost; the game opens it again when it can" "$round" "a server killed"
    sleep 4
    start_sound
    plays_within 15 || fail "a server that comes back, round $round: the game does not play into it"
done

# A server that hangs for a moment and goes on is not a lost device.
kill -STOP "$sound"
sleep 3
kill -CONT "$sound"
sleep 2
plays_within 5 || fail "a server that hung for a moment: the game does not play into it"
told "warning: The sound device has been lost" 2 "a server that hung for a moment"

kill -TERM "$game_pid"
wait "$game_pid"
status=$?
[[ $status == 0 ]] || fail "the ending: expected status 0, got $status: $(cat "$root/game.log")"
exit $failed
