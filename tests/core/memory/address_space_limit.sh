#!/bin/sh
# Under an address-space limit (ulimit -v) the program's reservation leaves
# the libraries room: an estimation after a graph, which has OpenBLAS map its
# buffers and start its threads, completes instead of spinning in OpenBLAS's
# retry of a refused mapping. Each run is given 60 seconds; a hang fails.
ostrel=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '%s\n' 'wfcreate u 200' 'rndseed 2' 'series x = nrnd' 'series y = 1 + x + nrnd' 'line y' \
    'equation e.ls y c x' '!n = e.@regobs' 'shell echo regobs {!n}' 'exit' > "$folder/limit.prg"
# OpenBLAS starts a thread per processor unless told otherwise; the first
# run lets it, the second has it start two under a tighter limit.
for run in "4000000 0" "2500000 2"; do
    set -- $run
    kilobytes=$1
    if [ "$2" = 0 ]; then unset OPENBLAS_NUM_THREADS; else export OPENBLAS_NUM_THREADS=$2; fi
    out=$(cd "$folder" && ulimit -v $kilobytes && timeout 60 "$ostrel" limit.prg 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "under ulimit -v $kilobytes ended with $status: $(echo "$out" | tail -5)"
    case $out in *"regobs 200"*) ;; *) fail "under ulimit -v $kilobytes printed: $(echo "$out" | tail -5)" ;; esac
done
echo "1 passed, 0 failed"
