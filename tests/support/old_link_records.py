#!/usr/bin/env python3
"""Writes a workfile of version 800459 holding link records (type 67) in that version's layout.

    old_link_records.py FOLDER     writes link_800459.wf1 into FOLDER

Written from the field table of the link record alone with Python's struct
module, through the one-page file writer of old_graph_records.py. Files of
version 800459 and older end the link body after offset 96:

    0 link method (int16)    2 frequency-conversion code (int16)    4 contraction method (int16)
    6, 24, 42, 60, 78        18-byte headers of the string records of the source page,
                             source series, source identifiers, destination identifiers
                             and source sample

The value type, the NA-category flag, the first-evaluation flag and the
quantile that later files add are absent.

Entries:
    BYDATE  a date link of Q::X with the source's own conversion (code 0)
    MERGED  a match merge of Q::X on ID / ID, contraction 4 (sum), conversion
            0x0102, over the source sample "2001 2003"
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from old_graph_records import Record, Workfile  # noqa: E402

VERSION = 800459


def link_67(w, method, conversion, contraction, page, series, source_ids, destination_ids, sample):
    r = Record().short(method).short(conversion).short(contraction)
    for text in (page, series, source_ids, destination_ids, sample):
        r.header(w.string(text))
    assert len(r.b) == 96
    return w.record(67, r.b)


def main(folder):
    w = Workfile(VERSION)
    w.entry("BYDATE", link_67(w, 1, 0, 0, "Q", "X", "", "", "@ALL"))
    w.entry("MERGED", link_67(w, 2, 0x0102, 4, "Q", "X", "ID", "ID", "2001 2003"))
    w.finish(os.path.join(folder, "link_800459.wf1"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
