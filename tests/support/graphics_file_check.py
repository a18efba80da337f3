#!/usr/bin/env python3
"""Read an exported graph file field by field and print what it holds.

An independent reader of the image and metafile layouts, written from the
published formats alone with Python's struct module. It prints one
"key=value" line per fact, and "error=TEXT" (exit status 1) for a file that
breaks its format:

    PNG   format=png width=W height=H ppm_x=X ppm_y=Y unit=U
    JPEG  format=jpeg width=W height=H density_unit=U density_x=X density_y=Y
    GIF   format=gif width=W height=H colours=N
    BMP   format=bmp width=W height=H bits=B ppm_x=X ppm_y=Y
    WMF   format=wmf key=0x9AC6CDD7 right=R bottom=B inch=I checksum_ok=1
          records=N last=0x0000 header_size_ok=1 max_record_ok=1
    EMF   format=emf signature=0x464D4520 bytes_ok=1 records_ok=1 records=N
          last=14 frame=L,T,R,B

    BMP pixels, with X,Y arguments (0,0 the top left): pixel_X_Y=RRGGBB;
    with X,Y:X2,Y2 the first against the second by the sum of their
    channels: compare_X_Y=lighter, darker or same

Usage: graphics_file_check.py FILE [X,Y ...]
"""
import struct
import sys


def fail(text):
    print("error=" + text)
    sys.exit(1)


def png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    pos = 8
    facts = {"format": "png"}
    while pos + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            facts["width"], facts["height"] = struct.unpack_from(">II", body)
        elif kind == b"pHYs":
            x, y, unit = struct.unpack_from(">IIB", body)
            facts["ppm_x"], facts["ppm_y"], facts["unit"] = x, y, unit
        elif kind == b"IEND":
            break
        pos += 12 + length
    return facts


def jpeg(data):
    if data[:2] != b"\xff\xd8":
        fail("no JPEG start")
    pos = 2
    facts = {"format": "jpeg"}
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            fail("bad JPEG marker")
        marker = data[pos + 1]
        length = struct.unpack_from(">H", data, pos + 2)[0]
        body = data[pos + 4:pos + 2 + length]
        if marker == 0xE0 and body[:5] == b"JFIF\x00":
            unit, x, y = struct.unpack_from(">BHH", body, 7)
            facts["density_unit"], facts["density_x"], facts["density_y"] = unit, x, y
        elif marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack_from(">HH", body, 1)
            facts["height"], facts["width"] = height, width
            break
        pos += 2 + length
    return facts


def gif(data):
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        fail("no GIF signature")
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    colours = 2 ** ((packed & 7) + 1) if packed & 0x80 else 0
    return {"format": "gif", "width": width, "height": height, "colours": colours}


def bmp(data):
    if data[:2] != b"BM":
        fail("no BMP signature")
    size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    if size != len(data):
        fail("file size field %d, file %d" % (size, len(data)))
    header, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    ppm_x, ppm_y = struct.unpack_from("<ii", data, 38)
    return {"format": "bmp", "width": width, "height": height, "bits": bits, "ppm_x": ppm_x, "ppm_y": ppm_y}


def bmp_pixel(data, x, y):
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits not in (24, 32) or not (0 <= x < width and 0 <= y < abs(height)):
        fail("no pixel %d,%d in a %d-bit %d x %d bitmap" % (x, y, bits, width, abs(height)))
    stride = (width * bits // 8 + 3) // 4 * 4
    row = y if height < 0 else height - 1 - y
    b, g, r = struct.unpack_from("<3B", data, offset + row * stride + x * bits // 8)
    return "%02X%02X%02X" % (r, g, b)


def wmf(data):
    key, handle, left, top, right, bottom, inch, reserved, checksum = struct.unpack_from("<IHhhhhHIH", data, 0)
    words = struct.unpack_from("<10H", data, 0)
    xor = 0
    for w in words:
        xor ^= w
    pos = 22
    kind, header_words, version, size_words, objects, max_record, members = struct.unpack_from("<HHHIHIH", data, pos)
    records = 0
    largest = 9
    pos += 18
    last = None
    while pos + 6 <= len(data):
        size, function = struct.unpack_from("<IH", data, pos)
        if size < 3:
            fail("record of %d words at %d" % (size, pos))
        records += 1
        largest = max(largest, size)
        last = function
        pos += 2 * size
        if function == 0:
            break
    if pos != len(data):
        fail("records end at %d of %d bytes" % (pos, len(data)))
    return {"format": "wmf", "key": "0x%08X" % key, "right": right, "bottom": bottom, "inch": inch,
            "checksum_ok": int(xor == checksum), "records": records, "last": "0x%04X" % last,
            "header_size_ok": int(size_words * 2 == len(data) - 22), "max_record_ok": int(max_record == largest)}


def emf(data):
    kind, size = struct.unpack_from("<II", data, 0)
    if kind != 1:
        fail("first record is not EMR_HEADER")
    frame = struct.unpack_from("<4i", data, 24)
    signature, version, total, count = struct.unpack_from("<IIII", data, 40)
    pos = 0
    records = 0
    last = None
    while pos + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, pos)
        if size < 8 or size % 4:
            fail("record %d of %d bytes at %d" % (kind, size, pos))
        records += 1
        last = kind
        pos += size
        if kind == 14:
            break
    if pos != len(data):
        fail("records end at %d of %d bytes" % (pos, len(data)))
    return {"format": "emf", "signature": "0x%08X" % signature, "bytes_ok": int(total == len(data)),
            "records_ok": int(count == records), "records": records, "last": last,
            "frame": ",".join(str(v) for v in frame)}


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        facts = png(data)
    elif data[:2] == b"\xff\xd8":
        facts = jpeg(data)
    elif data[:3] == b"GIF":
        facts = gif(data)
    elif data[:2] == b"BM":
        facts = bmp(data)
    elif data[:4] == b"\xd7\xcd\xc6\x9a":
        facts = wmf(data)
    elif len(data) >= 44 and struct.unpack_from("<I", data, 40)[0] == 0x464D4520:
        facts = emf(data)
    else:
        fail("unknown format")
    for key, value in facts.items():
        print("%s=%s" % (key, value))
    for point in sys.argv[2:]:
        if facts["format"] != "bmp":
            fail("pixels are read from bitmaps only")
        points = [tuple(int(v) for v in p.split(",")) for p in point.split(":")]
        colours = [bmp_pixel(data, x, y) for x, y in points]
        if len(points) == 1:
            print("pixel_%d_%d=%s" % (points[0] + (colours[0],)))
            continue
        first, second = (sum(int(c[k:k + 2], 16) for k in (0, 2, 4)) for c in colours[:2])
        verdict = "lighter" if first > second else "darker" if first < second else "same"
        print("compare_%d_%d=%s" % (points[0] + (verdict,)))


if __name__ == "__main__":
    main()
