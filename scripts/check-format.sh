#!/usr/bin/env bash
# Checks that the C and C++ files git tracks follow .clang-format (clang-format
# 14) and names each one that does not; exits 1 when any would change.
#   scripts/check-format.sh            every tracked .c, .cpp and .h file
#   scripts/check-format.sh FILE...    only these
# Mend a file with `clang-format-14 -i FILE`, or only the lines a change
# touched with `git clang-format-14`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/usage.sh
. "$root/scripts/usage.sh"
answerHelp "$@"
for arg in "$@"; do
    case "$arg" in -*) usageError "unknown option '$arg'" ;; esac
done
command -v clang-format-14 >/dev/null || { echo "${0##*/}: clang-format-14 is not installed (scripts/ensure-packages.sh installs it)" >&2; exit 2; }
cd "$root"
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "${0##*/}: no such file: $file" >&2; exit 2; }
done
# clang-format names every file that would change, with the first place, on stderr.
unformatted=$(printf '%s\0' "${files[@]}" \
    | { xargs -0 -n 40 -P "$(nproc)" clang-format-14 --style="file:$root/.clang-format" --dry-run --Werror --ferror-limit=1 2>&1 >/dev/null || true; } \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "Not formatted as .clang-format says (clang-format-14 -i FILE mends one):"
    printf '  %s\n' $unformatted
    exit 1
fi
