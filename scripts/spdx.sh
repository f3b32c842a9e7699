#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source, CMake file and script of the tree starts with the project's
# SPDX licence line (after the "#!" line of a script, which has to stay first); with --add,
# puts the line in each file that has none. Prints the files that lack it and fails when any
# still does.
#
# Usage: scripts/spdx.sh [--add] [FOLDER]   (default FOLDER: the top of this source tree)
set -euo pipefail

licence="GPL-3.0-or-later"
add=false
if [ "${1:-}" = "--add" ]; then
    add=true
    shift
fi
root="${1:-$(dirname "${BASH_SOURCE[0]}")/..}"
cd "$root"

# The files of the tree: those git knows of (new ones included) in a git tree, else every file
# outside the build folders.
tree_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . \( -path ./build -o -path './obj-*' -o -path ./debian/runeprint \
            -o -path ./debian/.debhelper -o -path ./debian/tmp -o -path ./.git \) -prune \
            -o -type f -print | sed 's|^\./||'
    fi
}

# Sets comment to the comment form of a file, given its name and first line, or to nothing for
# files that carry no licence line.
comment_of() {
    comment=""
    case "$1" in
        *.cpp | *.h | *.c | *.h.in) comment="//" ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in) comment="#" ;;
        *.sh | *.bash | .ci/run | debian/rules) comment="#" ;;
        *) [[ "$2" != "#!"* ]] || comment="#" ;;
    esac
}

missing=0
while IFS= read -r file; do
    [ -f "$file" ] || continue
    # The first lines, read without a process per file: the tree has hundreds.
    top=()
    while [ ${#top[@]} -lt 5 ] && IFS= read -r text; do top+=("$text"); done <"$file"
    top+=("" "")
    comment_of "$file" "${top[0]}"
    [ -n "$comment" ] || continue
    line="$comment SPDX-License-Identifier: $licence"
    # The line goes first, or second after a "#!" line.
    at=1
    [[ "${top[0]}" != "#!"* ]] || at=2
    [ "${top[$((at - 1))]}" = "$line" ] && continue
    if $add && [[ "${top[*]}" != *SPDX-License-Identifier* ]]; then
        if [ "$at" -eq 1 ]; then
            { printf '%s\n' "$line"; cat "$file"; } >"$file.spdx"
        else
            { printf '%s\n%s\n' "${top[0]}" "$line"; tail -n +2 "$file"; } >"$file.spdx"
        fi
        # Keeps the file's mode (a script stays executable).
        cat "$file.spdx" >"$file"
        rm "$file.spdx"
        echo "added: $file"
        continue
    fi
    echo "no SPDX line \"$line\" on line $at: $file"
    missing=$((missing + 1))
done < <(tree_files | sort)

if [ "$missing" -gt 0 ]; then
    echo "$missing files without the licence line; scripts/spdx.sh --add puts it in" \
        "(a file with another SPDX line is left for a person to fix)" >&2
    exit 1
fi
