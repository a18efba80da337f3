#!/usr/bin/env python3
"""Writes the Citibase data sets of the database tests, and decodes them.

    citibase_writer.py FOLDER            writes BRHBSE.DIR and the files of two data sets
    citibase_writer.py FOLDER --decode   prints every series as the files hold it

The layout: a directory text file (line 1 the stem of the data-set files,
then the last name of each data set), and per data set i the files
stem + i + ".KEY" (15-byte records, the name blank-padded in bytes 0-7),
".IND" (84-byte records: frequency byte 3 monthly, 4 quarterly, 5 annual;
packed start and end (year - 1900) * 100 + period as little-endian int16 at
bytes 2 and 4; the 1-based position of the first value as a Microsoft
Binary Format single at byte 8; a 72-character description at byte 12) and
".DT" (MBF singles). The MBF pattern 0x06081CEA stands for a missing value.
"""

import struct
import sys

MISSING = 0x06081CEA


def to_mbf(value):
    """The MBF single of a value (rounded to single precision first)."""
    if value is None:
        return MISSING
    if value == 0:
        return 0
    (bits,) = struct.unpack("<I", struct.pack("<f", value))
    sign = bits >> 31
    exponent = (bits >> 23) & 0xFF
    mantissa = bits & 0x7FFFFF
    return ((exponent + 2) << 24) | (sign << 23) | mantissa


def from_mbf(code):
    """The value of an MBF single: (1 + m / 2**23) * 2**(e - 129), 0 for e = 0."""
    if code == MISSING:
        return None
    exponent = code >> 24
    if exponent == 0:
        return 0.0
    sign = -1.0 if code & 0x800000 else 1.0
    return sign * (1 + (code & 0x7FFFFF) / 2**23) * 2.0 ** (exponent - 129)


# Each data set: (name, frequency byte, start, end, description, values).
GDP = [round(1500 + 12.25 * k + (k % 7) * 0.3, 2) for k in range(244)]
DATA_SETS = [
    [
        ("ABCDEFGH", 5, 9000, 9400, "Eight characters", [1.5, -2.25, None, 1e-3, 123456.7]),
        ("GDP", 4, 4701, 10704, "Gross national product", GDP),
        ("LOG", 3, 9001, 9003, "A reserved name", [10.0, 20.0, 30.0]),
    ],
    [
        ("QUIRK", 7, 9000, 9001, "An unknown frequency", [1.0, 2.0]),
        ("PCE", 3, 9001, 9012, "Personal consumption", [0.1 * k for k in range(1, 13)]),
    ],
]
LAST_NAMES = ["M", "Z"]


def write(folder):
    with open(folder + "/BRHBSE.DIR", "w") as directory:
        directory.write("DRI\n" + "\n".join(LAST_NAMES) + "\n")
    for number, series in enumerate(DATA_SETS, start=1):
        keys = b""
        index = b""
        data = b""
        for name, frequency, start, end, description, values in series:
            keys += name.ljust(8).encode() + b"\x00" * 7
            position = len(data) // 4 + 1
            index += struct.pack("<bbhhh", frequency, 0, start, end, 0)
            index += struct.pack("<I", to_mbf(float(position)))
            index += description.ljust(72).encode()
            for value in values:
                data += struct.pack("<I", to_mbf(value))
        stem = "%s/DRI%d" % (folder, number)
        for extension, content in ((".KEY", keys), (".IND", index), (".DT", data)):
            with open(stem + extension, "wb") as out:
                out.write(content)


def decode(folder):
    for number in range(1, len(DATA_SETS) + 1):
        stem = "%s/DRI%d" % (folder, number)
        keys = open(stem + ".KEY", "rb").read()
        index = open(stem + ".IND", "rb").read()
        data = open(stem + ".DT", "rb").read()
        for k in range(len(keys) // 15):
            name = keys[15 * k : 15 * k + 8].decode().strip()
            record = index[84 * k : 84 * k + 84]
            frequency, _, start, end, _ = struct.unpack("<bbhhh", record[:8])
            (position,) = struct.unpack("<I", record[8:12])
            offset = (int(from_mbf(position)) - 1) * 4
            count = {5: end // 100 - start // 100 + 1}.get(frequency)
            if frequency == 4:
                count = (end // 100 - start // 100) * 4 + end % 100 - start % 100 + 1
            if frequency == 3:
                count = (end // 100 - start // 100) * 12 + end % 100 - start % 100 + 1
            if count is None:
                print(name, "frequency", frequency)
                continue
            values = [from_mbf(struct.unpack("<I", data[offset + 4 * j : offset + 4 * j + 4])[0]) for j in range(count)]
            print(name, frequency, start, end, [repr(v) for v in values[:3]], repr(values[-1]), len(values))


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[2] == "--decode":
        decode(sys.argv[1])
    else:
        write(sys.argv[1])
