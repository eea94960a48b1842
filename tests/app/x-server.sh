# Sourced by the tests of this folder that need a display. `start_x_server ROOT` starts an X server of its own, with
# its number written to a file in ROOT, adds its pid to `pids` and exports its DISPLAY. Without -noreset the server
# starts anew each time its last client leaves, as each look at its windows does, and drops a client that connects
# meanwhile: a game that came then would find no display to show its window or its box on.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 600); do
        [[ -s $1/display ]] && break
        sleep 0.1
    done
    export DISPLAY=:$(cat "$1/display")
}
