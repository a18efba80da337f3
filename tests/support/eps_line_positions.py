#!/usr/bin/env python3
"""Where the points of one line of an EPS graph stand along another line.

Reads the drawing operators of an Encapsulated PostScript file ("x y moveto",
"r g b setrgbcolor", "x y lineto stroke") and joins the stroked segments of
each colour into polylines (a segment that starts where the last one ended
continues it). The longest polyline of REF gives the unit: its first vertex
is position 0, its last position n - 1 for its n vertices (so that the
rounding of single steps does not add up). Prints the position of every
vertex of the longest polyline of LINE in those units, one line each, with
one decimal:

    eps_line_positions.py FILE REF LINE      colours as "r,g,b" in 0..1

So a line of annual points over a monthly line reads 5.5, 17.5, ... when
each year stands at the middle of its twelve months.
"""
import sys


def colour_key(r, g, b):
    return ",".join(str(round(float(v))) for v in (r, g, b))


def number(word):
    try:
        return float(word)
    except ValueError:
        return None


def polylines(path):
    with open(path, encoding="latin-1") as stream:
        lines = [line.split() for line in stream]
    current = None
    colour = None
    found = {}
    for words in lines:
        # Only operators with numeric operands: the prolog defines procedures
        # with the same names.
        if len(words) == 3 and words[2] == "moveto" and None not in map(number, words[:2]):
            current = (number(words[0]), number(words[1]))
        elif len(words) == 4 and words[3] == "setrgbcolor" and None not in map(number, words[:3]):
            colour = colour_key(*words[:3])
        elif (len(words) == 4 and words[2:] == ["lineto", "stroke"] and current and colour
              and None not in map(number, words[:2])):
            end = (number(words[0]), number(words[1]))
            chains = found.setdefault(colour, [])
            if chains and chains[-1][-1] == current:
                chains[-1].append(end)
            else:
                chains.append([current, end])
            current = end
    return {key: max(chains, key=len) for key, chains in found.items()}


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    lines = polylines(sys.argv[1])
    reference = lines.get(colour_key(*sys.argv[2].split(",")))
    line = lines.get(colour_key(*sys.argv[3].split(",")))
    if not reference or len(reference) < 2 or not line:
        print("error=no such lines")
        sys.exit(1)
    origin = reference[0][0]
    unit = (reference[-1][0] - origin) / (len(reference) - 1)
    for x, _ in line:
        print("%.1f" % ((x - origin) / unit))


if __name__ == "__main__":
    main()
