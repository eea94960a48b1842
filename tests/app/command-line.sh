#!/usr/bin/env bash
# Starts the game, whose path is the argument, with each kind of mistake on its command line.
set -u
source "$(dirname "$0")/own-environment.sh"
source "$(dirname "$0")/needs.sh"
needs timeout
game=$1
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
# No line may wait on the box that shows it to a player without a terminal: SDL's dummy driver shows none.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0
# What `refuses` changes in the environment of the game.
environment=()

refuses() {
    local message=$1 output status
    shift
    output=$(timeout 60 env "${environment[@]}" "$game" "$@" 2>&1)
    status=$?
    if [[ $status != 1 || $output != "match3: $message" ]]; then
        echo "$*: expected \"$message\", got status $status and \"$output\""
        failed=1
    fi
}

refuses "unknown option --bogus; try --help" --bogus
refuses "--level needs a value" --level
refuses "--data-dir needs a value" --data-dir ""
refuses "there is no content folder $XDG_DATA_HOME/none" --content "$XDG_DATA_HOME/none"
: >"$XDG_DATA_HOME/file"
refuses "the content folder $XDG_DATA_HOME/file is not a folder" --content "$XDG_DATA_HOME/file"
refuses "cannot write to the data folder /dev/null/data: Not a directory" --data-dir /dev/null/data
long=$XDG_DATA_HOME/$(printf 'a%.0s' {1..300})
refuses "cannot write to the data folder $long: its path, or a name in it, is longer than the system allows" \
    --data-dir "$long"
long=$XDG_DATA_HOME$(printf '/%0200d' {1..25})
refuses "cannot write to the data folder $long: its path, or a name in it, is longer than the system allows" \
    --data-dir "$long"
ln -s loop "$XDG_DATA_HOME/loop"
refuses "cannot read the content folder $XDG_DATA_HOME/loop: Too many levels of symbolic links" \
    --content "$XDG_DATA_HOME/loop"

# The data folder from the environment: a relative XDG_DATA_HOME is ignored, a HOME that is relative or not there refused.
environment=(-u XDG_DATA_HOME HOME=relative/home)
refuses "HOME is not absolute: relative/home; give --data-dir"
environment=(XDG_DATA_HOME=relative/data HOME=relative/home)
refuses "HOME is not absolute: relative/home, and XDG_DATA_HOME is ignored, as it is not absolute: relative/data; give --data-dir"
environment=(-u HOME XDG_DATA_HOME=relative/data)
refuses "HOME is not set, and XDG_DATA_HOME is ignored, as it is not absolute: relative/data; give --data-dir"
environment=(-u XDG_DATA_HOME HOME="$XDG_DATA_HOME/gone/home")
refuses "HOME is $XDG_DATA_HOME/gone/home, which cannot be used: No such file or directory; give --data-dir"
if [[ -e $XDG_DATA_HOME/gone ]]; then
    echo "a HOME that is not there was made"
    failed=1
fi
environment=()

# A damaged file in a stacked content folder ends the start with the line that names it and its key, as --level does,
# and no login error is shown in its place: the first level is read while the player logs in.
stacked=$XDG_DATA_HOME/stacked
mkdir -p "$stacked/Levels"
where="$stacked/Levels/001.json (with Levels/_Easy, Levels/_Base)"
damage() {
    printf '{"$extends": "Levels/_Easy", "id": 1, %s, "grid": ["..."]}' "$1" >"$stacked/Levels/001.json"
}
damage '"maxMoves": "many"'
refuses "$where: maxMoves: expected a whole number, found \"many\"" --content "$stacked" --data-dir "$XDG_DATA_HOME/game"
refuses "$where: maxMoves: expected a whole number, found \"many\"" --content "$stacked" --level Levels/001
damage '"moves": 20'
keys="id, maxMoves, difficulty, backgroundTemplate, gravityHints, width, height, description, slots, seed, lastSeed"
refuses "$where: moves: unknown key; expected one of $keys, availablePieces, groups, stages" \
    --content "$stacked" --data-dir "$XDG_DATA_HOME/game"

# Help that cannot be written is a failure, as any other output that is lost.
output=$(timeout 60 "$game" --help 2>&1 >/dev/full)
status=$?
if [[ $status != 1 || $output != "match3: cannot write the help to standard output" ]]; then
    echo "--help >/dev/full: expected status 1 and one line, got status $status and \"$output\""
    failed=1
fi
# Without a display the line names the one that was asked for, and says nothing of a Wayland folder.
for display in "" :9999; do
    output=$(DISPLAY=$display SDL_VIDEODRIVER= timeout 60 env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
        "$game" --data-dir "$XDG_DATA_HOME/data" 2>&1)
    status=$?
    expected="match3: Cannot open a window${display:+ on the display $display}"
    [[ -z $display ]] && expected+=" (DISPLAY names no display)"
    if [[ $status != 1 || $output != "$expected: "* || $output == *$'\n'* ]]; then
        echo "DISPLAY=$display: expected status 1 and one line \"$expected: ...\", got status $status and \"$output\""
        failed=1
    fi
done
exit $failed
