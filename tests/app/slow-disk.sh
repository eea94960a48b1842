#!/usr/bin/env bash
# Ends the game, whose path is the first argument, on a slow disk and on one that hangs, with the library that is the
# second argument loaded into it (it makes every sync slow, or holds them while a file exists). The ending has one time
# for all of its saves, those that the game's parts make as they let go included; a setting changed just before the
# close is saved within it; while it waits the window goes on drawing and tells that it saves, and what it could not
# save is told in the window and on standard error, and the game ends with status 1.
set -u
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs Xvfb xdotool import convert
game=$1
heldSyncs=$2
root=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -9 "$pid"; wait "$pid"; done 2>/dev/null; rm -rf "$root"' EXIT
export SDL_AUDIODRIVER=dummy
failed=0
# The ending's time for its saves, and the time that the window then shows what they lost, as the game states them.
endingSeconds=10
tellingSeconds=3
# What a busy machine may add to either.
slack=1.5

fail() {
    echo "$*"
    failed=1
}

source "$(dirname "$0")/x-server.sh"
start_x_server "$root"

preference() {
    grep -o "\"$2\":\"[^\"]*\"" "$1/preferences.json" 2>/dev/null | cut -d'"' -f4
}

# Waits at most two minutes, for a busy machine, until the game on the folder has loaded.
wait_loaded() {
    for _ in $(seq 1200); do
        [[ $(preference "$1" app_gone_background) == 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

now() {
    echo "${EPOCHREALTIME//[.,]/}"
}

# Starts the game on the folder with the environment given after it, and sets `started` to its pid; its status and
# when it ended are written to <folder>.status.
start_game() {
    local data=$1
    shift
    rm -f "$data.pid" "$data.status"
    (
        env "$@" LD_PRELOAD="$heldSyncs" sh -c 'echo $$ >"$0" && exec "$@"' "$data.pid" "$game" --data-dir "$data" \
            >/dev/null 2>"$data.log"
        echo "$? $(now)" >"$data.status"
    ) &
    until [[ -s $data.pid ]]; do
        sleep 0.01
    done
    started=$(<"$data.pid")
    pids+=("$started")
}

# The colour of the game's window at its left edge, half way down, as "r,g,b".
colour_at_the_middle() {
    local window WIDTH HEIGHT X Y SCREEN WINDOW
    window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [[ -n $window ]] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window "$window" png:- 2>/dev/null | convert - -crop "1x1+4+$((HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1,\2,\3/p' | head -1
}

# Whether the window shows the ending's band in the colour given: dark grey while it saves, red once it has lost a save.
shows_band() {
    local colour
    colour=$(colour_at_the_middle "$1") || return 1
    IFS=, read -r r g b <<<"$colour"
    case $2 in
    saving) ((r < 40 && g < 40 && b < 40 && r > 10)) ;;
    lost) ((r > 90 && g < 30 && b < 30)) ;;
    esac
}

# Waits for the game to end, at most the seconds given from when its signal was sent; sets `status`, and `took` to
# the seconds it took, or returns 1 when it did not end in time.
wait_end() {
    local data=$1 sent=$2 seconds=$3 code ended
    while [[ ! -s $data.status ]] && (($(now) < sent + seconds * 1000000)); do
        sleep 0.1
    done
    [[ -s $data.status ]] || return 1
    read -r code ended <"$data.status"
    status=$code
    took=$(awk -v t=$((ended - sent)) 'BEGIN { printf "%.1f", t / 1e6 }')
}

click() {
    local window WIDTH HEIGHT X Y SCREEN WINDOW x y
    window=$(xdotool search --sync --onlyvisible --pid "$2" 2>/dev/null | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$((X + WIDTH * $3 / 1000)) y=$((Y + HEIGHT * $4 / 1000))
    case $1 in
    tap) xdotool mousemove "$x" "$y" click 1 ;;
    drag) xdotool mousemove "$x" "$y" mousedown 1 sleep 0.2 mousemove $((x + WIDTH / 4)) "$y" sleep 0.2 \
        mousemove $((x + WIDTH / 2)) "$y" sleep 0.2 mouseup 1 ;;
    esac
}

within() {
    awk -v took="$1" -v most="$2" 'BEGIN { exit !(took <= most) }'
}

# A player who has answered the welcome, on a disk that keeps up. The welcome comes once the game has drawn its first
# frames, which takes longer on a busy machine: the answer is given again until the game has loaded.
player=$root/player
start_game "$player"
for _ in $(seq 30); do
    sleep 1
    click drag "$started" 193 530
    sleep 0.5
    click tap "$started" 498 637
    [[ $(preference "$player" app_gone_background) == 0 ]] && break
done
kill -TERM "$started"
if ! wait_end "$player" "$(now)" 60 || [[ $(preference "$player" app_gone_background) != 1 ]]; then
    fail "there is no player to start from: $(cat "$player.log")"
    exit 1
fi

# The player document's music setting, "true" or "false".
music() {
    local model
    model=$(find "$1" -name model.json -print -quit)
    [[ -n $model ]] && grep -o '"MusicEnabled":[a-z]*' "$model" | cut -d: -f2
}

# Waits at most the seconds given until a write in the folder is on its way to the disk.
wait_write() {
    for _ in $(seq $(($2 * 10))); do
        [[ -n $(find "$1" -name '.writing-*' -print -quit) ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits, at most a minute, until no write has been on its way to the disk in the folder for the seconds given.
wait_disk_idle() {
    local quiet=0
    for _ in $(seq 600); do
        if [[ -n $(find "$1" -name '.writing-*' -print -quit) ]]; then
            quiet=0
        elif ((++quiet >= $2 * 10)); then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A copy of the player who has seen the tutorial, so that nothing holds back a press of the settings, in the folder
# given.
copy_player() {
    cp -a "$player" "$1"
    find "$1" \( -name model.json -o -name model.json.bak \) \
        -exec sed -i 's/"_enabled":true/"_enabled":false/g; s/"_isCompleted":false/"_isCompleted":true/g' {} +
}

# Switches the music off in the settings of the game with the pid given, and a second later asks it to end; sets
# `sent` to when it did, and `was` to the music setting before.
switch_music_off_and_end() {
    was=$(music "$data")
    click tap "$1" 898 940
    sleep 1.5
    click tap "$1" 351 369
    sleep 1
    kill -TERM "$1"
    sent=$(now)
}

# Checks how the game on `data` ended after it was asked to at `sent`, with the name of the case first: the ending
# kept its time, and said what it could not save, if anything.
check_ending() {
    if ! wait_end "$data" "$sent" 60; then
        fail "$1: the game did not end within a minute"
        return
    fi
    if [[ $status == 0 ]]; then
        within "$took" "$(awk -v a=$endingSeconds -v b=$slack 'BEGIN { print a + b }')" ||
            fail "$1: the ending took ${took} s, past its ${endingSeconds} s"
        ! grep -q 'has not finished saving' "$data.log" || fail "$1: it gave up on a save and ended with status 0"
    else
        # Only a save that could not be made in time may end it otherwise, and then it is told.
        within "$took" "$(awk -v a=$endingSeconds -v b=$tellingSeconds -v c=$slack 'BEGIN { print a + b + c }')" ||
            fail "$1: the ending took ${took} s, past its ${endingSeconds} s and the ${tellingSeconds} s to tell it"
        grep -q 'did not finish saving' "$data.log" || fail "$1: status $status, and nothing told: $(cat "$data.log")"
    fi
}

# A slow disk, every sync 1.2 s, which has caught up with the start's saves: the ending's saves, and the save of the
# crash reporter's setting as it lets go, are made within the ending's one time, and the next start finds them.
data=$root/slow
copy_player "$data"
start_game "$data" MATCH3_SYNC_MILLISECONDS=1200
game_pid=$started
wait_loaded "$data" || { fail "slow disk: the game did not load: $(cat "$data.log")" && exit 1; }
wait_disk_idle "$data" 3 || echo "slow disk: the disk did not catch up with the start's saves within a minute"
kill -TERM "$game_pid"
sent=$(now)
check_ending "slow disk"
[[ $status != 0 || $(preference "$data" app_gone_background) == 1 ]] || fail "slow disk: the ending's mark was not saved"
[[ $status != 0 || $(preference "$data" crash_reporter_enabled) == 0 ]] ||
    fail "slow disk: what the crash reporter saves as it lets go was not saved"
echo "slow disk: ended in ${took-?} s with status ${status-?}"

# A disk that takes 3 s a sync, which has caught up with the start's saves: the music, switched off a second before
# the game is asked to end, is off at the next start, even when the change comes as the game's periodic save begins,
# and so is the crash reporter's mark that the game ended in order.
data=$root/slower
copy_player "$data"
start_game "$data" MATCH3_SYNC_MILLISECONDS=3000
game_pid=$started
wait_loaded "$data" || { fail "slower disk: the game did not load: $(cat "$data.log")" && exit 1; }
wait_disk_idle "$data" 7 || echo "slower disk: the disk did not catch up with the start's saves within a minute"
# For the periodic save of the player document to begin, which one that changes nothing need not do.
wait_write "$data" 25
switch_music_off_and_end "$game_pid"
# The mark is on the disk by the end of the ending's time: the game may end then, when nothing more is told.
while [[ ! -s $data.status ]] && (($(now) < sent + endingSeconds * 1000000)); do
    sleep 0.1
done
[[ $(preference "$data" app_gone_background) == 1 ]] ||
    fail "slower disk: the ending's mark was not saved within the ending's ${endingSeconds} s"
check_ending "slower disk"
[[ $was == true && $(music "$data") == false ]] ||
    fail "slower disk: the music was ${was:-?} and is $(music "$data") after it was switched off and the game ended"
echo "slower disk: ended in ${took-?} s with status ${status-?}, the music $(music "$data")"

# A disk that hangs from the moment the game has loaded: the window goes on drawing and says that it saves, then what
# it could not save, and the game ends within its time with status 1 and the same on standard error.
data=$root/hung
cp -a "$player" "$data"
start_game "$data" MATCH3_HOLD_SYNCS="$data.held"
game_pid=$started
wait_loaded "$data" || { fail "hung disk: the game did not load: $(cat "$data.log")" && exit 1; }
sleep 3
touch "$data.held"
kill -TERM "$game_pid"
sent=$(now)
sawSaving=0 sawLost=0
while [[ ! -s $data.status ]] && (($(now) < sent + 60000000)); do
    ((sawSaving)) || { shows_band "$game_pid" saving && sawSaving=1; }
    ((sawLost)) || { shows_band "$game_pid" lost && sawLost=1; }
    sleep 0.2
done
rm -f "$data.held"
if ! wait_end "$data" "$sent" 60; then
    fail "hung disk: the game did not end within a minute"
else
    [[ $status == 1 ]] || fail "hung disk: expected status 1 for a save that was lost, got $status: $(cat "$data.log")"
    within "$took" "$(awk -v a=$endingSeconds -v b=$tellingSeconds -v c=$slack 'BEGIN { print a + b + c }')" ||
        fail "hung disk: the ending took ${took} s, past its ${endingSeconds} s and the ${tellingSeconds} s to tell it"
    last=$(tail -1 "$data.log")
    [[ $last == "match3: the disk did not finish saving "*preferences.json* ]] ||
        fail "hung disk: expected a last line that names what was not saved, got: $(cat "$data.log")"
fi
((sawSaving)) || fail "hung disk: the window did not show that it was saving"
((sawLost)) || fail "hung disk: the window did not show what it could not save"
echo "hung disk: ended in ${took-?} s with status ${status-?}"
exit $failed
