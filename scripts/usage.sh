# shellcheck shell=bash
# Sourced by the project's scripts at their top, before they start anything:
# the comment at the head of a script is its usage.
#   answerHelp "$@"      -h or --help among the arguments: prints the usage, exit 0
#   takeArguments N "$@" answerHelp, and more than N arguments are a usage error
#   usageError WHY...    prints why and how to call the script on stderr, exit 2
#   refuseOptionAsFolder "${1:-}"   the script's first argument is a build folder
# A script that defines usageMore has it add to the usage what its head cannot
# know (the names found in the checkout, say).

scriptUsage() {   # the script's head comment, after its #! line, without the '# '
    awk 'NR == 1 && /^#!/ { next } /^#/ { sub (/^# ?/, ""); print; next } { exit }' "$0"
    if declare -F usageMore >/dev/null; then usageMore; fi
}

answerHelp() {
    local word
    for word in "$@"; do
        case "$word" in
            -h|--help) scriptUsage; exit 0 ;;
        esac
    done
}

usageError() {
    {
        echo "${0##*/}: $*"
        # The head's indented lines that call the script.
        awk -v name="${0##*/}" '/^#   / && index ($0, name) { sub (/^#  /, "usage:"); print }' "$0"
        if declare -F usageMore >/dev/null; then usageMore; fi
        echo "(${0##*/} --help says more)"
    } >&2
    exit 2
}

takeArguments() {
    local most=$1
    shift
    answerHelp "$@"
    [ $# -le "$most" ] || usageError "takes at most $most argument(s), not $#"
}

# A first argument that names a build folder is no option.
refuseOptionAsFolder() {
    case "${1:-}" in -*) usageError "the first argument is the build folder, not '$1'" ;; esac
}

# isCount WORD [LEAST]: a whole number, LEAST (default 0) or more
isCount() { [[ "$1" =~ ^[0-9]+$ ]] && ((10#$1 >= ${2:-0})); }
