#!/usr/bin/env bash
# Runs the layer check over a tree of known faults: each fault is reported, nothing else is.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$("$here/../../scripts/check-layers" "$here/layer_faults")"
rc=$?
expected=(
    'calc/upward.cpp:2: calc may not include "screens/form.h"'
    'calc/uses_qt.h:2: calc builds without Qt but includes <QString>'
    'calc/shows_message.cpp:2: calc shows no message but includes "platform/sys/dialogs.h"'
    'design/sideways.cpp:2: design may not include "traffic/traffic_screen.h"'
    'updater/reach.cpp:2: updater may not include "store/globals.h"'
    'common/bare.h:2: include "values.h" names no folder'
    'platform/vb/sibling.h:2: platform/vb may not include "platform/db/database.h"'
    'tests/silent_wait.cpp:3: a QtTest check passes under gtest when it fails; use ASSERT_TRUE(QTest::qWaitFor(...))'
)
status=0
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; status=1; }
for line in "${expected[@]}"; do
    grep -qxF "$line" <<<"$out" || { echo "not reported: $line"; status=1; }
done
if [ "$(grep -c . <<<"$out")" -ne "${#expected[@]}" ]; then
    echo "reported more than the known faults:"; echo "$out"; status=1
fi
exit $status
