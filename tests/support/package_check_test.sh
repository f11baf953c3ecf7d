#!/usr/bin/env bash
# Leaves the OpenGL development package out of the set-up list: the package check must fail and
# name it, since Qt Charts' CMake package needs Qt6OpenGL from it.
set -uo pipefail
root="$1" build="$2"
mapfile -t list < <("$root/scripts/setup" --list | grep -vx libqt6opengl6-dev)
if out="$("$root/scripts/check-packages" "$build" "${list[@]}" 2>&1)"; then
    echo "the check passed without libqt6opengl6-dev"
    exit 1
fi
echo "$out"
grep -q "Qt6OpenGL comes from libqt6opengl6-dev" <<<"$out"
