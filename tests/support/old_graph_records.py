#!/usr/bin/env python3
"""Writes workfiles holding graphs in the older record layouts, and reads the layout-3 data back.

    old_graph_records.py FOLDER            writes the fixtures of the graph tests into FOLDER
    old_graph_records.py --bench FILE N    writes N layout-3 graphs of 10 series of 400 observations
    old_graph_records.py --read FILE       reads every layout-3 graph's data block (struct and
                                           numpy.frombuffer) and prints the count and the time taken

Written from the field tables of the old layouts alone with Python's struct
module. A file is one page: the 148-byte page header, the records from
byte 148 on, and the directory (a 30-byte head, then the 70-byte entry
heads and, from version 800462, their 12-byte tails) at the end. Record
headers are 18 bytes (type int16, total, bulk, position, chain as int32);
a record's prefix comes first and its bulk part follows it.

The layouts written: record 79 with record 78 as files before 800550 held
them, the layout-4 graph record 46 with its attribute record 47 (and a
record 47 attached to another object's record), the
layout-3 graph record 22 with its settings record 24, its old legend 21
and its block of single-precision floats, and the text-scale labels 72.
Damaged variants (counts that run past their record, a resolution or a
series count of 0) are written beside the sound ones; the fuzz target
takes them as seeds.
"""
import os
import struct
import sys
import time

MAGIC = b"New Brenholt Workfile"
NA = 1e-37


def header(rtype=0, total=0, bulk=0, position=0, chain=0):
    return struct.pack("<hiiii", rtype, total, bulk, position, chain)


EMPTY = header()


def font(height=-1000, face=b"Arial"):
    block = bytearray(50)
    struct.pack_into("<hhhhh", block, 0, height, 0, 0, 0, 400)
    block[18:18 + len(face)] = face
    return bytes(block)


ZERO_FONT = bytes(50)


class Record:
    """The fields of one record prefix, in order."""

    def __init__(self):
        self.b = bytearray()

    def byte(self, v):
        self.b += struct.pack("<B", v & 0xFF)
        return self

    def sbyte(self, v):
        self.b += struct.pack("<b", v)
        return self

    def short(self, v):
        self.b += struct.pack("<h", v)
        return self

    def int(self, v):
        self.b += struct.pack("<i", v) if v < 0x80000000 else struct.pack("<I", v)
        return self

    def uint(self, v):
        self.b += struct.pack("<I", v & 0xFFFFFFFF)
        return self

    def float(self, v):
        self.b += struct.pack("<f", v)
        return self

    def double(self, v):
        self.b += struct.pack("<d", v)
        return self

    def raw(self, data):
        self.b += data
        return self

    def text(self, s, n):
        data = s.encode("latin-1")[:n - 1]
        self.b += data + bytes(n - len(data))
        return self

    def header(self, h):
        self.b += h
        return self


class Workfile:
    """One page of records; entries name the graphs stored."""

    def __init__(self, version):
        self.version = version
        self.data = bytearray(148)
        self.entries = []

    def record(self, rtype, prefix, bulk=b""):
        position = len(self.data)
        self.data += bytes(prefix) + bytes(bulk)
        return header(rtype, len(prefix) + len(bulk), len(bulk), position)

    def string(self, text):
        if not text:
            return EMPTY
        data = text.encode("latin-1") + b"\0"
        position = len(self.data)
        self.data += data
        return header(3, len(data), len(data), position)

    def entry(self, name, record_header):
        self.entries.append((name, record_header))

    def finish(self, path):
        # The page record (type 4): the directory indices of the page's
        # objects, then six references, the fourth the page's name.
        count = len(self.entries)
        refs = [EMPTY] * 6
        refs[3] = self.string("OLDGRAPHS")
        page_record = struct.pack("<i", count) + struct.pack("<%di" % count, *range(1, count + 1)) + b"".join(refs)
        self.entries.append(("", self.record(4, page_record)))
        old_directory = self.version <= 800461
        size = 70 if old_directory else 82
        position = len(self.data)
        heads = bytearray()
        tails = bytearray()
        for name, record_header in self.entries:
            entry = bytearray(82)
            entry[0:18] = record_header
            raw = name.encode("latin-1")
            entry[18:18 + len(raw)] = raw
            struct.pack_into("<h", entry, 58, 4)
            struct.pack_into("<I", entry, 60, 0x00100260)
            heads += entry[:70]
            tails += entry[70:]
        head = struct.pack("<iih", 1, len(self.entries), size) + b"\0\0" + header(1, 30 + len(heads), 0, position)
        self.data += head + heads + (b"" if old_directory else tails)
        page = bytearray(148)
        page[0:len(MAGIC)] = MAGIC
        struct.pack_into("<hh", page, 34, self.version // 100000, self.version % 100000)
        page[70:88] = header(1, len(self.data) - position, 0, position)
        struct.pack_into("<i", page, 114, len(self.entries))
        self.data[0:148] = page
        with open(path, "wb") as handle:
            handle.write(self.data)


def common(v, children=(), x=0, y=0, width=0, height=0, passes=1, own_font=ZERO_FONT):
    """The common part of every object record of version v: children, place
    (16-bit before 800040), size, pass flags, font, and from 800491 the count
    of leading empty children."""
    r = Record().short(len(children))
    if v < 800040:
        r.short(x).short(y)
    else:
        r.int(x).int(y)
    r.short(width).short(height).short(passes).raw(own_font)
    if v >= 800491:
        r.byte(0)
    for child in children:
        r.header(child)
    return r


# --- record 79 and 78 before 800550 ---------------------------------------------------

def attributes_78(w, pairs=((0x10, 0),), bar_flags=0x3C00, elements=(("GDP", 0x0000FF),), axis_font=None,
                  element_count=None, pair_count=None):
    v = w.version
    names = [w.string(name) for name, _ in elements]
    r = Record()
    r.short(0x36).short(300).short(400)
    r.byte(1).byte(2).byte(0).byte(0)
    r.uint(0xE8E8E8).uint(0xFFFFFF).uint(0).uint(0xCDCDCD)
    r.byte(2).byte(0).byte(0).byte(0)
    if v > 800514:
        r.short(bar_flags)
    else:
        r.byte(bar_flags >> 8)
    r.byte(1).byte(0).byte(1).byte(0)
    r.short(0).short(0)
    r.uint(0).uint(0xFFFFFF).uint(0)
    r.raw(font())
    r.raw(bytes(4))
    r.byte(0).int(0).byte(0).byte(0).short(0).short(0)
    r.text("", 16).text("", 24)
    r.uint(0xE0E0E0).uint(0).byte(0).byte(1)
    r.uint(0).uint(0xFFFFFF).uint(0)
    r.raw(font())
    r.byte(0).sbyte(-1)
    r.raw(bytes(8))
    for axis in range(4):
        r.byte(0).byte(0).byte(0).byte(0).byte(0).byte(0)
        r.double(1e200).double(1e200).double(0).double(0).uint(0)
        r.raw(font() if axis_font is None else axis_font)
    count = len(pairs) if pair_count is None else pair_count
    if v >= 800514:
        r.short(count)
    else:
        r.sbyte(count)
    for t, f in pairs:
        r.uint(t).uint(f)
    r.short(len(elements) if element_count is None else element_count).short(len(elements))
    for (name, colour), name_header in zip(elements, names):
        r.uint(colour).uint(0xFFFFFF).byte(0x83).byte(0x81).byte(3).byte(0).byte(0).byte(0)
        if v > 800490:
            r.byte(1)
        r.header(name_header)
        if v > 800495:
            r.byte(2)
    r.header(EMPTY)  # statistical layer list
    r.header(EMPTY)  # linked set
    if v > 800491:
        r.double(0)
    if v > 800493:
        r.raw(font(-800))
    if v > 800499:
        r.header(EMPTY).byte(18).short(500)
    if v > 800504:
        for colour in (0xFF0000, 0, 0, 0, 0):
            r.uint(colour)
        r.raw(bytes([1, 1, 1, 1, 1, 0, 0, 1, 0, 3, 2, 2, 2, 1]))
    if v > 800515:
        r.raw(bytes(12))
    if v > 800516:
        r.raw(bytes(len(elements)))
    if v > 800517:
        r.int(0).short(0)
    return w.record(78, r.b)


def series_48(w, codes, minimum, maximum, mean=0.0, sd=1.0):
    r = Record().int(len(codes)).int(len(codes)).double(minimum).double(maximum).double(mean).double(sd).byte(0)
    return w.record(48, r.b, struct.pack("<%dH" % len(codes), *codes))


def layer_80(w, series, observations, index=0):
    r = Record().short(len(series)).short(len(series)).int(observations).short(index).short(5)
    r.short(0).short(0).short(0).short(0).short(0).short(0).int(0)
    r.header(EMPTY)
    for s in series:
        r.header(s)
    r.header(EMPTY).header(EMPTY).header(EMPTY)
    return w.record(80, r.b)


def graph_79(w, attributes, floats=(0.0, 0.0, 0.0), arrangement=(-1, -1, -1, 1), layers=(), children=(),
             layer_count=None):
    v = w.version
    r = common(w.version, children)
    r.header(attributes).header(EMPTY).header(EMPTY)
    r.short(72).short(-1).short(0).short(0).short(0).short(0).byte(0)
    r.float(floats[0]).float(floats[1]).float(floats[2]).float(0)
    if v > 800497:
        for value in arrangement:
            r.short(value)
    else:
        r.float(0).float(0)
    r.short(len(layers) if layer_count is None else layer_count)
    for layer in layers:
        r.header(layer)
    if v > 800489:
        r.header(EMPTY)
    if v > 800500:
        r.header(EMPTY)
    return w.record(79, r.b)


def text_scale_72(w, labels, count=None):
    v = w.version
    r = common(w.version)
    if v < 800040:
        r.short(0).short(0).short(0)
    r.int(len(labels) if count is None else count)
    for label in labels:
        r.header(w.string(label)).byte(0)
    return w.record(72, r.b)


# --- records 46 and 47 --------------------------------------------------------------

def attributes_47(w, frame=("3", "4"), preset=5, legend_columns=b"2", frame_width=2, old_type=0x10,
                  special=0, kind_code=0, multiple=0, elements=(), stacked=0, axis_font=None, element_count=None):
    v = w.version
    names = [w.string(name) for name, _ in elements]
    r = Record()
    r.text(frame[0], 6).text(frame[1], 6)
    r.byte(preset).byte(1).byte(1).byte(1)
    r.byte(1).byte(stacked)
    r.byte(0).byte(0).byte(0).byte(1)
    r.byte(0).byte(0).byte(0)
    r.sbyte(frame_width)
    if v < 800427:
        r.byte(0)
    r.byte(0)
    if v > 800421:
        r.byte(0)
    r.byte(0).byte(0)
    r.byte(0)
    if v > 800421:
        r.byte(0).byte(0)
    r.text("", 16).text("4", 16)
    r.byte(1).byte(1).raw(legend_columns).byte(0)
    r.text("1.25", 8).text("0.5", 8)
    r.raw(font())
    r.short(special).short(kind_code).int(old_type).byte(multiple)
    for axis in range(3):
        r.byte(0).byte(0).byte(0)
        r.byte(0).byte(1 if axis == 0 else 0).byte(0).byte(0)
        r.double(1e200).double(1e200)
        r.raw(font() if axis_font is None else axis_font)
        r.text("", 16).text("", 16)
    r.short(len(elements) if element_count is None else element_count).byte(0)
    for (name, colour), name_header in zip(elements, names):
        r.uint(colour).uint(0xFFFFFF).byte(0).byte(0x81).byte(1).byte(0).byte(0).byte(0)
        r.header(name_header)
    r.header(EMPTY)
    if v >= 800454:
        r.byte(1).byte(0).byte(2)
    if v > 800465:
        r.byte(0).byte(0).text("", 24)
    if v > 800471:
        r.byte(0).short(0).short(0).header(EMPTY)
    if v > 800480:
        for colour in (0xC0FFFF, 0xFFFFFF, 0, 0x808080, 0, 0xFFFFFF, 0):
            r.uint(colour)
        r.uint(0).uint(0).uint(0)
        r.sbyte(1).byte(1)
    if v >= 800482:
        r.byte(2).byte(0)
    if v > 800482:
        r.uint(0xE0E0E0).uint(0).byte(0).byte(1).uint(0).uint(0xFFFFFF).uint(0)
        r.raw(font())
    if v > 800483:
        r.byte(0)
    if v > 800486:
        pair = TYPE_PAIR_OF_OLD_WORD.get(old_type, (old_type, 0))
        r.uint(0).uint(0x16).uint(pair[0]).uint(pair[1])
    return w.record(47, r.b)


# Files after 800486 store pair 0 itself after the converted one.
TYPE_PAIR_OF_OLD_WORD = {0x102: (0x20000061, 0)}


def graph_46(w, attributes, series=(), observations=0, children=()):
    r = common(w.version, children)
    r.header(attributes).header(EMPTY)
    r.short(72).short(len(series)).short(len(series)).int(observations)
    r.float(0).float(0).float(0).float(0).float(0).float(0)
    for s in series:
        r.header(s)
    return w.record(46, r.b)


def line_28(w, position=2.0):
    """Record 28, a line at a position on the left axis, in the fields of the file's version."""
    r = common(w.version, passes=2).double(position).double(position).byte(0).byte(0).byte(1)
    if w.version > 800424:
        r.byte(0).byte(1).int(0xE0E0E0).int(0)
    return w.record(28, r.b)


def user_scale_27(w, origin=0.0, step=1.0, count=4):
    """Record 27, a user scale of count steps."""
    r = common(w.version)
    if w.version < 800040:
        r.short(0).short(0).short(0)
    r.short(0).double(origin).double(step).double(count * step).float(0.0)
    return w.record(27, r.b)


# --- records 22, 24 and 21 ------------------------------------------------------------

def settings_24(w, flags=0x40 | 0x200, type_code=1, first_line=-1, kind_code=0, reference=0, include=0,
                limits=("", "", "", ""), patterns=tuple(range(10)), stacked=0):
    r = Record().uint(flags)
    for text in limits:
        r.text(text, 16)
    r.short(0).short(type_code).short(stacked)
    for _ in range(5):
        r.short(0)
    r.short(1).short(0).short(reference).short(include)
    for p in patterns:
        r.short(p)
    if w.version > 800013:
        r.short(kind_code).short(first_line)
    return w.record(24, r.b)


def legend_21(w, x=0, y=0, position_flag=None, boxed=1, columns=b"2", own_font=ZERO_FONT):
    r = common(w.version, x=x, y=y, own_font=own_font).short(1).short(1).short(0)
    if w.version <= 800039:
        for k in range(6):
            r.short(1 if k == position_flag else 0)
        r.short(boxed).raw(columns).byte(0)
    return w.record(21, r.b)


def data_block(values, minima=None, maxima=None, offsets=None, scales=None):
    """(n + 4) x s floats: extremes, offsets and scales, then the values series by series."""
    s = len(values)
    head = []
    for i in range(s):
        real = [v for v in values[i] if v != NA]
        head += [minima[i] if minima else min(real), maxima[i] if maxima else max(real)]
    for i in range(s):
        head += [offsets[i] if offsets else 0.0, scales[i] if scales else 1.0]
    flat = head + [v for series in values for v in series]
    return struct.pack("<%df" % len(flat), *flat)


def graph_22(w, settings, names=(), values=(), flags=(0, 0, 0), stored=(NA, NA), children=(), resolution=72,
             series_count=None, observation_count=None, bulk=None, multiple=False, arrangement=(0,) * 6):
    v = w.version
    r = common(w.version, children)
    r.header(settings)
    if not multiple:
        r.header(EMPTY)
        padded = list(names)[:10] + [""] * (10 - min(len(names), 10))
        for name in padded:
            r.header(w.string(name))
        s = len(values) if series_count is None else series_count
        n = (len(values[0]) if values else 0) if observation_count is None else observation_count
        r.short(s).short(s).short(min(n, 32767))
        r.short(flags[0]).short(flags[1]).short(flags[2]).short(0)
        r.float(stored[0]).float(stored[1])
        r.short(0).short(0).short(0)
        r.short(0).short(0).short(0)
    if v >= 800003:
        r.short(resolution)
    if v >= 800011:
        if multiple:
            for value in arrangement:
                r.float(value)
        else:
            r.short(0).short(0).short(0)
    if not multiple and v >= 800021:
        r.int(n)
    if bulk is None:
        bulk = data_block(values) if (values and not multiple) else b""
    return w.record(22, r.b, bulk)


# --- the fixtures -----------------------------------------------------------------------

# The values of the float-block cases, single precision; 1e-37 is NA.
SCALED = [[1.0, 2.0, NA, 4.0], [0.5, -1.5, 2.25, 3.0]]
SCALED_OFFSETS = [10.0, -2.0]
SCALED_SCALES = [0.1, 3.0]
EXPONENTIATED = [[0.0, 1.0, -2.5, NA], [0.125, 0.5, 1.5, 2.0]]
CUMULATED = [[1.0, 2.0, 3.0, 4.0], [3.0, 2.5, 7.0, NA], [4.0, 4.0, 9.5, 9.0]]


def write_fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    # Record 78 as 800513 (bar flags and pair count one byte each), 800514
    # (the pair count 16 bits) and 800515 (both 16 bits).
    for version in (800513, 800514, 800515):
        w = Workfile(version)
        series = series_48(w, [0, 30719, 61439], 1.0, 3.0, 2.0, 1.0)
        layer = layer_80(w, [series], 3)
        attrs = attributes_78(w, pairs=((0x10, 0), (0x20, 0)), bar_flags=0x3C00)
        w.entry("G78", graph_79(w, attrs, layers=[layer]))
        w.finish(os.path.join(folder, "legacy78_%d.wf1" % version))
    # Record 79: the arrangement from three floats (800497) or four stored values (800498).
    for version in (800497, 800498):
        w = Workfile(version)
        attrs = attributes_78(w)
        w.entry("G79", graph_79(w, attrs, floats=(2.7, 1.5, 0.25), arrangement=(3, 40, 60, 2)))
        w.finish(os.path.join(folder, "legacy79_%d.wf1" % version))
    # Record 47 as 800486 (every field) and as 800426 (frame line width always 3).
    for version in (800486, 800426):
        w = Workfile(version)
        codes = [[0, 61439, 20000, 61440], [100, 200, 300, 400]]
        entries = [series_48(w, c, -1.0, 5.0, 2.0, 1.5) for c in codes]
        attrs = attributes_47(w, legend_columns=b"7", frame_width=2 if version == 800486 else 0, old_type=0x10,
                              elements=(("ALPHA", 0x0000FF), ("BETA", 0x00FF00)))
        w.entry("L4", graph_46(w, attrs, entries, 4))
        if version == 800486:
            attrs = attributes_47(w, frame=("2", "2"), preset=3, old_type=0x20001, frame_width=0)
            w.entry("SCAT", graph_46(w, attrs))
            attrs = attributes_47(w, old_type=0x102)
            w.entry("PAIRS", graph_46(w, attrs))
            labels = text_scale_72(w, ["first", "second", "third", "fourth"])
            attrs = attributes_47(w, old_type=0x10)
            w.entry("LABELS", graph_46(w, attrs, children=[labels]))
            # Two child slots fewer than today: they come back after the
            # third child, or after a user scale standing in the third.
            w.entry("SLOTS", graph_46(w, attributes_47(w, old_type=0x10), children=[EMPTY] * 7 + [line_28(w)]))
            scale_children = [EMPTY, EMPTY, user_scale_27(w), EMPTY, EMPTY, EMPTY, line_28(w)]
            w.entry("SCALESLOTS", graph_46(w, attributes_47(w, old_type=0x10), children=scale_children))
        w.finish(os.path.join(folder, "layout4_%d.wf1" % version))
    # An object's attribute set as record 47 in the chain of its main
    # record: the main record (a string) names at offset 14 an 18-byte link
    # standing in the stream, which names the set.
    w = Workfile(800486)
    attrs = attributes_47(w, frame=("2", "3"), preset=5, legend_columns=b"3", old_type=0x10,
                          elements=(("GAMMA", 0x00FF00),))
    link = len(w.data)
    w.data += attrs
    rtype, total, bulk, position, _ = struct.unpack("<hiiii", w.string("an object with graph attributes"))
    w.entry("ATTACHED", header(rtype, total, bulk, position, link))
    w.finish(os.path.join(folder, "attached47_800486.wf1"))
    # Records 22 and 24 as 800021.
    w = Workfile(800021)
    member = graph_22(w, settings_24(w, type_code=1), ["A"], [[1.0, 2.0, 3.0]])
    w.entry("MULTI", graph_22(w, settings_24(w, type_code=99), children=[member, member], multiple=True,
                              arrangement=(2.0, 0.5, 0.25, 0, 0, 0)))
    four = [[1.0, 2.0, 3.0], [2.0, 1.0, 0.0], [5.0, 6.0, 7.0], [0.0, 0.0, 1.0]]
    legend = legend_21(w, x=14400, y=3600, position_flag=3, boxed=1, columns=b"2", own_font=font(-2400))
    w.entry("SCATTER", graph_22(w, settings_24(w, type_code=5, first_line=3), ["W", "X", "Y", "Z"], four,
                                children=[legend]))
    twelve = [[float(i), float(i + 1)] for i in range(12)]
    w.entry("TWELVE", graph_22(w, settings_24(w, type_code=1), ["S%d" % i for i in range(12)], twelve))
    blocks = [("SCALED", SCALED, (0, 0, 1)), ("EXPONENT", EXPONENTIATED, (0, 1, 0)), ("CUMULATED", CUMULATED, (1, 0, 0))]
    for name, values, flags in blocks:
        offsets = SCALED_OFFSETS if name == "SCALED" else None
        scales = SCALED_SCALES if name == "SCALED" else None
        bulk = data_block(values, offsets=offsets, scales=scales)
        w.entry(name, graph_22(w, settings_24(w), ["P", "Q", "R"], values, flags=flags, bulk=bulk))
    w.entry("REFLINES", graph_22(w, settings_24(w, reference=1), ["A"], [[1.0, 2.0]], stored=(2.0, NA)))
    w.entry("OVERFLOW", graph_22(w, settings_24(w, reference=1), ["A"], [[1.0, 2.0]], stored=(1e38, NA)))
    w.finish(os.path.join(folder, "layout3_800021.wf1"))
    # 800020: the observation count from the bulk length, 96 bytes over 2 series.
    w = Workfile(800020)
    two = [[float(j) for j in range(8)], [float(2 * j) for j in range(8)]]
    w.entry("OLD", graph_22(w, settings_24(w), ["A", "B"], two))
    w.finish(os.path.join(folder, "layout3_800020.wf1"))
    write_damaged(folder)


def write_damaged(folder):
    """Records whose counts or sizes do not fit: each must end in an error, never a crash."""
    cases = []
    w = Workfile(800020)
    w.entry("NOSERIES", graph_22(w, settings_24(w), [], [], series_count=0, bulk=bytes(32)))
    w.entry("SHORT", graph_22(w, settings_24(w), ["A", "B"], [[1.0], [2.0]], bulk=bytes(12)))
    cases.append((w, "layout3_damaged_800020.wf1"))
    w = Workfile(800021)
    w.entry("NORES", graph_22(w, settings_24(w), ["A"], [[1.0, 2.0]], resolution=0))
    w.entry("BLOCK", graph_22(w, settings_24(w), ["A"], [[1.0, 2.0]], observation_count=30000))
    w.entry("NEGATIVE", graph_22(w, settings_24(w), ["A"], [[1.0, 2.0]], series_count=-3))
    cases.append((w, "layout3_damaged_800021.wf1"))
    w = Workfile(800515)
    w.entry("PAIRS", graph_79(w, attributes_78(w, pair_count=30000)))
    w.entry("ELEMENTS", graph_79(w, attributes_78(w, element_count=30000)))
    w.entry("FONT", graph_79(w, attributes_78(w, axis_font=ZERO_FONT)))
    w.entry("LAYERS", graph_79(w, attributes_78(w), layer_count=30000))
    cases.append((w, "legacy78_damaged_800515.wf1"))
    w = Workfile(800486)
    w.entry("ELEMENTS", graph_46(w, attributes_47(w, element_count=30000)))
    w.entry("FONT", graph_46(w, attributes_47(w, axis_font=ZERO_FONT)))
    w.entry("LABELS", graph_46(w, attributes_47(w), children=[text_scale_72(w, ["a"], count=1 << 30)]))
    cases.append((w, "layout4_damaged_800486.wf1"))
    for w, name in cases:
        w.finish(os.path.join(folder, name))


# --- the benchmark's records and their reader -----------------------------------------------

def write_bench(path, count, series=10, observations=400):
    w = Workfile(800021)
    values = [[float((i * 7 + j * 3) % 97) * 0.25 for j in range(observations)] for i in range(series)]
    bulk = data_block(values)
    # Each graph has its own settings record, as every graph of a file wrote one.
    for k in range(count):
        w.entry("G%d" % k, graph_22(w, settings_24(w), ["S%d" % i for i in range(series)], values, bulk=bulk))
    w.finish(path)


def read_bench(path):
    """The file read whole, then every layout-3 graph's counts by struct and its data block
    by numpy.frombuffer, with the statistics and 16-bit codes of each series, as the
    reader forms them."""
    import numpy
    # The file is read inside the timing, as the workfile reader reads it.
    start = time.perf_counter()
    with open(path, "rb") as handle:
        data = handle.read()
    directory = struct.unpack_from("<hiiii", data, 70)[3]
    first, last, size = struct.unpack_from("<iih", data, directory)
    count = last - first + 1
    graphs = 0
    for k in range(count):
        rtype, total, bulk, pos, _ = struct.unpack_from("<hiiii", data, directory + 30 + 70 * k)
        if rtype != 22:
            continue
        children, = struct.unpack_from("<h", data, pos)
        # The common part of 800021: 16-bit place, no count of leading empty children.
        at = pos + 2 + 2 + 2 + 2 + 2 + 2 + 50 + 18 * children + 18 + 18 + 18 * 10
        s, _, _ = struct.unpack_from("<hhh", data, at)
        n, = struct.unpack_from("<i", data, pos + total - bulk - 4)
        block = numpy.frombuffer(data, dtype="<f4", count=(n + 4) * s, offset=pos + total - bulk)
        rows = block[4 * s:].reshape(s, n).astype(numpy.float64)
        low = rows.min(axis=1)
        high = rows.max(axis=1)
        rows.mean(axis=1)
        rows.std(axis=1, ddof=1)
        step = numpy.where(high > low, (high - low) / 61439.0, 1.0)
        numpy.floor((rows - low[:, None]) / step[:, None]).astype(numpy.uint16)
        graphs += 1
    return graphs, time.perf_counter() - start


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--bench":
        write_bench(args[1], int(args[2]))
        return 0
    if len(args) == 2 and args[0] == "--read":
        graphs, seconds = read_bench(args[1])
        print("graphs=%d seconds=%.6f" % (graphs, seconds))
        return 0
    if len(args) == 1:
        write_fixtures(args[0])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
