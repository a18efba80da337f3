#!/bin/sh
# Showing a 10^6-observation series' spreadsheet into a file, as a user runs
# it (ostrel prog.prg > out.txt), beside pandas' Series.to_string() of the
# same values written to a file, one after the other on the same machine.
# The series is x = sin(0.001 * (k + 1)), k = 0 ... 999999. Prints the
# median wall time of each over the repetitions, in seconds, and the sizes.
# Usage: bench/spreadsheet_text_run.sh BUILD_DIR [repetitions]
set -eu
build=${1:-build}
reps=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat > "$folder/sheet.prg" <<'PRG'
wfcreate u 1000000
series x = sin(0.001 * (@trend + 1))
show x
PRG
times=""
for _ in $(seq "$reps"); do
    start=$(date +%s.%N)
    "$build/app/ostrel" "$folder/sheet.prg" > "$folder/ostrel.txt"
    end=$(date +%s.%N)
    times="$times $(echo "$end - $start" | bc)"
done
median=$(echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "ostrel show x > file: ${median} s, $(wc -c < "$folder/ostrel.txt") bytes"
/usr/bin/python3 "$here/spreadsheet_text_peers.py" "$reps"
