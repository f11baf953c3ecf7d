#!/usr/bin/env bash
# Runs the format check over a small tree: the badly laid out file is named, the tidy one is not.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cp "$here/../../.clang-format" "$tree/"
mkdir -p "$tree/calc"
printf 'int Tidy(int a) {\n    return a + 1;\n}\n' >"$tree/calc/tidy.cpp"
printf 'int  Untidy( int a ){return a+1;}\n' >"$tree/calc/untidy.cpp"
out="$("$here/../../scripts/check-format" "$tree")"
rc=$?
status=0
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; status=1; }
grep -qxF "not formatted: calc/untidy.cpp" <<<"$out" || { echo "untidy file not named"; status=1; }
if grep -q "tidy.cpp" <<<"$(grep -v untidy <<<"$out")"; then echo "tidy file named"; status=1; fi
exit $status
