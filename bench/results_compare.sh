#!/usr/bin/env bash
# Compares the results of every solve and ESAL key between an earlier commit and this tree:
# builds bench/results_dump in both (release), runs both on the same seeded inputs and diffs the
# output. Usage: bench/results_compare.sh <commit> [cases (3000)] [seed (1)] [screen-ranges]
# The earlier tree is exported to $KV_BASELINE_DIR (default /tmp/kv-results-<commit>) and given
# this results_dump.cpp and its build target; a tree without screens/solve_messages.h is built
# with -DKV_RESULTS_BASELINE (the store solves were then in calc/). Release builds keep warnings as
# warnings, as scripts/bench does (GCC 12 warns falsely inside std::string at -O3).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="${1:?usage: $0 <commit> [cases] [seed]}"
cases="${2:-3000}"
seed="${3:-1}"
ranges="${4:-}"
sha="$(git -C "$root" rev-parse --short "$commit")"
base="${KV_BASELINE_DIR:-/tmp/kv-results-$sha}"
if [ ! -f "$base/CMakeLists.txt" ]; then
    mkdir -p "$base"
    git -C "$root" archive "$sha" | tar -x -C "$base"
fi
cp "$root/bench/results_dump.cpp" "$base/bench/results_dump.cpp"
if ! grep -q results_dump "$base/bench/CMakeLists.txt"; then
    sed -n '/^# Results of every solve/,$p' "$root/bench/CMakeLists.txt" >>"$base/bench/CMakeLists.txt"
    if [ ! -f "$base/screens/solve_messages.h" ]; then
        echo 'target_compile_definitions(results_dump PRIVATE KV_RESULTS_BASELINE)' \
            >>"$base/bench/CMakeLists.txt"
    fi
fi
for tree in "$base" "$root"; do
    KV_BUILD_DIR="$tree/build-release" KV_BUILD_TYPE=Release KV_WERROR=OFF "$tree/scripts/build" \
        --target results_dump >/dev/null
done
out="$(mktemp -d)"
"$base/build-release/bench/results_dump" "$cases" "$seed" $ranges >"$out/before.txt"
"$root/build-release/bench/results_dump" "$cases" "$seed" $ranges >"$out/after.txt"
lines=$(wc -l <"$out/after.txt")
if cmp -s "$out/before.txt" "$out/after.txt"; then
    echo "identical: $cases input sets (seed $seed${ranges:+, $ranges}), $lines result lines"
    rm -rf "$out"
else
    echo "DIFFERENT ($out/before.txt, $out/after.txt):"
    diff "$out/before.txt" "$out/after.txt" | head -40
    exit 1
fi
