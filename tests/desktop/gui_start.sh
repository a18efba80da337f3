#!/bin/sh
# The program's roads around Qt, run as a user starts them: without --gui a
# program runs with QT_QPA_PLATFORM naming a plugin that does not exist (a
# Qt application object would abort there); --gui without a display says so
# and ends with status 1; --gui on the offscreen platform runs a program
# file and ends at its EXIT.
ostrel=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '%s\n' '!n = 6 * 7' 'shell echo answer {!n}' > "$folder/batch.prg"
out=$(cd "$folder" && QT_QPA_PLATFORM=no-such-plugin "$ostrel" batch.prg 2>&1) || fail "batch run: $out"
[ "$out" = "answer 42" ] || fail "batch run printed: $out"
out=$(cd "$folder" && echo 'shell echo typed' | QT_QPA_PLATFORM=no-such-plugin "$ostrel" 2>&1) || fail "standard input: $out"
case $out in *typed*) ;; *) fail "standard input printed: $out" ;; esac

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$ostrel" --gui 2>&1)
status=$?
[ $status -eq 1 ] || fail "--gui without a display ended with $status: $out"
case $out in *"--gui needs a display"*) ;; *) fail "--gui without a display said: $out" ;; esac

printf '%s\n' 'shell echo desktop > ran.txt' 'exit' > "$folder/gui.prg"
out=$(cd "$folder" && QT_QPA_PLATFORM=offscreen timeout 60 "$ostrel" --gui gui.prg 2>&1)
status=$?
[ $status -eq 0 ] || fail "--gui on offscreen ended with $status: $out"
[ "$(cat "$folder/ran.txt" 2>/dev/null)" = "desktop" ] || fail "--gui did not run the program: $out"
echo "1 passed, 0 failed"
