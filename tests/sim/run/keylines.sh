# shellcheck shell=bash
# The key lines that scripts/run reads from its standard input, sourced by
# the script (and by the run's tests); it needs the script's pause, nap.
#
# A read with a time-out must never be the one that takes a line: when the
# time runs out while bash reads a line, it reports the time-out with only
# part of what it took (the newline, or the line's first characters, already
# gone from the input), and two lines arrive as one ("menu" and "4" as
# "m4"). The wait for input therefore only asks whether something is there
# (read -t 0, which takes nothing); the line is read without a time-out,
# whole. From a terminal that is at once: its line discipline hands out
# nothing before the newline. From a pipe it waits for the rest of a line
# written in pieces.

# key_line_read STEP STEPS: waits up to STEPS pauses of STEP seconds for
# input and then reads one line into key_line. Status 0: a line; 1: the
# input ended (a last piece without newline is dropped); 2: nothing came.
# shellcheck disable=SC2034 # key_line is the caller's
key_line_read() {
    local step=$1 steps=$2 waited
    key_line=""
    # No input at all (closed) ends it as an ended input does.
    [ -e /dev/stdin ] || return 1
    for ((waited = 0; ; waited++)); do
        if read -r -t 0; then
            IFS= read -r key_line && return 0
            key_line=""
            return 1
        fi
        [ "$waited" -lt "$steps" ] || return 2
        nap "$step"
    done
}
