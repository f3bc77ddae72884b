#!/bin/sh
# Runs the game binary the way a player or CI does and checks how it ends.
#   qbl_smoke_test.sh BINARY CASE
# CASE: headless | second-instance | sigterm | crash
# Each case gets fresh user folders under $TMPDIR so runs never share a lock.
set -u
qbl=$1
case_name=$2
home=$(mktemp -d "${TMPDIR:-/tmp}/qbl-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
unset APPDATA
# The program ends through _exit, which LeakSanitizer does not see.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

fail() { echo "FAIL: $*"; exit 1; }

# Waits until the file holds the text (at most 60 s).
wait_for() {
    i=0
    while ! grep -q "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt 600 ] && return 1
        sleep 0.1
    done
}

case $case_name in
headless)
    out="$home/out.txt"
    "$qbl" +screen:null +user:ci +frames:600 +log:1 +seed:7 >"$out" 2>&1
    code=$?
    cat "$out"
    [ $code -eq 0 ] || fail "exit code $code"
    order=$(grep -o 'start-up log record [0-9]*' "$out" | awk '{print $4}' | tr '\n' ' ')
    [ "$order" = "2769 2774 2775 2776 2778 " ] || fail "start-up records \"$order\""
    grep -q '^qbl: ' "$out" || fail "no summary line"
    ;;
second-instance)
    "$qbl" +screen:null +user:ci >"$home/first.txt" 2>&1 &
    first=$!
    wait_for "$home/first.txt" 'start-up log record\|^qbl: running' || { kill -9 $first; fail "first copy never booted"; }
    start=$(date +%s)
    "$qbl" +screen:null +user:ci >"$home/second.txt" 2>&1
    code=$?
    elapsed=$(( $(date +%s) - start ))
    kill -0 $first 2>/dev/null || fail "the first copy ended"
    kill -TERM $first
    wait $first
    [ $code -eq 0 ] || fail "second copy exit code $code"
    [ $elapsed -le 2 ] || fail "second copy took ${elapsed}s"
    ;;
sigterm)
    "$qbl" +screen:null +user:ci >"$home/out.txt" 2>&1 &
    pid=$!
    wait_for "$home/out.txt" '^qbl: running' || { kill -9 $pid; cat "$home/out.txt"; fail "never reached the main loop"; }
    kill -TERM $pid
    wait $pid
    code=$?
    cat "$home/out.txt"
    [ $code -eq 0 ] || fail "exit code $code after SIGTERM"
    ;;
crash)
    "$qbl" +screen:null +user:ci +debugcrash:1 >"$home/out.txt" 2>&1
    code=$?
    [ $code -ne 0 ] || fail "a crash ended with exit code 0"
    report="$home/config/Velmora/QBL ZJ15/CrashReport.txt"
    [ -f "$report" ] || report=$(find "$home" -name CrashReport.txt | head -n 1)
    [ -n "$report" ] && [ -f "$report" ] || fail "no crash report"
    head -c 1 "$report" | grep -q '{' || fail "report does not start with the build tag"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
