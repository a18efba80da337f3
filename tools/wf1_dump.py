#!/usr/bin/env python3
"""List the pages, directory entries and records of a workfile file.

An independent reader of the file layout, written from its description
alone with Python's struct module: it checks the magic, follows the page
chain, reads each page's directory and page record, and prints one line per
page and per stored object:

    page NAME obs=N freq=F entries=E
    object NAME type=T record=R count=C

(count only for the numeric and text-column records; a group, record 30,
adds members=TEXT, its member list as stored; a VAR, record 36, adds
endogenous=TEXT lags=TEXT neq=N ncoef=K nobs=T estimated=E from its
prefix; a factor object, record 109, adds source=TEXT sample=TEXT
options=A,B,... estimated=E and, from its results record 110, method=M
obs=N notes=C and, when it holds a rotation record 111, rotated=R
oblique=O best=B history=N with the option texts joined by "|" and
rnotes=K; a state-space object, record 49 (or 42 in the same layout),
adds signals=TEXT states=TEXT n=N m=M nobs=T nused=U estimated=E text=L
from its prefix; the graphs of older files, records 22, 46, 56 and 69 and
79 before 800550, add layout=K and their counts; an object with a graph
attribute set attached to its record adds attributes=78 frame=HxW (or
attributes=47); a spool, record 107, is followed by its settings and one
line per member). With --lengths each
object line also gives the record's total and bulk lengths. With --labels
each object of a workfile page whose entry names a label text (entry
offset 50: the position of the 18-byte header of a string record) adds
label=TEXT, the text as stored with its tabs shown as "|".

With --layer-record TYPE TOTAL BULK POSITION FILE it decodes one record of
a statistical layer list (86, 92, 97) instead, field by field: a line
"list T count=N" and one indented "option T name=value ..." line per
option record (87 to 99), with the confidence-level vector of an ellipse
and the reference distribution record of a theoretical quantile-quantile
option below it.

A database record (the in-database flag of the first header set) holds one
object and no directory: its entry stands in the header, and the listing
is that object's line alone.

Exit status 1 with a message for a file that is not a workfile.
"""
import struct
import sys

MAGICS = (b"New Brenholt Workfile", b"Ostrel File", b"Ostrel File V01")


def record_header(data, offset):
    return struct.unpack_from("<hiiii", data, offset)


def string_record(data, header):
    rtype, total, bulk, pos, _ = header
    if total < 1:
        return ""
    text = data[pos:pos + total - 1]
    return text.split(b"\0", 1)[0].decode("latin-1")


def common_end(data, pos, version):
    """The position after the common part of a graph object record: the
    child count (int16, or -1 then int32), x and y (int32; int16 before
    800040), width, height, pass flags, the 50-byte packed font, from 800491
    the count of leading empty children (uint8), and the child headers
    after those."""
    children, = struct.unpack_from("<h", data, pos)
    pos += 2
    if children == -1:
        children, = struct.unpack_from("<i", data, pos)
        pos += 4
    pos += (4 + 4 if version >= 800040 else 2 + 2) + 2 + 2 + 2 + 50
    leading = 0
    if version >= 800491:
        leading, = struct.unpack_from("<B", data, pos)
        pos += 1
    return pos + 18 * max(children - leading, 0)


def old_graph_fields(data, rtype, pos, total, bulk, version):
    """The older graph records: 22 (layout 3: its settings record 24, then,
    unless the settings' type code is 99, the sample, ten names and the
    series, element and observation counts; from 800021 the observation
    count again before the float block), 46, 56 and 69 (layout 4: the
    attribute record 47, the sample, the resolution and the counts) and 79
    of files before 800550."""
    at = common_end(data, pos, version)
    if rtype == 22:
        settings = record_header(data, at)
        code, = struct.unpack_from("<h", data, settings[3] + 4 + 64 + 2)
        text = " layout=3 settings-type=%d" % code
        if code != 99:
            at += 18 + 18 + 18 * 10
            series, elements, observations = struct.unpack_from("<hhh", data, at)
            if version >= 800021:
                observations, = struct.unpack_from("<i", data, pos + total - bulk - 4)
            elif series > 0:
                observations = bulk // (4 * series) - 4
            text += " series=%d observations=%d floats=%d" % (series, observations, bulk // 4)
        return text
    if rtype in (46, 56, 69):
        at += 18 + 18
        resolution, series, elements, observations = struct.unpack_from("<hhhi", data, at)
        return " layout=4 resolution=%d series=%d observations=%d" % (resolution, series, observations)
    if rtype == 79 and version < 800550:
        return " layout=6"
    return ""


def object_line(data, entry, type_code, lengths, version=0):
    """The line of one object: its entry's record header (bytes 0-17) and
    name (bytes 18-47), and the type code of its directory entry or header."""
    rtype, total, bulk, pos, _ = record_header(entry, 0)
    name = entry[18:48].split(b"\0", 1)[0].decode("latin-1")
    line = "object %s type=%d record=%d" % (name, type_code, rtype)
    if rtype in (10, 11, 12, 13, 14, 15, 60, 66, 74):
        line += " count=%d" % struct.unpack_from("<i", data, pos + 16)[0]
    if rtype == 30:
        # A group's prefix begins with the string record of its members.
        line += " members=%s" % string_record(data, record_header(data, pos)).strip()
    if rtype == 36:
        # A VAR's prefix: ten text references (the endogenous text first,
        # the lag text fourth), six object and five text references, then
        # eleven 16-bit fields (ncoef the eighth, neq the tenth, the
        # estimated flag the last) and nobs.
        texts = [string_record(data, record_header(data, pos + 18 * k)) for k in range(4)]
        shorts = struct.unpack_from("<11h", data, pos + 21 * 18)
        nobs, = struct.unpack_from("<i", data, pos + 21 * 18 + 22)
        line += " endogenous=%s lags=%s neq=%d ncoef=%d nobs=%d estimated=%d" % (
            texts[0], texts[3], shorts[9], shorts[7], nobs, shorts[10])
    if rtype == 109:
        line += factor_fields(data, pos)
    if rtype in (19, 102):
        line += panel_estimates_fields(data, pos)
    if rtype in (22, 46, 56, 69, 79) and version:
        line += old_graph_fields(data, rtype, pos, total, bulk, version)
    if rtype in (42, 49):
        # A state-space prefix: the text object's 16-bit word, the text
        # length, the signal-name, state-name and sample references, nobs,
        # then nine 16-bit fields (nused, npartial, n, m, nevar, ndiffuse,
        # two flags, estimated).
        length, = struct.unpack_from("<i", data, pos + 2)
        signals = string_record(data, record_header(data, pos + 6)).strip()
        states = string_record(data, record_header(data, pos + 24)).strip()
        nobs, = struct.unpack_from("<i", data, pos + 60)
        shorts = struct.unpack_from("<9h", data, pos + 64)
        line += " signals=%s states=%s n=%d m=%d nobs=%d nused=%d estimated=%d text=%d" % (
            signals, states, shorts[2], shorts[3], nobs, shorts[0], shorts[8], length)
    line += attached_sets(data, record_header(entry, 0)[4])
    if lengths:
        line += " total=%d bulk=%d" % (total, bulk)
    return line


def effect_spec_fields(data, header):
    """A fixed-effects spec (record 77): random flag, m, n, then per
    identifier its name and its values (record 76: alphanumeric flag,
    width, the values as bulk), then the effect values vector."""
    rtype, total, bulk, pos, _ = header
    if rtype != 77:
        return "none"
    random, m, n = struct.unpack_from("<hhi", data, pos)
    names = []
    for j in range(m):
        name = string_record(data, record_header(data, pos + 8 + 36 * j))
        rt, tot, bk, vpos, _ = record_header(data, pos + 8 + 36 * j + 18)
        alpha, width = struct.unpack_from("<hi", data, vpos)
        block = data[vpos + 6:vpos + 6 + bk]
        if alpha:
            ids = [block[k:k + width].split(b"\0", 1)[0].decode("latin-1") for k in range(0, len(block), width)]
        else:
            ids = ["%.10g" % v for v in struct.unpack_from("<%dd" % (len(block) // 8), block, 0)]
        names.append("%s:%s" % (name, ",".join(ids)))
    values = vector_values(data, record_header(data, pos + 8 + 36 * m))
    return "%s[%s](%s)" % ("random" if random else "fixed", ";".join(names),
                           ",".join("%.10g" % v for v in values))


def panel_estimates_fields(data, pos):
    """The effects estimates of a panel equation (record 73, referenced
    after the equation's options, trailing label and variance texts): N,
    T, the weights' state and dimension, the period labels, the effects and
    the two effects specs."""
    options, = struct.unpack_from("<i", data, pos + 168)
    header = record_header(data, pos + 172 + 18 * options + 36)
    rtype, total, bulk, epos, _ = header
    if rtype != 73:
        return ""
    ncross, nper = struct.unpack_from("<ii", data, epos)
    periods = string_record(data, record_header(data, epos + 26))
    state, dimension = struct.unpack_from("<hh", data, epos + 44)
    at = epos + 84 + (90 if state == 0 else 0)
    cross = effect_spec_fields(data, record_header(data, at + 18))
    period = effect_spec_fields(data, record_header(data, at + 36))
    prefix = total - bulk
    effects = struct.unpack_from("<%dd" % (bulk // 8), data, epos + prefix) if bulk else ()
    return (" ncross=%d nperiods=%d weights=%d dimension=%d prefix=%d periods=%s effects=%d"
            " cross=%s period=%s" % (ncross, nper, state, dimension, prefix, periods.replace(" ", ","),
                                     len(effects), cross, period))


def attached_sets(data, position):
    """The graph attribute sets attached to an object's record: the chain
    that offset 14 of its record header starts, 18-byte headers each naming
    one sub-record and at their own offset 14 the next; a set of record 78
    adds attributes=78 frame=HxW (its frame height and width, at offsets 71
    and 73), one of record 47 attributes=47."""
    text = ""
    seen = set()
    while position and position not in seen and position + 18 <= len(data):
        seen.add(position)
        rtype, _, _, pos, chained = record_header(data, position)
        if rtype == 78:
            height, width = struct.unpack_from("<hh", data, pos + 71)
            text += " attributes=78 frame=%dx%d" % (height, width)
        elif rtype == 47:
            text += " attributes=47"
        position = chained
    return text


def factor_fields(data, pos):
    """A factor object's prefix: a reserved byte, the source and sample
    references, a 16-bit option count and that many string references, the
    16-bit estimated flag and the reference of its results record (110)."""
    source = string_record(data, record_header(data, pos + 1))
    sample = string_record(data, record_header(data, pos + 19))
    count, = struct.unpack_from("<h", data, pos + 37)
    options = [string_record(data, record_header(data, pos + 39 + 18 * k)) for k in range(count)]
    at = pos + 39 + 18 * count
    estimated, = struct.unpack_from("<h", data, at)
    text = " source=%s sample=%s options=%s estimated=%d" % (source, sample, ",".join(options), estimated)
    results = record_header(data, at + 2)
    if results[0] == 110:
        # The results' prefix: a 16-bit format word, the statistic and
        # covariance-method bytes, three references, the observations as a
        # double, a 16-bit count, four references, the method byte, the
        # 32-bit time, six references and the 16-bit note count.
        r = results[3]
        observations, = struct.unpack_from("<d", data, r + 58)
        method = struct.unpack_from("<b", data, r + 140)[0]
        notes, = struct.unpack_from("<h", data, r + 253)
        text += " method=%d obs=%g notes=%d" % (method, observations, notes)
        # After the note references: the factor names and the rotation.
        rotation = record_header(data, r + 255 + 18 * notes + 18)
        if rotation[0] == 111:
            text += rotation_fields(data, rotation[3])
    return text


def rotation_fields(data, q):
    """A rotation record (111): 16-bit rotated, 32-bit time, 16-bit
    oblique, the reference of T, the 16-bit best start, four references, the
    initial objective as a double, the 16-bit history count with its string
    references, then the 16-bit note count with its."""
    rotated, = struct.unpack_from("<h", data, q)
    oblique, = struct.unpack_from("<h", data, q + 6)
    best, = struct.unpack_from("<h", data, q + 26)
    count, = struct.unpack_from("<h", data, q + 108)
    history = [string_record(data, record_header(data, q + 110 + 18 * k)) for k in range(count)]
    notes, = struct.unpack_from("<h", data, q + 110 + 18 * count)
    return " rotated=%d oblique=%d best=%d history=%d %s rnotes=%d" % (rotated, oblique, best, count,
                                                                      "|".join(history), notes)


def spool_record(data, header, out, depth):
    """A spool (record 107): its settings, then one line per member, nested
    spools indented under their member line."""
    pos = header[3]
    indent = "  " * depth
    height, width, escapement, orientation, weight = struct.unpack_from("<5h", data, pos)
    face = data[pos + 18:pos + 50].split(b"\0", 1)[0].decode("latin-1")
    pos += 50
    flags, tree, spacing, top, left, untitled, table_mode, graph_mode = struct.unpack_from("<8h", data, pos)
    pos += 16
    graph_limit, fixed_width, table_limit = struct.unpack_from("<3d", data, pos)
    pos += 24
    count, = struct.unpack_from("<i", data, pos)
    pos += 4
    out.append("%sspool font=%d,%d,%s flags=0x%x tree=%d spacing=%d top=%d left=%d untitled=%d "
               "tablemode=%d graphmode=%d graphlimit=%g fixedwidth=%g tablelimit=%g members=%d" %
               (indent, height, weight, face, flags & 0xFFFF, tree, spacing, top, left, untitled,
                table_mode, graph_mode, graph_limit, fixed_width, table_limit, count))
    for _ in range(count):
        member = record_header(data, pos)
        label = string_record(data, record_header(data, pos + 18))
        display = string_record(data, record_header(data, pos + 36))
        name = string_record(data, record_header(data, pos + 54))
        pos += 72
        horizontal, vertical = struct.unpack_from("<2h", data, pos)
        limit, variable, fixed = struct.unpack_from("<3d", data, pos + 4)
        shown = data[pos + 28]
        pos += 29
        out.append("%s  member %s record=%d display=%r label=%r hindent=%d vindent=%d limit=%.4g "
                   "variable=%.4g fixed=%.4g shown=%d" %
                   (indent, name, member[0], display, label.replace("\t", "|"), horizontal, vertical,
                    limit, variable, fixed, shown))
        if member[0] == 107:
            spool_record(data, member, out, depth + 2)
    # The flag word and the font height at their full width follow the members.
    if pos + 8 <= header[3] + header[1] - header[2]:
        full_flags, full_height = struct.unpack_from("<ii", data, pos)
        out.append("%s  full flags=0x%x fontheight=%d" % (indent, full_flags, full_height))


def entry_label(data, entry):
    """The label text an entry names: offset 50 is the position of the
    18-byte header of its string record, 0 for none."""
    reference, = struct.unpack_from("<i", entry, 50)
    if reference == 0:
        return None
    return string_record(data, record_header(data, reference))


def dump(data, out, lengths=False, labels=False):
    position = 0
    seen = set()
    while True:
        if position in seen or position + 148 > len(data):
            raise ValueError("damaged page chain")
        seen.add(position)
        header = data[position:position + 148]
        magic = header[:32].split(b"\0", 1)[0]
        if magic not in MAGICS:
            raise ValueError("not a workfile: magic %r" % magic)
        major, minor = struct.unpack_from("<hh", header, 34)
        if header[33] == 1 and position == 0:
            out.append(object_line(data, header[48:96], struct.unpack_from("<h", header, 46)[0],
                                   lengths))
            return
        directory = record_header(header, 70)
        page_index, = struct.unpack_from("<i", header, 114)
        frequency, = struct.unpack_from("<h", header, 122)
        observations, next_page = struct.unpack_from("<ii", header, 140)
        dpos = directory[3]
        first, last, size = struct.unpack_from("<iih", data, dpos)
        count = last - first + 1
        heads = dpos + 30
        tails = heads + 70 * count
        entries = {}
        for k in range(count):
            entry = data[heads + 70 * k:heads + 70 * k + 70] + data[tails + 12 * k:tails + 12 * k + 12]
            entries[first + k] = entry
        page_entry = entries[page_index]
        page_record = record_header(page_entry, 0)
        if page_record[0] != 4:
            raise ValueError("no page record")
        ppos = page_record[3]
        n, = struct.unpack_from("<i", data, ppos)
        indices = struct.unpack_from("<%di" % n, data, ppos + 4)
        refs = [record_header(data, ppos + 4 + 4 * n + 18 * k) for k in range(6)]
        page_name = string_record(data, refs[3])
        out.append("page %s obs=%d freq=%d entries=%d version=%d" %
                   (page_name, observations, frequency, n, major * 100000 + minor))
        for index in indices:
            if index == 0:
                continue
            entry = entries[index]
            out.append(object_line(data, entry, struct.unpack_from("<h", entry, 58)[0], lengths,
                                   major * 100000 + minor))
            label = entry_label(data, entry) if labels else None
            if label is not None:
                out[-1] += " label=%s" % label.replace("\t", "|")
            header = record_header(entry, 0)
            if header[0] == 107:
                spool_record(data, header, out, 1)
        if next_page == 0 or major * 100000 + minor <= 800449:
            break
        position = next_page


# Statistical layer option records: field names and struct codes in record
# order, without the closing legend label byte. "K" is the 24-byte kernel
# block, "V" a vector record's header.
KERNEL_FIELDS = [("kernel", "B"), ("bandwidth", "d"), ("grid", "i"), ("linear", "B"), ("user", "B"),
                 ("bracketed", "B"), ("ends", "d")]
LAYER_FIELDS = {
    87: [("robust", "i"), ("yparam", "d"), ("xparam", "d"), ("ykind", "B"), ("xkind", "B")],
    88: [("degree", "B")] + KERNEL_FIELDS,
    89: [("bandwidth", "d"), ("degree", "B"), ("subsample", "B"), ("points", "i"), ("bracketed", "B"),
         ("symmetric", "B"), ("local", "B"), ("robust", "i")],
    90: [],
    91: [("sizes", "V"), ("intervals", "B"), ("chisquare", "B")],
    93: [("dist", "B"), ("p1", "d"), ("p2", "d"), ("p3", "d"), ("fill", "B"), ("convergence", "d"),
         ("iterations", "i"), ("bhhh", "B"), ("start", "B"), ("show", "B")],
    94: [("matrix", "B"), ("fill", "B")] + KERNEL_FIELDS,
    95: [("type", "B"), ("scale", "B"), ("labels", "B"), ("anchormode", "B"), ("rule", "B"), ("width", "d"),
         ("anchor", "d"), ("shifts", "B"), ("rightclosed", "B"), ("fill", "B")],
    96: [("function", "B"), ("ci", "B"), ("level", "d"), ("method", "B"), ("filled", "B")],
    98: [("line", "B"), ("method", "B")],
    99: [("line", "B"), ("method", "B")],
}
NA_BITS = 0xFFF8000000000000


def layer_value(data, offset, code):
    if code == "d":
        bits, = struct.unpack_from("<Q", data, offset)
        value, = struct.unpack_from("<d", data, offset)
        return ("NA" if bits == NA_BITS or value != value else "%.12g" % value), 8
    if code == "i":
        return str(struct.unpack_from("<i", data, offset)[0]), 4
    return str(data[offset]), 1


def vector_values(data, header):
    rtype, total, bulk, pos, _ = header
    if rtype != 14 or total < 22:
        raise ValueError("the sizes are no vector record")
    count, = struct.unpack_from("<i", data, pos + 16)
    values = struct.unpack_from("<%dd" % count, data, pos + 22) if count else ()
    return [float("nan") if v == 1e-37 else v for v in values]


def layer_option(data, header, out, indent, closing=True):
    rtype, total, bulk, pos, _ = header
    if rtype not in LAYER_FIELDS:
        raise ValueError("record %d is no layer option" % rtype)
    end = pos + total - bulk
    offset = pos
    parts = []
    nested = []
    for name, code in LAYER_FIELDS[rtype]:
        if code == "V":
            sizes = vector_values(data, record_header(data, offset))
            parts.append("%s=[%s]" % (name, ", ".join("%.12g" % v for v in sizes)))
            offset += 18
            continue
        text, width = layer_value(data, offset, code)
        if offset + width > end:
            raise ValueError("record %d ends inside its fields" % rtype)
        parts.append("%s=%s" % (name, text))
        offset += width
    if closing:
        parts.append("legend=%d" % data[offset])
        offset += 1
        # A theoretical quantile-quantile option keeps its reference
        # distribution in a record 93 after its own fields.
        if rtype == 99 and offset + 18 <= end:
            nested.append(record_header(data, offset))
    out.append("%soption %d %s" % ("  " * indent, rtype, " ".join(parts)))
    for sub in nested:
        if sub[1] > 0:
            layer_option(data, sub, out, indent + 1, closing=False)


def layer_list(data, header, out):
    rtype, total, bulk, pos, _ = header
    if rtype not in (86, 92, 97):
        raise ValueError("record %d is no layer list" % rtype)
    count, = struct.unpack_from("<h", data, pos)
    out.append("list %d count=%d" % (rtype, count))
    for k in range(count):
        sub = record_header(data, pos + 2 + 18 * k)
        if sub[1] <= 0:
            out.append("  empty")
            continue
        layer_option(data, sub, out, 1)


def main():
    if len(sys.argv) == 7 and sys.argv[1] == "--layer-record":
        header = tuple(int(v) for v in sys.argv[2:6]) + (0,)
        with open(sys.argv[6], "rb") as handle:
            data = handle.read()
        lines = []
        try:
            layer_list(data, header, lines)
        except (ValueError, struct.error, IndexError) as problem:
            print("wf1_dump: %s" % problem, file=sys.stderr)
            return 1
        print("\n".join(lines))
        return 0
    arguments = [a for a in sys.argv[1:] if a not in ("--lengths", "--labels")]
    if len(arguments) != 1:
        print("usage: wf1_dump.py [--lengths] [--labels] FILE", file=sys.stderr)
        return 2
    with open(arguments[0], "rb") as handle:
        data = handle.read()
    lines = []
    try:
        dump(data, lines, "--lengths" in sys.argv[1:], "--labels" in sys.argv[1:])
    except (ValueError, struct.error, KeyError) as problem:
        print("wf1_dump: %s" % problem, file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
