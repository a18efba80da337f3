#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own in the
# order of subsystems; lower code reaches up only through registered hooks.
set -u
top=${1:-$(git rev-parse --show-toplevel)}
cd "$top" || exit 2

folders="platform core numerics stats matrix data workfile expr command output estimation graph model database import seasonal ui app"
existing=$(for f in $folders; do [ -d "$f" ] && echo "$f"; done)

# file:include pairs of every quoted include, then one awk pass ranks both.
grep -rHoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' $existing |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"/ \1/' |
  awk '
    function rank(path) {
      if (path ~ /^platform\//) return 0
      if (path ~ /^core\//) return 1
      if (path ~ /^numerics\//) return 2
      if (path ~ /^matrix\//) return 3
      if (path ~ /^data\//) return 4
      if (path ~ /^workfile\//) return 5
      if (path ~ /^expr\//) return 6
      if (path ~ /^command\//) return 7
      if (path ~ /^output\//) return 8
      if (path ~ /^estimation\/equation\//) return 15
      if (path ~ /^graph\//) return 12
      if (path ~ /^stats\//) return 14
      if (path ~ /^estimation\/var\//) return 18
      if (path ~ /^estimation\/system\//) return 19
      if (path ~ /^estimation\/statespace\//) return 20
      if (path ~ /^estimation\/panel\//) return 21
      if (path ~ /^estimation\/pool\//) return 22
      if (path ~ /^model\//) return 23
      if (path ~ /^database\//) return 25
      if (path ~ /^import\//) return 26
      if (path ~ /^seasonal\//) return 27
      if (path ~ /^ui\//) return 28
      if (path ~ /^app\//) return 99
      return -1
    }
    {
      own = rank($1); theirs = rank($2)
      if (own >= 0 && theirs > own) { print $1 " includes " $2 ", a higher layer"; bad = 1 }
    }
    END {
      if (bad) exit 1
      print "layering: no upward includes"
    }'
