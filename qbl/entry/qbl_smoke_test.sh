#!/bin/sh
# Runs the game binary the way a player or CI does and checks how it ends.
#   qbl_smoke_test.sh BINARY CASE
# CASE: headless | heap-checks | broken-roster | second-instance | sigterm | crash | egl | sdl | simseason | game | frontend
# The sdl case needs xvfb-run and ends with 77 (skipped) without it.
# Each case gets fresh user folders under $TMPDIR so runs never share a lock.
set -u
qbl=$1
case_name=$2
if [ "$case_name" = sdl-in-display ]; then
    # Run again by the sdl case inside its display: its folders are kept.
    home=$3
else
    home=$(mktemp -d "${TMPDIR:-/tmp}/qbl-smoke.XXXXXX")
    trap 'rm -rf "$home"' EXIT
    mkdir -p "$home/data" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
fi
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
unset APPDATA
# The program ends through _exit, which LeakSanitizer does not see.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# How many times slower than an optimised sanitizer build this build boots
# (an unoptimised build: about 4); every wait below stretches by it.
slowness=${KZ_SMOKE_SLOWNESS:-1}

fail() { echo "FAIL: $*"; exit 1; }

# Waits until the file holds the text (at most 240 s times the slowness: a
# loaded two-core machine runs the sanitized boot slowly).
wait_for() {
    i=0
    while ! grep -q "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt $((2400 * slowness)) ] && return 1
        sleep 0.1
    done
}

case $case_name in
heap-checks)
    # The headless run with every heap checked whole before each allocation
    # and free: a block operation that bypasses a heap's lock, or a write
    # outside a block, stops the run at the next check. exec drops the exit
    # trap, so this run's own folders go first; the headless run makes its own.
    rm -rf "$home"
    KZHEAP_DEBUG_LEVEL=10 exec sh "$0" "$qbl" headless
    ;;
headless)
    out="$home/out.txt"
    "$qbl" +screen:null +user:ci +frames:60 +log:1 +seed:7 >"$out" 2>&1
    code=$?
    cat "$out"
    [ $code -eq 0 ] || fail "exit code $code"
    order=$(grep -o 'start-up log record [0-9]*' "$out" | awk '{print $4}' | tr '\n' ' ')
    [ "$order" = "2769 2774 2775 2776 2778 " ] || fail "start-up records \"$order\""
    grep -q '^qbl: language' "$out" || fail "no summary line"
    # The build's roster and global packages reached the game.
    grep -q 'roster bound: 30 league teams, [1-9][0-9]* players' "$out" || fail "the roster was not bound"
    grep -q 'packages missing' "$out" && fail "a global package is missing"
    # The layouts and script modules the UI tools built loaded and reached the UI.
    grep -q 'UI packages loaded uitest.iff, angelscript_test.iff' "$out" || fail "the UI packages did not load"
    ;;
broken-roster)
    # The game's folder with every package but a roster cut short: the boot
    # names the fault, runs on without a roster and ends cleanly.
    game="$home/game"
    mkdir -p "$game"
    cp "$(dirname "$qbl")"/*.iff "$game/"
    head -c 1000 "$(dirname "$qbl")/roster.iff" >"$game/roster.iff"
    "$qbl" +screen:null +user:ci +frames:30 +gamedir:"$game" >"$home/out.txt" 2>&1
    code=$?
    cat "$home/out.txt"
    [ $code -eq 0 ] || fail "exit code $code"
    grep -q 'roster not bound (roster.iff: ' "$home/out.txt" || fail "the summary does not name the roster's fault"
    grep -q '^qbl: roster not loaded: roster.iff: ' "$home/out.txt" || fail "the boot did not report the roster's fault"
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
egl)
    # Off-screen OpenGL on the software rasteriser: a failed context is fatal,
    # so a clean end with frames drawn means they went through GL. The boot
    # screens advance by frames, which the software rasteriser draws slowly:
    # once the GL driver is loaded the run is ended, and the frame the quit
    # request meets is drawn through GL like any other.
    export LIBGL_ALWAYS_SOFTWARE=1
    "$qbl" +screen:egl +user:ci >"$home/out.txt" 2>&1 &
    pid=$!
    i=0
    until grep -q 'swrast\|gallium\|llvmpipe' "/proc/$pid/maps" 2>/dev/null; do
        i=$((i + 1))
        kill -0 $pid 2>/dev/null || break
        [ $i -gt $((2400 * slowness)) ] && { kill -9 $pid; cat "$home/out.txt"; fail "the GL driver never loaded"; }
        sleep 0.1
    done
    kill -TERM $pid 2>/dev/null
    wait $pid
    code=$?
    cat "$home/out.txt"
    [ $code -eq 0 ] || fail "exit code $code"
    drawn=$(sed -n 's/.* \([0-9]*\) frames drawn.*/\1/p' "$home/out.txt")
    [ -n "$drawn" ] && [ "$drawn" -ge 1 ] || fail "no frame drawn (\"$drawn\")"
    ;;
sdl)
    command -v xvfb-run >/dev/null 2>&1 || { echo "SKIP: xvfb-run is missing"; exit 77; }
    export LIBGL_ALWAYS_SOFTWARE=1
    xvfb-run -a -s "-screen 0 1280x720x24" sh "$0" "$qbl" sdl-in-display "$home"
    code=$?
    cat "$home/out.txt" 2>/dev/null
    [ $code -eq 0 ] || fail "windowed run failed ($code)"
    ;;
sdl-in-display)
    # Inside the virtual display. First the splash: nobody presses a button,
    # so it stays up; a grab of the display must show the painted splash.
    if command -v xwd >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1; then
        here=$(cd "$(dirname "$0")" && pwd)
        splash="$here/../../data/boot/splash.txt"
        "$qbl" +screen:sdl >"$home/splash-out.txt" 2>&1 &
        pid=$!
        i=0
        until xwininfo -name "QBL ZJ15" >"$home/splash-window.txt" 2>/dev/null; do
            i=$((i + 1))
            [ $i -gt $((2400 * slowness)) ] && { kill -9 $pid; cat "$home/splash-out.txt"; fail "no splash window"; }
            sleep 0.1
        done
        left=$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' "$home/splash-window.txt")
        top=$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' "$home/splash-window.txt")
        width=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' "$home/splash-window.txt")
        height=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' "$home/splash-window.txt")
        # The first frames may still be black: grab until the splash shows.
        i=0
        until xwd -root -silent >"$home/splash.xwd" 2>/dev/null &&
            python3 "$here/qbl_screenshot_check.py" "$home/splash.xwd" "$splash" "$left" "$top" "$width" "$height" \
                >"$home/splash-check.txt" 2>&1; do
            i=$((i + 1))
            [ $i -gt $((240 * slowness)) ] && { kill -9 $pid; cat "$home/splash-check.txt" "$home/splash-out.txt"; fail "the splash's pixels never showed"; }
            sleep 0.5
        done
        cat "$home/splash-check.txt"
        kill -TERM $pid
        wait $pid
        code=$?
        [ $code -eq 0 ] || { cat "$home/splash-out.txt"; fail "exit code $code after SIGTERM on the splash"; }
    else
        echo "note: xwd, xwininfo or python3 is missing, the splash's pixels are not checked"
    fi
    # Then a started game: the window must show up with its caption and size
    # while the game boots, and the game must end cleanly on SIGTERM. A quit
    # ends the boot screens at once, so the run stops as soon as the checks
    # are done instead of sitting through the boot screens.
    "$qbl" +screen:sdl +user:ci >"$home/out.txt" 2>&1 &
    pid=$!
    if [ -n "${splash:-}" ]; then
        # The boot screens run before the main loop: the first one shows the
        # first logo for 5 s of frames.
        # The watcher grabs and checks in one process, as fast as the machine
        # allows, until the logo shows or the main loop has started.
        logo="$here/../../data/boot/logo1.txt"
        if ! timeout $((240 * slowness)) python3 "$here/qbl_screenshot_check.py" --watch "$home/out.txt" \
            "qbl: running" "$logo" "$left" "$top" "$width" "$height" >"$home/boot-check.txt" 2>&1; then
            kill -0 $pid 2>/dev/null || { cat "$home/out.txt"; fail "the game ended during the boot screens"; }
            kill -9 $pid
            cat "$home/boot-check.txt"
            fail "the first boot screen never showed"
        fi
        echo "the first boot screen showed"
    fi
    if command -v xwininfo >/dev/null 2>&1; then
        i=0
        until xwininfo -root -tree >"$home/windows.txt" 2>&1 && grep -q '"QBL ZJ15"' "$home/windows.txt"; do
            i=$((i + 1))
            [ $i -gt $((600 * slowness)) ] && { kill -9 $pid; cat "$home/windows.txt"; fail "no window captioned QBL ZJ15"; }
            sleep 0.1
        done
        grep '"QBL ZJ15"' "$home/windows.txt" | grep -q ' 1280x720+' || { kill -9 $pid; cat "$home/windows.txt"; fail "window not 1280x720"; }
    else
        echo "note: xwininfo is missing, the window's caption and size are not checked"
        wait_for "$home/out.txt" '^qbl: running' || { kill -9 $pid; fail "never reached the main loop"; }
    fi
    kill -TERM $pid
    wait $pid
    code=$?
    [ $code -eq 0 ] || fail "exit code $code after SIGTERM"
    grep -q ' [1-9][0-9]* frames drawn' "$home/out.txt" || fail "no frame drawn"
    ;;
game)
    # What "make run" does without a display: one headless game of four
    # one-minute periods after the boot; the summary line reports it set up
    # and ended with its score, and the program ends cleanly.
    out="$home/game.txt"
    "$qbl" +screen:null +user:ci +game:1 +quarter:1 +seed:7 >"$out" 2>&1
    code=$?
    cat "$out"
    [ $code -eq 0 ] || fail "exit code $code"
    grep '^qbl: language' "$out" | grep -q 'games played: 1 (game 1: 25 v 10 set up and ended [0-9]*-[0-9]*)' ||
        fail "the summary line does not report the game"
    "$qbl" +game:1 +quarter:13 >/dev/null 2>&1
    [ $? -eq 2 ] || fail "a period of 13 minutes was accepted"
    ;;
frontend)
    # The road through the front end without a person: the start-up screen
    # runs to the home menu, where the scripted device presses the quick-game
    # tile, which opens the quick-game landing.
    here=$(cd "$(dirname "$0")" && pwd)
    out="$home/frontend.txt"
    "$qbl" +screen:null +user:ci +frames:2500 +input:"$here/frontend_path.input" >"$out" 2>&1
    code=$?
    cat "$out"
    [ $code -eq 0 ] || fail "exit code $code"
    grep '^qbl: language' "$out" | grep -q '; top menu 0x6932b8cf;' || fail "the front end did not reach the quick-game landing"
    "$qbl" +input:/nonexistent/road.input >/dev/null 2>&1
    [ $? -eq 2 ] || fail "a missing input script was accepted"
    ;;
simseason)
    # A whole simulated season of league 7, twice: the same seed writes the
    # same report; another seed writes another; an option value above 1 is refused.
    "$qbl" +simseason:1 +seed:7 >"$home/season7a.txt" 2>&1 || fail "exit code $? for seed 7"
    "$qbl" +simseason:1 +seed:7 >"$home/season7b.txt" 2>&1 || fail "exit code $? for seed 7 again"
    cmp -s "$home/season7a.txt" "$home/season7b.txt" || fail "the same seed wrote different reports"
    rows=$(grep -c ' W *[0-9]* L *[0-9]* ' "$home/season7a.txt")
    [ "$rows" -eq 30 ] || { cat "$home/season7a.txt"; fail "$rows standings rows"; }
    records=$(grep -o ' W *[0-9]* L *[0-9]* ' "$home/season7a.txt" | awk '{w += $2; if ($2 + $4 != 82) bad++} END {print w, bad + 0}')
    [ "$records" = "1230 0" ] || fail "wins and games: $records"
    leaders=$(grep -c '^  5\. ' "$home/season7a.txt")
    [ "$leaders" -eq 8 ] || fail "$leaders leader lists of five"
    "$qbl" +simseason:1 +seed:8 >"$home/season8.txt" 2>&1 || fail "exit code $? for seed 8"
    cmp -s "$home/season7a.txt" "$home/season8.txt" && fail "seeds 7 and 8 wrote the same report"
    "$qbl" +simseason:2 >"$home/refused.txt" 2>&1
    code=$?
    [ $code -eq 2 ] || fail "exit code $code for +simseason:2"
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
