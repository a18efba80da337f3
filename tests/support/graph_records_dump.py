#!/usr/bin/env python3
"""Decode a graph record (79) and the records it refers to.

An independent reader of the graph record layout, written from its field
tables alone with Python's struct module. Given a workfile and the type,
total, bulk and position of a graph record's header, it prints one line per
record, indented by nesting:

    graph children=N x=X y=Y width=W height=H passes=P font=HEIGHT/FACE layers=M
    attributes frame=WxH code=C background=0xRRGGBB legend=0xFLAGS pairs=[(T,F),...] elements=E [names]
    text "TEXT" width16=W width32=W colours=FILL/FRAME/TEXT font=HEIGHT/FACE
    line first=A second=B axis=X line=L observations=O colours=SHADE/LINE
    user scale offset=K origin=A step=S span=N
    layer series=N elements=E observations=O pass=P value=V word=W record=R
    series observations=O codes=C min=MIN max=MAX first=CODE last=CODE
    ellipse centre=CX,CY radii=R1/R2 angle=A style=S             (record 82)
    fitted line parameters=PX/PY kinds=KX/KY flag=F coefficients=C0,C1,...   (83)
    angle line through=X0,Y0 angle=A setting=S                    (record 84)
    empty

Usage: graph_records_dump.py FILE TYPE TOTAL BULK POSITION
"""
import struct
import sys

HEADER = struct.Struct("<hiiii")


def header_at(data, offset):
    return HEADER.unpack_from(data, offset)


def string_text(data, header):
    rtype, total, bulk, pos, _ = header
    if total <= 0:
        return ""
    return data[pos:pos + total].split(b"\0", 1)[0].decode("latin-1")


def font(block):
    height, = struct.unpack_from("<h", block, 0)
    if height == 0:
        return "none"
    face = block[18:50].split(b"\0", 1)[0].decode("latin-1")
    return "%d/%s" % (height, face)


class Reader:
    def __init__(self, data, header):
        rtype, total, bulk, pos, _ = header
        self.data = data
        self.type = rtype
        self.offset = pos
        self.end = pos + total - bulk

    def take(self, fmt):
        size = struct.calcsize("<" + fmt)
        if self.offset + size > self.end:
            raise ValueError("read past the record")
        values = struct.unpack_from("<" + fmt, self.data, self.offset)
        self.offset += size
        return values if len(values) > 1 else values[0]

    def raw(self, n):
        block = self.data[self.offset:self.offset + n]
        self.offset += n
        return block

    def header(self):
        return self.take("hiiii")


def dump_attributes(data, header, out, indent):
    r = Reader(data, header)
    linked = r.header()
    r.take("dBh")
    r.header()
    r.header()
    r.take("i")
    flags, height, width, code = r.take("hhhB")
    r.take("BBB")
    background, plot, frame, grid = r.take("IIII")
    r.take("BBBBh")
    r.take("5I")
    r.raw(14)
    legend_flags = r.take("B")
    r.take("BBBhhIII")
    r.raw(50)
    r.take("BiBBh")
    r.raw(16 + 24)
    r.take("IIBBIII")
    r.raw(50)
    r.take("Bh")
    r.raw(8)
    r.raw(4 * 99)
    r.raw(50)
    count = r.take("h")
    pairs = [r.take("II") for _ in range(count)]
    elements, _total = r.take("hh")
    names = []
    for _ in range(elements):
        r.take("IIBBBBBBB")
        names.append(string_text(data, r.header()))
        r.take("BBi")
    out.append("%sattributes frame=%dx%d code=%d background=0x%06X legend=0x%02X pairs=%s elements=%d %s" %
               (indent, width, height, code, background, legend_flags, pairs, elements, names))
    if linked[1] > 0:
        dump_attributes(data, linked, out, indent + "  ")


def dump_series(data, header, out, indent):
    r = Reader(data, header)
    observations, codes, low, high, _mean, _sd, _integral = r.take("iiddddB")
    bulk = data[r.end:r.end + 2 * codes]
    values = struct.unpack_from("<%dH" % codes, bulk, 0) if codes else ()
    out.append("%sseries observations=%d codes=%d min=%g max=%g first=%s last=%s" %
               (indent, observations, codes, low, high, values[0] if values else "-", values[-1] if values else "-"))


def dump_layer(data, header, out, indent):
    r = Reader(data, header)
    count, elements, observations, _index, draw = r.take("hhihh")
    _first, value, _fills, _first_fill, _lines, _first_line, word = r.take("hhhhhhi")
    r.header()
    out.append("%slayer series=%d elements=%d observations=%d pass=%d value=%d word=%d record=%d" %
               (indent, count, elements, observations, draw, value, word, r.type))
    for _ in range(count):
        h = r.header()
        if h[1] > 0:
            dump_series(data, h, out, indent + "  ")
    # The labels and two reserved headers end the layer part; the overlay
    # kinds' own fields follow.
    r.header()
    r.header()
    r.header()
    inner = indent + "  "
    if r.type == 82:
        cx, cy, r1, r2, angle, style = r.take("dddddB")
        out.append("%sellipse centre=%.17g,%.17g radii=%.17g/%.17g angle=%.17g style=%d" %
                   (inner, cx, cy, r1, r2, angle, style))
    elif r.type == 83:
        px, py, kx, ky, flag, n = r.take("ddBBBh")
        coefficients = [r.take("d") for _ in range(n)]
        out.append("%sfitted line parameters=%.17g/%.17g kinds=%d/%d flag=%d coefficients=%s" %
                   (inner, px, py, kx, ky, flag, ",".join("%.17g" % c for c in coefficients)))
    elif r.type == 84:
        x0, y0, angle, setting = r.take("dddB")
        out.append("%sangle line through=%.17g,%.17g angle=%.17g setting=%d" % (inner, x0, y0, angle, setting))
    if r.type in (82, 83, 84) and r.offset != r.end:
        raise ValueError("record %d holds %d bytes after its fields" % (r.type, r.end - r.offset))


def common(r):
    count = r.take("h")
    if count == -1:
        count = r.take("i")
    x, y, width, height, passes = r.take("iihhh")
    block = r.raw(50)
    leading = r.take("B")
    children = [None] * leading + [r.header() for _ in range(count - leading)]
    return count, x, y, width, height, passes, font(block), children


def dump_child(data, header, out, indent):
    if header is None or header[1] <= 0:
        out.append(indent + "empty")
    elif header[0] == 79:
        dump_graph(data, header, out, indent)
    elif header[0] == 20:
        r = Reader(data, header)
        _count, _x, _y, _w, _h, _p, font_text, _children = common(r)
        text = string_text(data, r.header())
        _reserved, width16, _format = r.take("hhh")
        r.take("hhhhhhhhh")
        fill, frame, colour, width32 = r.take("IIIi")
        out.append('%stext "%s" width16=%d width32=%d colours=0x%06X/0x%06X/0x%06X font=%s' %
                   (indent, text, width16, width32, fill, frame, colour, font_text))
    elif header[0] == 28:
        r = Reader(data, header)
        common(r)
        first, second, observations, axis, line, _pattern, _width, shade, colour = r.take("ddBBBBBII")
        out.append("%sline first=%g second=%g axis=%d line=%d observations=%d colours=0x%06X/0x%06X" %
                   (indent, first, second, axis, line, observations, shade, colour))
    elif header[0] == 27:
        r = Reader(data, header)
        common(r)
        offset, origin, step, span, _adjustment = r.take("hdddf")
        out.append("%suser scale offset=%d origin=%g step=%g span=%g" % (indent, offset, origin, step, span))
    elif header[0] == 68:
        r = Reader(data, header)
        common(r)
        based, axis, first, second, colour = r.take("BBBBi")
        name = string_text(data, r.header())
        colour_text = "auto" if colour == -1 else "0x%06X" % colour
        out.append('%sfill series=%d/%d axis=%d series_based=%d colour=%s name="%s"' %
                   (indent, first, second, axis, based, colour_text, name))
    else:
        out.append("%srecord %d" % (indent, header[0]))


def range_text(data, header):
    """A range record 85: its observation count, frequency and first date."""
    if header is None or header[1] <= 0:
        return "none"
    r = Reader(data, header)
    count, frequency, _periods, _kind, year, period, day = r.take("ihhhiii")
    return "%d obs freq=%d from %d-%02d-%02d" % (count, frequency, year, period, day)


def dump_graph(data, header, out, indent=""):
    r = Reader(data, header)
    count, x, y, width, height, passes, font_text, children = common(r)
    attributes = r.header()
    common_sample = r.header()
    display_sample = r.header()
    owned = r.take("B")
    r.take("hh")
    r.take("hhhh")
    r.take("hhhh")
    r.take("ff")
    r.header()
    r.header()
    layers = r.take("h")
    layer_headers = [r.header() for _ in range(layers)]
    out.append("%sgraph children=%d x=%d y=%d width=%d height=%d passes=%d font=%s layers=%d" %
               (indent, count, x, y, width, height, passes, font_text, layers))
    if common_sample[1] > 0 or display_sample[1] > 0:
        out.append("%s  samples common=%s owned=%d display=%s" %
                   (indent, range_text(data, common_sample), owned, range_text(data, display_sample)))
    if attributes[1] > 0:
        dump_attributes(data, attributes, out, indent + "  ")
    for child in children:
        dump_child(data, child, out, indent + "  ")
    for layer in layer_headers:
        dump_layer(data, layer, out, indent + "  ")


def main():
    if len(sys.argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    rtype, total, bulk, position = (int(v) for v in sys.argv[2:6])
    out = []
    dump_graph(data, (rtype, total, bulk, position, 0), out)
    sys.stdout.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
