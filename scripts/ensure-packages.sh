#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing.
# A second run finds nothing missing and needs neither root nor the network.
#   scripts/ensure-packages.sh      takes no arguments
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/usage.sh
. "$here/usage.sh"
takeArguments 0 "$@"

export LC_ALL=C
mapfile -t wanted < <(grep -Ev '^\s*(#|$)' "$here/packages.txt" | awk '{ print $1 }' | sort -u)
# One question to dpkg for the whole list (one per package took seconds): the
# packages it has installed ("ii"); the others are missing, also one removed
# with its configuration left.
mapfile -t missing < <(comm -23 <(printf '%s\n' "${wanted[@]}") \
    <(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null | awk '$1 == "ii" { print $2 }' | sort -u))
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${#missing[@]} missing package(s): ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
