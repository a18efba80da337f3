#!/usr/bin/env python3
"""How far one line of an EPS graph rises against another.

Reads the stroked segments of an Encapsulated PostScript file as
eps_line_positions.py does (polylines joined by colour) and prints, with two
decimals, the rise of the longest polyline of LINE from its first vertex to
its last, divided by the same rise of REF:

    eps_line_rises.py FILE REF LINE      colours as "r,g,b" in 0..1

The value axis is linear, so the ratio is that of the values the two lines
climb through: a line drawn at twice the other's values reads 2.00, a line
drawn at the other's values plus a constant 1.00.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from eps_line_positions import colour_key, polylines  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    lines = polylines(sys.argv[1])
    reference = lines.get(colour_key(*sys.argv[2].split(",")))
    line = lines.get(colour_key(*sys.argv[3].split(",")))
    if not reference or not line or reference[-1][1] == reference[0][1]:
        print("error=no such lines")
        sys.exit(1)
    print("%.2f" % ((line[-1][1] - line[0][1]) / (reference[-1][1] - reference[0][1])))


if __name__ == "__main__":
    main()
