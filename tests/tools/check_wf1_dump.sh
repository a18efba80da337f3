#!/bin/sh
# Runs the independent workfile dumper on a workfile written by the program
# and compares its listing with the one the writer expects. Skips (status
# 77) where no python3 is installed.
set -eu
writer=$1
dumper=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: skipped"
  exit 77
fi
"$writer" "$work/sample.wf1" "$work/expected.txt"
/usr/bin/env python3 "$dumper" "$work/sample.wf1" > "$work/listing.txt"
diff -u "$work/expected.txt" "$work/listing.txt"
