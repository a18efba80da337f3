#!/usr/bin/env bash
# Runs tools/check_layers.sh over scratch trees of two or three folders: a
# sound tree passes (its rows may name start-up functions after the rank);
# an upward include, a source in a folder without a rank, rows out of rank
# order and a ranked folder inside another, at any depth, each fail, naming
# what is wrong.
set -u
top=$1
failures=0
# name | rows of layers.txt ("^" between rows; two blanks before a sub-rank row) | files "path=text" ("^" between) | expected text or "pass"
while IFS='|' read -r name rows files expected; do
  [ -z "$name" ] && continue
  scratch=$(mktemp -d)
  mkdir -p "$scratch/tools"
  printf '%s\n' "$rows" | tr '^' '\n' >"$scratch/tools/layers.txt"
  IFS='^' read -ra entries <<<"$files"
  for entry in "${entries[@]}"; do
    mkdir -p "$(dirname "$scratch/${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$scratch/${entry%%=*}"
  done
  output=$("$top/tools/check_layers.sh" "$scratch" 2>&1)
  status=$?
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || { echo "$name: refused: $output"; failures=1; }
  elif [ $status -eq 0 ] || ! printf '%s' "$output" | grep -qF "$expected"; then
    echo "$name: not refused as \"$expected\": $output"; failures=1
  fi
  rm -rf "$scratch"
done <<'CASES'
sound|low 0^high 1|low/a.h=int A();^high/b.cpp=#include "low/a.h"|pass
upward include|low 0^high 1|low/a.cpp=#include "high/b.h"^high/b.h=int B();|low/a.cpp includes high/b.h, a higher layer
no rank|low 0|low/a.h=int A();^other/c.cpp=int C();|other/ has sources but no rank
out of order|high 1^low 0|low/a.h=int A();^high/b.h=int B();|low (0) is not above the row before it
one folder two layers|low 0^low/inner 1|low/a.h=int A();^low/inner/b.h=int B();|low/inner is a ranked folder inside the ranked folder low
rows naming start-ups|low 0 StartLow^high 1 StartHigh StartMore|low/a.h=int A();^high/b.cpp=#include "low/a.h"|pass
a ranked library two folders down|graph 0 StartGraph^graph/stat/layers 1 StartLayers|graph/a.h=int A();^graph/stat/layers/b.h=int B();|graph/stat/layers is a ranked folder inside the ranked folder graph
sub-ranks sound|lib 0^  lib/kit 0^  lib/top 1|lib/kit/a.h=int A();^lib/top/b.cpp=#include "lib/kit/a.h"|pass
sub-ranks siblings|lib 0^  lib/kit 0^  lib/one 1^  lib/two 1|lib/kit/a.h=int A();^lib/one/b.h=#include "lib/two/c.h"^lib/two/c.h=#include "lib/one/b.h"|pass
sub-rank upward include|lib 0^  lib/kit 0^  lib/top 1|lib/kit/a.cpp=#include "lib/top/b.h"^lib/top/b.h=int B();|lib/kit/a.cpp includes lib/top/b.h, a higher rank inside lib
sub-folder without a sub-rank|lib 0^  lib/kit 0|lib/kit/a.h=int A();^lib/other/c.cpp=int C();|lib/other/ has sources but no rank inside lib
sub-ranks out of order|lib 0^  lib/top 1^  lib/kit 0|lib/kit/a.h=int A();^lib/top/b.h=int B();|lib/kit (0) is below the row before it inside lib
sub-rank outside its library|low 0^high 1^  low/kit 0|low/kit/a.h=int A();^high/b.h=int B();|low/kit is indented but does not lie in the library above it
sub-ranks of another library do not apply|low 0^  low/kit 0^  low/top 1^high 1|low/kit/a.h=int A();^low/top/b.h=int B();^high/c.cpp=#include "low/top/b.h"|pass
a name that only begins with another's|graph 0^graphviews 1|graph/a.h=int A();^graphviews/b.cpp=#include "graph/a.h"|pass
CASES
exit $failures
