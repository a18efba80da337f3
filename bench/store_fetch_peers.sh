#!/bin/sh
# The peer of store_fetch_bench.cpp: gretl stores 10^4 quarterly series of 200
# observations into a new database and opens it to fetch them all, timed
# by its stopwatch. Run: sh bench/store_fetch_peers.sh
set -e
folder=$(mktemp -d /tmp/ostrel-store-peer-XXXXXX)
cd "$folder"
# gretl reads relative paths against its own working folder: the files are
# named absolutely.
cat > store.inp <<INP
nulldata 200
setobs 4 1950:1
set seed 1
loop i=1..10000 --quiet
  series s\$i = normal()
endloop
set stopwatch
store $folder/db.bin --database
printf "gretl store: %g s\\n", \$stopwatch
INP
cat > fetch.inp <<INP
nulldata 200
setobs 4 1950:1
set stopwatch
open $folder/db.bin
data s*
printf "gretl fetch: %g s\\n", \$stopwatch
INP
gretlcli -b store.inp | grep -a "gretl store"
gretlcli -b fetch.inp | grep -a "gretl fetch"
cd / && rm -rf "$folder"
