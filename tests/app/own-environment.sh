# Sourced first by the tests of this folder: the games that they start take no video or sound driver, renderer,
# display or sound server from the environment of whoever runs the suite, only what each test sets itself.
# shellcheck disable=SC2046 # the names of variables hold no spaces
unset DISPLAY WAYLAND_DISPLAY $(compgen -e SDL_) $(compgen -e PULSE_)
