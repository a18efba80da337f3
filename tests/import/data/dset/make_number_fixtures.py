#!/usr/bin/python3
"""Writes numbers.dta: a Stata 118 file of numbers only, one column of each
storage type (byte, int, long, float, double) and a %td date, written by
pandas (to_stata) and then patched so that the last two rows hold the
system missing value "." and the extended missing value ".a" of each type.

Usage: cd tests/import/data/dset && /usr/bin/python3 make_number_fixtures.py"""
import struct

import numpy as np
import pandas as pd

frame = pd.DataFrame({
    "b": np.array([1, -5, 0, 0], dtype=np.int8),
    "i": np.array([300, -300, 0, 0], dtype=np.int16),
    "l": np.array([100000, -7, 0, 0], dtype=np.int32),
    "f": np.array([1.5, -0.25, 0, 0], dtype=np.float32),
    "d": np.array([2.5, 1e300, 0, 0], dtype=np.float64),
    "day": pd.to_datetime(["1960-01-01", "2001-01-01", "2001-01-01", "2001-01-01"]),
})
frame.to_stata("numbers.dta", write_index=False, version=118, convert_dates={"day": "td"})

data = bytearray(open("numbers.dta", "rb").read())
start = data.index(b"<data>") + len(b"<data>")
# The storage of each column as pandas writes it.
widths = {"b": 1, "i": 2, "l": 4, "f": 4, "d": 8}
missing = {
    "b": (struct.pack("<b", 101), struct.pack("<b", 102)),
    "i": (struct.pack("<h", 32741), struct.pack("<h", 32742)),
    "l": (struct.pack("<i", 2147483621), struct.pack("<i", 2147483622)),
    "f": (struct.pack("<I", 0x7F000000), struct.pack("<I", 0x7F000800)),
    "d": (struct.pack("<Q", 0x7FE0000000000000), struct.pack("<Q", 0x7FE0010000000000)),
}
day_width = 8  # pandas writes %td dates as doubles
row_width = sum(widths.values()) + day_width
for row, which in ((2, 0), (3, 1)):
    at = start + row * row_width
    for name in ("b", "i", "l", "f", "d"):
        data[at:at + widths[name]] = missing[name][which]
        at += widths[name]
    data[at:at + 8] = missing["d"][which]
open("numbers.dta", "wb").write(data)
print(pd.read_stata("numbers.dta", convert_dates=False))
print(pd.read_stata("numbers.dta", convert_dates=False, convert_missing=True))
