# Sourced by the tests of this folder. `needs PROGRAM...` ends the test at once, with one line, when a program it calls
# is not on the PATH: a missing program is a gap in the machine, never a fault of the case that would have called it.
# Each program is named with the Debian package that brings it, which packages.txt lists and ./run installs.

declare -A packageOf=(
    [Xvfb]=xvfb
    [xdotool]=xdotool
    [xprop]=x11-utils
    [xwininfo]=x11-utils
    [pulseaudio]=pulseaudio
    [pactl]=pulseaudio-utils
    [import]=imagemagick
    [convert]=imagemagick
    [compare]=imagemagick
    [script]=bsdutils
    [timeout]=coreutils
)

needs() {
    local program name
    name=$(realpath "$0")
    name=${name#"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/"}
    for program in "$@"; do
        [[ -n ${packageOf[$program]:-} ]] || {
            echo "$name: needs $program, which tests/app/needs.sh knows no package of" >&2
            exit 1
        }
        command -v "$program" >/dev/null && continue
        echo "$name: needs $program (Debian package ${packageOf[$program]}); ./run installs it" >&2
        exit 1
    done
}
