#!/bin/sh
# A run killed while OUTPUT writes leaves the text file it writes either as
# it was before (nothing printed yet) or holding the prints made, in order
# and each one whole: never emptied at the start, never cut inside a print.
# Each run prints the same long sheet over and over and is killed with
# SIGKILL at another moment; each print is the echoed command line and then
# the sheet, so the file is the sheet repeated, perhaps followed by the
# echoed line of the next print. A kill leaves at most the two copies'
# temporaries beside the file, and the next OUTPUT of the file removes them.
ostrel=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

program() {
    printf '%s\n' 'wfcreate u 3000' 'rndseed 5' 'series x = nrnd' 'series y = nrnd' 'group g x y' \
        "output(t) $folder/res" "$1" 'output off' 'exit' > "$folder/run.prg"
}
# One print of the sheet, as a whole file.
program 'print g'
(cd "$folder" && "$ostrel" run.prg > /dev/null 2>&1) || fail "the reference run failed"
cp "$folder/res.txt" "$folder/one.txt"
[ "$(wc -c < "$folder/one.txt")" -gt 8192 ] || fail "one print is too short to cross a buffer"
printf 'earlier contents\r\n' > "$folder/old.txt"

program 'for !i = 1 to 100000
print g
next'
# Many short runs, since a kill cuts a print only when it lands inside the
# write (a few per cent of a run's time), and a few long ones.
for delay in 0 0.02 0.04 0.06 0.08 0.1 0.12 0.14 0.16 0.18 0.2 0.22 0.24 0.26 0.28 0.3 0.33 0.36 0.4 0.45 \
        0.5 0.55 0.6 0.7 1.1 1.6 2.2; do
    cp "$folder/old.txt" "$folder/res.txt"
    (cd "$folder" && exec "$ostrel" run.prg > /dev/null 2>&1) &
    pid=$!
    # Past the first delay, wait until the first print has replaced the file.
    if [ "$delay" != 0 ]; then
        tries=0
        while cmp -s "$folder/old.txt" "$folder/res.txt" && [ $tries -lt 600 ]; do
            sleep 0.05
            tries=$((tries + 1))
        done
    fi
    sleep "$delay"
    kill -9 $pid
    wait $pid 2> /dev/null
    left=$(ls -A "$folder" | grep -c '^\.res\.txt\.tmp-')
    [ "$left" -le 2 ] || fail "killed after ${delay}s: $left temporaries beside the file"
    cmp -s "$folder/old.txt" "$folder/res.txt" && continue
    # Whole prints: the file is the reference print repeated, perhaps with
    # the echoed line of the next one.
    size=$(wc -c < "$folder/res.txt")
    one=$(wc -c < "$folder/one.txt")
    echoed=$(head -n 1 "$folder/one.txt" | wc -c)
    rest=$((size % one))
    [ "$size" -gt 0 ] && { [ $rest -eq 0 ] || [ $rest -eq "$echoed" ]; } ||
        fail "killed after ${delay}s: $size bytes, not whole prints of $one"
    count=$((size / one + 1))
    rm -f "$folder/expected.txt"
    i=0
    while [ $i -lt $count ]; do cat "$folder/one.txt" >> "$folder/expected.txt"; i=$((i + 1)); done
    cmp -s -n "$size" "$folder/expected.txt" "$folder/res.txt" || fail "killed after ${delay}s: the file is not whole prints"
done
# The next run to the file removes what the killed one left and leaves nothing.
program 'print g'
(cd "$folder" && "$ostrel" run.prg > /dev/null 2>&1) || fail "the run after the kills failed"
cmp -s "$folder/one.txt" "$folder/res.txt" || fail "the run after the kills did not write one print"
[ -z "$(ls -A "$folder" | grep '^\.res\.txt\.tmp-')" ] || fail "temporaries stay beside the file: $(ls -A "$folder")"
echo "1 passed, 0 failed"
