#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh on a small tree: the check names the files without the line and fails, --add
# puts the line first (second after "#!") in the comment form of each kind of file, keeps a
# script executable, leaves other files and a file with another licence alone, and a second
# --add changes nothing.
set -euo pipefail
spdx="$(realpath "$1")"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$tree"
git init -q .
mkdir -p src cmake scripts docs
printf 'int main() { return 0; }\n' >src/main.cpp
printf '#pragma once\n' >src/main.h
printf 'project(X)\n' >CMakeLists.txt
printf 'set(A 1)\n' >cmake/Thing.cmake
printf '#!/bin/sh\necho hi\n' >scripts/run.sh
chmod +x scripts/run.sh
printf '#!/usr/bin/env python3\nprint(1)\n' >scripts/tool
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint x;\n' >src/done.cpp
printf '// SPDX-License-Identifier: MIT\nint y;\n' >src/other.cpp
printf 'Read me\n' >docs/notes.md
printf 'ignored\n' >src/ignored.cpp
printf 'src/ignored.cpp\n' >.gitignore

if out="$("$spdx" . 2>&1)"; then fail "the check passed on files without the line"; fi
for file in src/main.cpp src/main.h CMakeLists.txt cmake/Thing.cmake scripts/run.sh \
    scripts/tool src/other.cpp; do
    grep -qF ": $file" <<<"$out" || fail "the check did not name $file: $out"
done
for file in src/done.cpp docs/notes.md src/ignored.cpp; do
    ! grep -qF ": $file" <<<"$out" || fail "the check named $file: $out"
done

"$spdx" --add . >/dev/null 2>&1 && fail "--add passed although src/other.cpp has another licence"
expect() { # FILE LINE_NUMBER TEXT
    [ "$(sed -n "$2p" "$1")" = "$3" ] || fail "$1 line $2 is '$(sed -n "$2p" "$1")', not '$3'"
}
cpp='// SPDX-License-Identifier: GPL-3.0-or-later'
sh='# SPDX-License-Identifier: GPL-3.0-or-later'
expect src/main.cpp 1 "$cpp"
expect src/main.cpp 2 'int main() { return 0; }'
expect src/main.h 1 "$cpp"
expect CMakeLists.txt 1 "$sh"
expect cmake/Thing.cmake 1 "$sh"
expect scripts/run.sh 1 '#!/bin/sh'
expect scripts/run.sh 2 "$sh"
expect scripts/run.sh 3 'echo hi'
expect scripts/tool 2 "$sh"
[ -x scripts/run.sh ] || fail "scripts/run.sh is no longer executable"
[ "$(cat src/other.cpp)" = $'// SPDX-License-Identifier: MIT\nint y;' ] || fail "src/other.cpp changed"
[ "$(cat docs/notes.md)" = 'Read me' ] || fail "docs/notes.md changed"
[ "$(grep -c SPDX src/done.cpp)" -eq 1 ] || fail "src/done.cpp got a second line"

rm src/other.cpp
"$spdx" . >/dev/null || fail "the check failed after --add"
before="$(cat src/main.cpp scripts/run.sh CMakeLists.txt | md5sum)"
"$spdx" --add . >/dev/null || fail "a second --add failed"
[ "$(cat src/main.cpp scripts/run.sh CMakeLists.txt | md5sum)" = "$before" ] \
    || fail "a second --add changed the files"
echo "PASS"
