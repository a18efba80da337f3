#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own in the
# order of subsystems; lower code reaches up only through registered hooks.
set -u
top=${1:-$(git rev-parse --show-toplevel)}
cd "$top" || exit 2

rank_of() {
  case "$1" in
    platform/*) echo 0 ;;
    core/*) echo 1 ;;
    matrix/*) echo 2 ;;
    stats/distributions/*) echo 3 ;;
    data/*) echo 4 ;;
    workfile/*) echo 5 ;;
    expr/*) echo 6 ;;
    command/*) echo 7 ;;
    output/*) echo 8 ;;
    estimation/equation/*) echo 9 ;;
    graph/*) echo 12 ;;
    stats/*) echo 14 ;;
    estimation/var/*) echo 18 ;;
    estimation/system/*) echo 19 ;;
    estimation/statespace/*) echo 20 ;;
    estimation/panel/*) echo 21 ;;
    estimation/pool/*) echo 22 ;;
    model/*) echo 23 ;;
    database/*) echo 25 ;;
    import/*) echo 26 ;;
    seasonal/*) echo 27 ;;
    ui/*) echo 28 ;;
    app/*) echo 99 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  own=$(rank_of "$file")
  [ "$own" -ge 0 ] || continue
  while IFS= read -r included; do
    theirs=$(rank_of "$included")
    [ "$theirs" -ge 0 ] || continue
    if [ "$theirs" -gt "$own" ]; then
      echo "$file includes $included, a higher layer"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform core matrix stats data workfile expr command output estimation graph model database import seasonal ui app \
              -name '*.h' -o -name '*.cpp' 2>/dev/null)
[ $status -eq 0 ] && echo "layering: no upward includes"
exit $status
