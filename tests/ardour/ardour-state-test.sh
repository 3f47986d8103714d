#!/bin/bash
# The plug-in in a real Ardour 7, headless (ardour7-lua, dummy backend): a program chosen from
# Ardour's preset list, eight parameters changed on top of it, the session saved and opened in a
# fresh process, as saved and with only the plug-in's own state chunk left. Every value must come
# back.
#
#   ardour-state-test.sh <VST3 bundle> [program name, default "Factory 1"]
#
# Exit 0: passed; 1: failed (the reason on the last line); 77: Ardour is not installed.
set -u
BUNDLE=$1
PROGRAM=${2:-Factory 1}
HERE=$(cd "$(dirname "$0")" && pwd)
LUA=$HERE/lua

command -v ardour7-lua >/dev/null || { echo "ardour-state-test: skipped, no ardour7-lua (Debian's ardour)"; exit 77; }
SCANNER=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$SCANNER" ] || { echo "ardour-state-test: skipped, no $SCANNER"; exit 77; }
[ -d "$BUNDLE" ] || { echo "ardour-state-test: FAIL no bundle at $BUNDLE"; exit 1; }
# Ardour knows a scanned plug-in by the absolute path of its bundle.
BUNDLE=$(cd "$BUNDLE" && pwd)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ardour-state-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# Ardour's configuration and plug-in cache of this run only; the bundle is found where it was built.
export XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
export VST3_PATH=$(dirname "$BUNDLE")

fail() {
	echo "ardour-state-test: FAIL $*"
	exit 1
}

run_lua() { # <log> <script> args...
	local log=$1 script=$2
	shift 2
	timeout -k 10 120 ardour7-lua "$LUA/$script" "$LUA/common.lua" "$@" >"$log" 2>&1
	local rc=$?
	grep '^DIFFERS' "$log"
	[ $rc -eq 124 ] && fail "$script timed out"
	return $rc
}

# ardour7-lua only reads the scan cache; Ardour's own scanner writes it, as the GUI would.
scan() {
	LD_LIBRARY_PATH=/usr/lib/ardour7 timeout -k 10 60 "$SCANNER" -f "$BUNDLE" >"$WORK/scan.log" 2>&1 \
		|| fail "the VST3 scanner failed: $(tail -n 1 "$WORK/scan.log")"
}

session=$WORK/session
scan
if ! run_lua "$WORK/save.log" save.lua "$session" "$WORK/values" "$PROGRAM"; then
	# A bundle written in the same second as the scan cache can look newer than the cache.
	grep -q 'does not know' "$WORK/save.log" || fail "$(grep -o 'ARDOUR-TEST-FAIL.*' "$WORK/save.log" | head -1)"
	sleep 2
	rm -rf "$session"
	scan
	run_lua "$WORK/save.log" save.lua "$session" "$WORK/values" "$PROGRAM" \
		|| fail "$(grep -o 'ARDOUR-TEST-FAIL.*' "$WORK/save.log" | head -1)"
fi

grep -q 'last-preset-label="'"$PROGRAM"'"' "$session/state.ardour" || fail "Ardour did not note the chosen program"
grep -q '<chunk>' "$session/state.ardour" || fail "the session holds no state chunk"

run_lua "$WORK/check1.log" check.lua "$session" "$WORK/values" \
	|| fail "as saved: $(grep -o 'ARDOUR-TEST-FAIL.*' "$WORK/check1.log" | head -1)"

# Without Ardour's own copy of each value only the plug-in's state chunk can bring them back.
cp -a "$session" "$WORK/chunk-only"
sed -i '/type="vst3"/,/<\/Processor>/{/<Port id="[0-9]*" value=/d;/<Controllable .*parameter="[0-9]*"/d}' \
	"$WORK/chunk-only/state.ardour"
! grep -q '<Port id="[0-9]*" value=' "$WORK/chunk-only/state.ardour" || fail "could not strip Ardour's values"
run_lua "$WORK/check2.log" check.lua "$WORK/chunk-only" "$WORK/values" \
	|| fail "chunk only: $(grep -o 'ARDOUR-TEST-FAIL.*' "$WORK/check2.log" | head -1)"

echo "ardour-state-test: OK \"$PROGRAM\" and eight edits came back, as saved and from the chunk alone"
