# Writes the dataset library's fixtures with independent writers:
#   /usr/bin/python3 make_fixtures.py
# small.dta by pandas (to_stata, version 118), small.csv and small.html by
# hand, small.xlsx and dates1904.xlsx by openpyxl, small.xls, formats.xls
# and formats1904.xls by xlwt, small.bin as bytes; the damaged copies and
# small.sas7bdat by the commands beside them, run by hand.
import datetime

import pandas as pd

frame = pd.DataFrame({
    "x": [1.5, -2.25, float("nan"), 1e10],
    "n": [1, 2, 3, 4],
    "name": ["alpha", "beta", "", "delta d"],
    "day": pd.to_datetime(["1960-01-01", "2001-01-01", "1999-12-31", "2024-02-29"]),
    "grade": pd.Categorical(["low", "high", "low", "mid"], categories=["low", "mid", "high"]),
})
frame.to_stata("small.dta", write_index=False, version=118, convert_dates={"day": "td"},
               variable_labels={"x": "The x values", "name": "Names"})

with open("small.csv", "w") as out:
    out.write("x,n,name\n1.5,1,alpha\n-2.25,2,beta\nNA,3,\n1e10,4,\"delta, d\"\n")

with open("small.html", "w") as out:
    out.write("<html><body><p>Two tables</p>\n"
              "<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>x</td></tr>"
              "<tr><td>2.5</td><td>y z</td></tr></table>\n"
              "<table><tr><td>k</td><td>v</td></tr><tr><td>10</td><td>20</td></tr></table>\n"
              "</body></html>\n")

import openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Data 1"
for row in [["x", "n", "name", "day"], [1.5, 1, "alpha", datetime.date(2001, 1, 1)],
            [-2.25, 2, "beta", datetime.date(1999, 12, 31)], [None, 3, None, None],
            [1e10, 4, "delta d", datetime.date(2024, 2, 29)]]:
    sheet.append(row)
other = book.create_sheet("Second")
other.append(["k"])
other.append([7])
book.save("small.xlsx")

import xlwt
xls = xlwt.Workbook()
page = xls.add_sheet("Sheet A")
for r, row in enumerate([["x", "n", "name"], [1.5, 1, "alpha"], [-2.25, 2, "beta"], [1e10, 4, "delta d"]]):
    for c, value in enumerate(row):
        page.write(r, c, value)
xls.add_sheet("Sheet B").write(0, 0, "only")
xls.save("small.xls")

# formats.xls: what the number formats say. Sheet "Kinds": a plain number,
# a date, a date with a time, a number whose format has "[Red]" (no date),
# a Boolean, texts beyond Latin-1 and one of 9,000 characters that the
# shared-string table continues in its next record. formats1904.xls holds
# the same cells in the 1904 date system.
for name, mode in [("formats.xls", False), ("formats1904.xls", True)]:
    book = xlwt.Workbook(encoding="utf-8")
    book.dates_1904 = mode
    kinds = book.add_sheet("Kinds")
    styles = [xlwt.easyxf(num_format_str=f) for f in
              ["General", "YYYY-MM-DD", "D-MMM-YY h:mm", "#,##0.00;[Red]-#,##0.00", "General", "General"]]
    for c, head in enumerate(["num", "day", "stamp", "money", "flag", "text"]):
        kinds.write(0, c, head)
    rows = [[1.5, datetime.date(2001, 1, 1), datetime.datetime(2024, 2, 29, 12, 0), -1234.5, True, "Grüße €"],
            [-2, datetime.date(1999, 12, 31), datetime.datetime(1960, 1, 1, 6, 0), 7, False, "日本"],
            [1e10, datetime.date(2024, 2, 29), datetime.datetime(2000, 3, 1, 0, 0), 0.25, True, "x" * 8999 + "ж"]]
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            kinds.write(r, c, value, styles[c])
    book.save(name)

# damaged.xlsx: small.xlsx whose zip directory claims 826,693,422 bytes for
# xl/_rels/workbook.xml.rels (the 4-byte size at offset 24 of its central
# directory header, which stands at byte 5308):
#   /usr/bin/python3 -c "import struct; b = bytearray(open('small.xlsx','rb').read())
#   struct.pack_into('<I', b, 5308 + 24, 826693422); open('damaged.xlsx','wb').write(b)"

# small.sas7bdat: small.dta converted by ReadStat's command line (Debian's
# readstat 1.1.8), which pandas reads back:
#   readstat small.dta small.sas7bdat
#   /usr/bin/python3 -c "import pandas as pd; print(pd.read_sas('small.sas7bdat'))"
#     -> x 1.5 -2.25 NaN 1e10; n 1 2 3 4; name alpha beta NaN 'delta d'; day 0 14976 14609 23435

# dates1904.xlsx: the dates of small.xlsx in a workbook of the 1904 date
# system, by openpyxl.
from openpyxl.utils.datetime import CALENDAR_MAC_1904
book = openpyxl.Workbook()
book.epoch = CALENDAR_MAC_1904
sheet = book.active
sheet.title = "Mac"
for row in [["day"], [datetime.date(2001, 1, 1)], [datetime.date(1999, 12, 31)], [datetime.date(2024, 2, 29)]]:
    sheet.append(row)
book.save("dates1904.xlsx")

# sparse.xls: three cells at the top of column A and one stray cell at
# IV65536, the last of the sheet, by xlwt.
book = xlwt.Workbook()
stray = book.add_sheet("Stray")
for r, value in enumerate(["x", 1.5, 2.5]):
    stray.write(r, 0, value)
stray.write(65535, 255, 9)
book.save("sparse.xls")

# damaged.xls: small.xls with four bytes changed (offsets 1090, 1980,
# 2452 and 4222 set to 0xE3, 0x79, 0xB3 and 0x03), an input that made
# FreeXL 1.0.6 read outside its memory:
#   /usr/bin/python3 -c "b = bytearray(open('small.xls','rb').read())
#   for at, v in [(1090, 0xE3), (1980, 0x79), (2452, 0xB3), (4222, 0x03)]: b[at] = v
#   open('damaged.xls','wb').write(b)"

with open("small.bin", "wb") as out:
    out.write(bytes([0x41, 0x00, 0x7F, 0x42, 0x43, 0x0A]))

# small.db by the sqlite3 command line:
#   sqlite3 small.db 'create table prices(x real, n integer, name text);
#     insert into prices values(1.5,1,"alpha"),(-2.25,2,"beta"),(NULL,3,NULL),(1e10,4,"delta d");
#     create table "odd""name" (k integer); insert into "odd""name" values (7);'

# labelled.sav and transport.xpt are the files DsWriteTest writes (run with
# DSET_WRITE_DIR set), kept so that the readers are tested on bytes the
# peers have read:
#   Rscript -e 'library(foreign); read.spss("labelled.sav", to.data.frame = TRUE, use.value.labels = FALSE)'
#   /usr/bin/python3 -c "import pandas as pd; print(pd.read_sas('transport.xpt', format='xport'))"
