#!/bin/sh
# Saves the workfile of bench/workfile_bytes.prg with two builds of ostrel
# (in each series storage) and compares the files byte for byte, except the
# modification times that every save stamps (in each page header and
# directory entry): for a change to the writer that must leave the files as
# they were. Another program that saves workfiles into the folder given as
# its first argument may stand in for it (its further arguments follow).
#   bench/workfile_bytes_compare.sh OSTREL_BEFORE OSTREL_AFTER [PROGRAM [ARGUMENT...]]
set -eu
before=${1:?ostrel of the build before}
after=${2:?ostrel of the build after}
here=$(cd "$(dirname "$0")" && pwd)
program=${3:-$here/workfile_bytes.prg}
[ $# -gt 3 ] && shift 3 || set --
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-bytes.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/before" "$work/after"
"$before" "$program" "$work/before" "$@"
"$after" "$program" "$work/after" "$@"
status=0
for file in "$work"/before/*.wf1; do
    name=$(basename "$file")
    /usr/bin/python3 - "$file" "$work/after/$name" <<'PY' || status=1
import struct, sys

def times(data):
    """Offsets of the 4-byte modification times: page headers, directory entries."""
    spots, position, seen = [], 0, set()
    while position not in seen and position + 148 <= len(data):
        seen.add(position)
        spots.append(position + 118)
        dpos = struct.unpack_from("<i", data, position + 80)[0]  # the directory record's position
        first, last = struct.unpack_from("<ii", data, dpos)
        for k in range(last - first + 1):
            spots.append(dpos + 30 + 70 * k + 54)
        next_page = struct.unpack_from("<i", data, position + 144)[0]
        if next_page == 0:
            break
        position = next_page
    return spots

a, b = (open(path, "rb").read() for path in sys.argv[1:3])
name = sys.argv[1].rsplit("/", 1)[-1]
if len(a) != len(b):
    sys.exit("%s: %d bytes before, %d after" % (name, len(a), len(b)))
ma, mb = bytearray(a), bytearray(b)
for spot in times(a):
    ma[spot:spot + 4] = mb[spot:spot + 4] = b"\0\0\0\0"
if ma != mb:
    first = next(k for k in range(len(ma)) if ma[k] != mb[k])
    sys.exit("%s: differs from byte %d on" % (name, first))
print("%s: %d bytes, the same" % (name, len(a)))
PY
done
exit $status
