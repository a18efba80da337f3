#!/bin/sh
# Stored records against SQLite's own view of the database file: one series
# stored in a workfile and as a database record lists alike under the
# independent dumper; after a thousand stores and half of them deleted the
# file checks out, the packable space the database reports is SQLite's free
# pages times the page size, and packing gives all of it back. Skips
# (status 77) where python3 or sqlite3 is missing.
set -eu
writer=$1
dumper=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in python3 sqlite3; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool not found: skipped"
    exit 77
  fi
done
"$writer" "$work"
sqlite3 "$work/t.odb" "select writefile('$work/x.rec', body) from records where name = 'X'" > /dev/null
python3 "$dumper" "$work/x.wf1" | grep '^object X ' > "$work/in_workfile.txt"
python3 "$dumper" "$work/x.rec" > "$work/in_database.txt"
diff -u "$work/in_workfile.txt" "$work/in_database.txt"
test "$(sqlite3 "$work/t.odb" 'PRAGMA integrity_check')" = ok
free=$(sqlite3 "$work/t.odb" 'PRAGMA freelist_count' | tr -d '\n')
size=$(sqlite3 "$work/t.odb" 'PRAGMA page_size' | tr -d '\n')
test "$free" -gt 0
echo "501 $((free * size))" | diff -u - "$work/packable.txt"
"$writer" --pack "$work"
echo "501 0" | diff -u - "$work/packable.txt"
test "$(sqlite3 "$work/t.odb" 'PRAGMA freelist_count')" = 0
test "$(sqlite3 "$work/t.odb" 'PRAGMA integrity_check')" = ok
echo "stored records: as in a workfile, packable space as SQLite counts it"
