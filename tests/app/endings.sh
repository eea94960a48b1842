#!/usr/bin/env bash
# Ends the game, whose path is the first argument, in every way that it can be ended from outside: each signal that asks
# a program to end, at the start, on the map, in a level and while it saves, and its display going away, each with a
# sound server that works and with one that hangs, and its display going away as it ends. Every way runs the game's
# ending: its save is made and nothing is left half-written, the crash reporter's mark says the game ended in order, a
# setting turned off stays off, and the game exits in time with status 0, or 1 with one line for a display that has
# gone. SIGPIPE and SIGXFSZ end nothing.
# The second argument is a library that, loaded into the game, holds its syncs while a file exists.
set -um
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs Xvfb xdotool pulseaudio import convert compare
# Named from the root, since the test runs in a folder of its own.
game=$(realpath "$1")
heldSyncs=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
root=$(mktemp -d)
pids=()
games=()
trap 'for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null; kill -9 "$pid" 2>/dev/null; done; rm -rf "$root"' EXIT
export SDL_AUDIODRIVER=pulseaudio XDG_RUNTIME_DIR=$root/runtime
# A sound server's address is a list split at spaces, which a folder's name may hold: the games name their sockets
# from the folder that they run in.
cd "$root" || exit 1
mkdir -m 700 "$XDG_RUNTIME_DIR"
failed=0
# The ending itself, and a sound device that does not close, stay well within this.
secondsToEnd=20

fail() {
    echo "$*"
    failed=1
}

# Starts an X server of its own and sets `display` to its name. It does not start anew when its last client leaves,
# which would drop a game that connects meanwhile.
start_display() {
    Xvfb -displayfd 3 -screen 0 3300x1024x24 -nolisten tcp -noreset 3>"$root/display" 2>/dev/null &
    display_pid=$!
    pids+=("$display_pid")
    for _ in $(seq 100); do
        [[ -s $root/display ]] && break
        sleep 0.1
    done
    display=:$(cat "$root/display")
    rm "$root/display"
}

# Starts a sound server of its own with a sink that plays to nowhere; the game finds it through PULSE_SERVER.
start_sound() {
    local name=$1
    mkdir -p "$root/$name"
    HOME=$root/$name PULSE_RUNTIME_PATH=$root/$name pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --load=module-null-sink --load="module-native-protocol-unix auth-anonymous=1 socket=\"$root/$name/socket\"" \
        --log-target=stderr 2>"$root/$name.log" &
    pids+=($!)
    echo $! >"$root/$name.pid"
    for _ in $(seq 100); do
        [[ -S $root/$name/socket ]] && return
        sleep 0.1
    done
    fail "the sound server $name did not start: $(cat "$root/$name.log")"
}

preference() {
    grep -o "\"$2\":\"[^\"]*\"" "$1/preferences.json" 2>/dev/null | cut -d'"' -f4
}

# Waits at most the seconds given (by default 120, for a busy machine and a sanitized build) until the command succeeds.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Whether the game on the folder has loaded, which marks the run as active for the crash reporter.
loaded() {
    [[ $(preference "$1" app_gone_background) == 0 ]]
}

wait_loaded() {
    wait_until "${2:-120}" loaded "$1"
}

# Whether a file in the folder is on its way to the disk; sets `writing` to one.
find_writing() {
    local found
    shopt -s nullglob globstar dotglob
    found=("$1"/**/*.writing-*)
    shopt -u nullglob globstar dotglob
    writing=${found[0]-}
    [[ -n $writing ]]
}

# Whether the process with the pid given has a handler of its own for the signal named. Read without a process of
# its own, since it is asked of every game many times a second.
catches() {
    local key='' caught=''
    { while read -r key caught; do
        [[ $key == SigCgt: ]] && break
    done <"/proc/$1/status"; } 2>/dev/null
    [[ $key == SigCgt: && -n $caught ]] && (((16#$caught >> (${signalNumbers[$2]} - 1)) & 1))
}

# The time in microseconds.
now() {
    echo "${EPOCHREALTIME//[.,]/}"
}

# Starts a game on the folder, with the sound server named, and sets `started` to its pid. Its status, and when it
# ended, are written to <folder>.status as it ends: the shell forgets the status of a child once a later child is given
# its number, which a busy machine reaches within a few minutes.
start_game() {
    rm -f "$2.pid" "$2.status"
    (
        DISPLAY=$display PULSE_SERVER=unix:$1/socket sh -c 'echo $$ >"$0" && exec "$@"' "$2.pid" \
            "$game" --data-dir "$2" >/dev/null 2>"$2.log"
        echo "$? $(now)" >"$2.status"
    ) &
    until [[ -s $2.pid ]]; do
        sleep 0.01
    done
    started=$(<"$2.pid")
    pids+=("$started")
}

# Sends the signal named to the game with the pid given, and notes when in `sentAt`.
signal_game() {
    kill -"$1" "$2"
    sentAt[$2]=$(now)
}

# Waits for the game on the folder to end on its own, within `secondsToEnd` of its signal, and kills it if it does
# not; returns its status, or 255 when it did not end in time. One that ended while the script was busy with another
# is timed as well.
wait_end() {
    local pid=$1 status=$2.status deadline=$((${sentAt[$1]:-$(now)} + secondsToEnd * 1000000)) code ended
    while [[ ! -s $status ]] && (($(now) < deadline)); do
        sleep 0.1
    done
    if [[ ! -s $status ]]; then
        kill -9 "$pid" 2>/dev/null
        until [[ -s $status ]]; do
            sleep 0.1
        done
        return 255
    fi
    read -r code ended <"$status"
    ((ended <= deadline)) || return 255
    return "$code"
}

# The window of the game with the pid given, set apart from the others by its place among the games, so that what is
# clicked or looked at in it is not covered by another.
window_of() {
    local window slot=0 i
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1)
    for i in "${!games[@]}"; do
        [[ ${games[i]} == "$1" ]] && slot=$i
    done
    DISPLAY=$display xdotool windowmove --sync "$window" $((slot * 540)) 0 2>/dev/null
    echo "$window"
}

click() {
    local window x y
    window=$(window_of "$2")
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    x=$((X + WIDTH * $3 / 1000)) y=$((Y + HEIGHT * $4 / 1000))
    case $1 in
    tap) DISPLAY=$display xdotool mousemove "$x" "$y" click 1 ;;
    drag) DISPLAY=$display xdotool mousemove "$x" "$y" mousedown 1 sleep 0.2 mousemove $((x + WIDTH / 4)) "$y" \
        sleep 0.2 mousemove $((x + WIDTH / 2)) "$y" sleep 0.2 mouseup 1 ;;
    esac
}

# The band at the top of the game's window as a small picture: the moves and the goals in the first level, and nothing
# like them on the map or in its popups.
top_band() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$1")"
    DISPLAY=$display import -window "$1" png:- 2>/dev/null |
        convert - -crop "$((WIDTH * 96 / 100))x$((HEIGHT * 12 / 100))+$((WIDTH * 2 / 100))+$((HEIGHT / 100))" +repage \
            -resize '64x14!' "$2"
}

# Whether the game with the pid given shows the first level, as its mark in level-mark.png has it.
shows_level() {
    local band=$root/band-$1.png difference
    top_band "$(window_of "$1")" "$band" || return 1
    difference=$(compare -metric RMSE "$band" "$here/level-mark.png" null: 2>&1 | sed -n 's/.*(\(.*\))$/\1/p')
    awk -v difference="${difference:-1}" 'BEGIN { exit !(difference < 0.1) }'
}

# Past the guide's greeting, the first level on the map, and its Play.
enter_level() {
    click tap "$1" 276 748
    sleep 1.5
    click tap "$1" 390 850
    sleep 1.5
    click tap "$1" 498 727
}

# Until the level shows, which takes the taps again when the game showed the greeting later than a busy machine tapped.
reach_level() {
    local tries deadline
    for tries in 1 2 3; do
        # By the clock, since a look at the window takes a while on a busy machine.
        deadline=$((SECONDS + 10))
        while ((SECONDS < deadline)); do
            shows_level "$1" && return 0
            sleep 0.2
        done
        ((tries < 3)) && enter_level "$1"
    done
    return 1
}

start_display
start_sound working
start_sound hung

signals=(HUP INT TERM USR1 USR2 ALRM)
declare -A signalNumbers sentAt
for signal in "${signals[@]}"; do
    signalNumbers[$signal]=$(kill -l "$signal")
done

# A player who has answered the welcome, and turned the music off.
player=$root/player
start_game working "$player"
first=$started
# The welcome comes once the game has drawn its first frames, which takes longer on a busy machine: the answer is
# given again until the game has loaded.
for _ in $(seq 30); do
    sleep 1
    click drag "$first" 193 530
    sleep 0.5
    click tap "$first" 498 637
    wait_loaded "$player" 3 && break
done
loaded "$player" || fail "the welcome could not be answered: the game did not load"
signal_game TERM "$first"
wait_end "$first" "$player"
sed -i 's/"MusicEnabled":true/"MusicEnabled":false/' "$player"/SavedData/*/model.json*
if ! grep -q '"MusicEnabled":false' "$player"/SavedData/*/model.json; then
    fail "there is no player with the music turned off to start from"
    exit 1
fi

# What any ending must leave: its save whole, and no sign of a crash.
check_ending() {
    local row=$1 data=$2 status=$3 expected=$4 log=$5 left
    if [[ $status == 255 ]]; then
        fail "$row: did not end within $secondsToEnd seconds: $(cat "$log")"
    elif [[ $status != "$expected" ]]; then
        fail "$row: expected status $expected, got $status: $(cat "$log")"
    fi
    left=$(find "$data" -name '*.writing-*' -o -path '*/crashes/*' -type f -o -name Breadcrumb.log)
    [[ -z $left ]] || fail "$row: left $left"
    # An ending that gives up on a save says so: the game may live on, as it closes its sound, until the held write has
    # ended and left nothing behind.
    ! grep -q 'has not finished saving' "$log" || fail "$row: the ending did not wait for its saves: $(cat "$log")"
    [[ $(preference "$data" app_gone_background) == 1 ]] ||
        fail "$row: the crash reporter's mark says the game did not end in order"
    grep -q '"MusicEnabled":false' "$data"/SavedData/*/model.json || fail "$row: the music is on again"
}

# Starts a game on a copy of the player's folder, with the sound server named.
launch() {
    cp -a "$player" "$2"
    start_game "$1" "$2"
    games+=("$started")
}

# At the start, each game has its signal as soon as it catches it. All are watched together, so that one that never
# catches its signal, and has it after a while, holds no other past its moment.
signal_each_once_caught() {
    local deadline=$((SECONDS + 120)) pending=("${!signals[@]}") waiting i
    while ((${#pending[@]})); do
        waiting=()
        for i in "${pending[@]}"; do
            if catches "${games[i]}" "${signals[i]}" || ((SECONDS >= deadline)); then
                signal_game "${signals[i]}" "${games[i]}"
            else
                waiting+=("$i")
            fi
        done
        pending=("${waiting[@]}")
        sleep 0.05
    done
}

# Starts one game for each signal, brings them all to the moment, and sends each its signal.
for sound in working hung; do
    for moment in start map level save; do
        # A server that hangs before the game starts holds the opening of the device; one that hangs once the device
        # is open holds its closing.
        [[ $sound == hung && $moment != map && $moment != level ]] && kill -STOP "$(cat "$root/hung.pid")"
        games=()
        # Games that are to be caught writing start one at a time, so that each is watched from its first moment.
        if [[ $moment != save ]]; then
            for i in "${!signals[@]}"; do
                launch "$sound" "$root/$sound-$moment-${signals[i]}"
            done
        fi
        for i in "${!signals[@]}"; do
            data=$root/$sound-$moment-${signals[i]}
            if [[ $moment == save ]]; then
                touch "$data.held"
                LD_PRELOAD=$heldSyncs MATCH3_HOLD_SYNCS=$data.held launch "$sound" "$data"
            fi
            case $moment in
            # As soon as the game catches the signal, below: one that comes before the program has set up anything
            # ends it as it ends any program.
            start) continue ;;
            map)
                wait_loaded "$data"
                [[ $sound == hung && $i == 0 ]] && sleep 1 && kill -STOP "$(cat "$root/hung.pid")"
                ;;
            level)
                if ((i == 0)); then
                    for pid in "${games[@]}"; do
                        window_of "$pid" >/dev/null
                    done
                fi
                wait_loaded "$data"
                sleep 2
                enter_level "${games[i]}"
                ;;
            # A signal while the game writes its files as it loads: its syncs are held from its start until the
            # signal has come, and let go a second later, so that the ending begins with a write on its way.
            save)
                wait_until 120 find_writing "$data" ||
                    fail "SIG${signals[i]} at the save, sound $sound: the game wrote nothing as it loaded"
                ;;
            esac
            [[ $moment != level ]] && signal_game "${signals[i]}" "${games[i]}"
            if [[ $moment == save ]]; then
                sleep 1
                [[ -z $writing || -e $writing ]] ||
                    fail "SIG${signals[i]} at the save, sound $sound: the save had ended before the signal came"
                rm "$data.held"
            fi
        done
        [[ $moment == start ]] && signal_each_once_caught
        if [[ $moment == level ]]; then
            for i in "${!signals[@]}"; do
                reach_level "${games[i]}" || fail "SIG${signals[i]} at the level, sound $sound: the level never showed"
            done
            [[ $sound == hung ]] && kill -STOP "$(cat "$root/hung.pid")" && sleep 1
            for i in "${!signals[@]}"; do
                shows_level "${games[i]}" ||
                    fail "SIG${signals[i]} at the level, sound $sound: no level on screen when the signal came"
                signal_game "${signals[i]}" "${games[i]}"
            done
        fi
        for i in "${!signals[@]}"; do
            data=$root/$sound-$moment-${signals[i]}
            wait_end "${games[i]}" "$data"
            check_ending "SIG${signals[i]} at the $moment, sound $sound" "$data" $? 0 "$data.log"
        done
        [[ $sound == hung ]] && kill -CONT "$(cat "$root/hung.pid")"
    done
done

# SIGPIPE and SIGXFSZ end nothing: the write that meets a closed pipe or the size limit fails instead.
data=$root/ignored
cp -a "$player" "$data"
start_game working "$data"
played=$started
wait_loaded "$data"
kill -PIPE "$played"
kill -XFSZ "$played"
sleep 1
kill -0 "$played" 2>/dev/null || fail "SIGPIPE or SIGXFSZ ended the game"
signal_game TERM "$played" 2>/dev/null
wait_end "$played" "$data"
check_ending "SIGTERM after SIGPIPE and SIGXFSZ" "$data" $? 0 "$data.log"

# The display going away on the map: its own X server, killed.
for sound in working hung; do
    row="the display gone on the map, sound $sound"
    main_display=$display
    start_display
    data=$root/$sound-display
    cp -a "$player" "$data"
    start_game "$sound" "$data"
    played=$started
    wait_loaded "$data"
    [[ $sound == hung ]] && kill -STOP "$(cat "$root/hung.pid")"
    kill -TERM "$display_pid"
    sentAt[$played]=$(now)
    wait_end "$played" "$data"
    check_ending "$row" "$data" $? 1 "$data.log"
    told="match3: the display $display has gone away, so the game has ended"
    [[ $(tail -1 "$data.log") == "$told" ]] || fail "$row: expected \"$told\" last, got: $(cat "$data.log")"
    [[ $sound == hung ]] && kill -CONT "$(cat "$root/hung.pid")"
    display=$main_display
done

# The display going away a moment after a signal, about when the game lets go of its window, which waits on the display
# for answers: the ending saves as ever, and the game ends in time with status 0, or 1 and the display's line.
for delay in 0.01 0.02 0.03 0.04 0.05 0.06; do
    row="the display gone $delay s after SIGTERM"
    main_display=$display
    start_display
    data=$root/display-after-$delay
    cp -a "$player" "$data"
    start_game working "$data"
    played=$started
    wait_loaded "$data"
    signal_game TERM "$played"
    sleep "$delay"
    kill -KILL "$display_pid"
    wait_end "$played" "$data"
    status=$?
    if [[ $status == 1 ]]; then
        told="match3: the display $display has gone away, so the game has ended"
        [[ $(tail -1 "$data.log") == "$told" ]] || fail "$row: expected \"$told\" last, got: $(cat "$data.log")"
        check_ending "$row" "$data" "$status" 1 "$data.log"
    else
        check_ending "$row" "$data" "$status" 0 "$data.log"
    fi
    display=$main_display
done
exit $failed
