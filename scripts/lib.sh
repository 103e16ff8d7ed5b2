# shellcheck shell=bash
# Shared by scripts/run and scripts/test: installs what is missing, builds into a folder.
set -euo pipefail

KB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages of the named groups of scripts/packages.txt.
kb_packages() {
    local group
    for group in "$@"; do
        sed -n "s/^${group}:[[:space:]]*//p" "$KB_ROOT/scripts/packages.txt"
    done | tr ' ' '\n' | sed '/^$/d'
}

kb_ensure_packages() {
    local missing=() pkg
    for pkg in $(kb_packages "$@"); do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
        "${missing[@]}" >/dev/null
}

# kb_build DIR [cmake options...]; KB_JOBS caps the parallel jobs (every core by default)
kb_build() {
    local dir=$1
    shift
    cmake -S "$KB_ROOT" -B "$KB_ROOT/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$KB_ROOT/$dir" -j "${KB_JOBS:-$(nproc)}"
}
