#!/usr/bin/env bash
# Starts the game, whose path is the argument, with each kind of mistake on its command line.
set -u
game=$1
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
failed=0

refuses() {
    local message=$1 output status
    shift
    output=$(timeout 60 "$game" "$@" 2>&1)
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
refuses "cannot write to the data folder /dev/null/data: Not a directory" --data-dir /dev/null/data
long=$XDG_DATA_HOME/$(printf 'a%.0s' {1..300})
refuses "cannot write to the data folder $long: its path, or a name in it, is longer than the system allows" \
    --data-dir "$long"
long=$XDG_DATA_HOME$(printf '/%0200d' {1..25})
refuses "cannot write to the data folder $long: its path, or a name in it, is longer than the system allows" \
    --data-dir "$long"
exit $failed
