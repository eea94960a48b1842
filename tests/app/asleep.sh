#!/usr/bin/env bash
# Puts the machine to sleep for 8 hours while the game, whose path is the first argument, runs: the calendar and the
# clock that counts a sleep move on, the steady clock does not. The second argument is a library that, loaded into the
# game, moves those clocks. With 2 of 5 lives, the next one due in 600 s, and 40000 s of infinite lives, the game's
# ending after the sleep saves 5 lives and 40000 s less 8 hours and the seconds played of infinite lives. A start
# after that in the same boot of the machine, with the calendar a day ahead, takes none of what is left, and keeps its
# end by the boot's calendar.
set -u
source "$(dirname "$0")/own-environment.sh"
game=$1
asleep=$2
root=$(mktemp -d)
trap 'kill -9 "${pid-}" 2>/dev/null; rm -rf "$root"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MATCH3_ASLEEP=$root/asleep
data=$root/data
failed=0

fail() {
    echo "$*"
    failed=1
}

# Whether the game has loaded the player's document: it settles the level that the document was left in, and saves.
loaded() {
    grep -q '"_wasOnMatch3":false' "$data"/SavedData/*/model.json 2>/dev/null
}

run() {
    LD_PRELOAD=$asleep "$game" --data-dir "$data" >>"$root/game.log" 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        loaded && return 0
        sleep 0.1
    done
    fail "the game did not load: $(cat "$root/game.log")"
    return 1
}

end() {
    kill -TERM "$pid"
    wait "$pid" || fail "the game ended with status $?: $(cat "$root/game.log")"
}

# Sets `documents` to the player's document and its copy, those of them that are there.
find_documents() {
    shopt -s nullglob
    documents=("$data"/SavedData/*/model.json{,.bak})
    shopt -u nullglob
}

# Whether the first start has made the player's document.
made() {
    find_documents
    [[ ${documents[0]-} == */model.json ]]
}

number() {
    grep -o "\"$2\":-\?[0-9]*" "$1" | head -1 | cut -d: -f2
}

lives() {
    grep -o '"_name":"Lives","_amount":[0-9]*' "$1" | cut -d: -f3
}

# What the player had at the ending's save, which holds the end as the right calendar reads it, the boot's where the
# calendar is off: the second argument is how far the right time is ahead of this machine's clock, by the sleep.
check() {
    local document infinite
    document=$(ls "$data"/SavedData/*/model.json)
    infinite=$(($(number "$document" _lastEndInfiniteLives) - $(date +%s) - $2))
    [[ $(lives "$document") == 5 ]] || fail "$1: $(lives "$document") lives, where 5 are due"
    ((infinite <= 40000 - 28800 && infinite > 40000 - 28800 - 120)) ||
        fail "$1: $infinite s of infinite lives left, where 40000 less 8 hours and the seconds played are"
    echo "$1: $(lives "$document") lives, $infinite s of infinite lives"
}

# A first start makes the player's document as it ends, once the game's data has loaded, which nothing outside the
# game can see and which takes longer on a busy machine: it is ended after longer and longer, at most two minutes in
# all. A start that fails ends the test at once.
echo 0 >"$MATCH3_ASLEEP"
for wait in 1 2 4 8 16 32 64; do
    LD_PRELOAD=$asleep "$game" --data-dir "$data" >>"$root/game.log" 2>&1 &
    pid=$!
    sleep "$wait"
    end
    ((failed)) && exit 1
    made && break
done
made || {
    fail "the first start made no player's document: $(cat "$root/game.log")"
    exit 1
}
# A player who has answered the welcome and seen the tutorials, which hold the saves back while they run, with 3
# lives, the next one due in 600 s, and 40000 s of infinite lives, who left a level by killing the game: the start
# settles it, which costs a life, and saves, which tells that the document has been read. The ends are kept on the
# clock that counts a sleep as well, in this boot of the machine, as a run of the game in it would have kept them.
now=$(date +%s)
infinite=$((now + 40000)) next=$((now + 600))
read -r booted _ </proc/uptime
boot=$(cat /proc/sys/kernel/random/boot_id)
lives="\"_timeStampInfiniteLives\":$infinite,\"_timeStampNextLive\":$next,\"_secondsLeftInfiniteLives\":40000"
lives+=",\"_secondsLeftNextLive\":600,\"_lastEndInfiniteLives\":$infinite,\"_lastEndNextLive\":$next"
lives+=",\"_bootEndInfiniteLives\":$((${booted%.*} + 40000)),\"_bootInfiniteLives\":\"$boot\""
lives+=",\"_bootEndNextLive\":$((${booted%.*} + 600)),\"_bootNextLive\":\"$boot\""
lives+=",\"_maxLives\":5,\"_cooldownBetweenLives\":900,\"_livesPrice\":300"
find_documents
for document in "${documents[@]}"; do
    sed -i -E -e "s/\"_lives\":\{[^}]*\}/\"_lives\":{$lives}/" \
        -e 's/"_name":"Lives","_amount":[0-9]*/"_name":"Lives","_amount":3/' \
        -e 's/"_legalVersion":"[^"]*"/"_legalVersion":"1"/' -e 's/"_wasOnMatch3":false/"_wasOnMatch3":true/' \
        -e 's/"_isCompleted":false/"_isCompleted":true/g' "$document"
done
run || exit 1
# Its first frames, and then the machine sleeps.
sleep 3
echo 28800 >"$MATCH3_ASLEEP"
# A few frames after the wake.
sleep 2
end
check "at the wake" 28800
# The calendar a day ahead of the time after the sleep, the clock that counts a sleep where it was.
echo "$((28800 + 86400)) 28800" >"$MATCH3_ASLEEP"
# Left in a level with infinite lives, which the start settles without a loss and saves.
find_documents
sed -i -e 's/"_wasOnMatch3":false/"_wasOnMatch3":true/' \
    -e 's/"_infiniteLivesAtLevelStart":false/"_infiniteLivesAtLevelStart":true/' "${documents[@]}"
run || exit 1
sleep 2
end
check "at a start in the same boot with the calendar a day ahead" 28800
exit $failed
