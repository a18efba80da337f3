# Sets the first byte of the first variable's name to 0 in a dta (118),
# sav or xpt file that WFSAVE wrote, as a damaged copy of it would have
# it: /usr/bin/python3 damage_name.py FILE
import sys

path = sys.argv[1]
data = bytearray(open(path, "rb").read())
if path.endswith(".dta"):
    # The names follow their tag.
    at = data.index(b"<varnames>") + len(b"<varnames>")
elif path.endswith(".sav"):
    # The 176-byte header, then the first variable record: six 4-byte
    # fields before its 8-byte name.
    at = 176 + 24
else:
    # The 80-byte record after the NAMESTR header holds the first 140-byte
    # descriptor, whose name starts at its byte 8.
    at = (data.index(b"NAMESTR HEADER RECORD") // 80 + 1) * 80 + 8
data[at] = 0
open(path, "wb").write(bytes(data))
