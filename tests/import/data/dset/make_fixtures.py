# Writes the dataset library's fixtures with independent writers:
#   /usr/bin/python3 make_fixtures.py
# small.dta by pandas (to_stata, version 118), small.csv and small.html by
# hand, small.xlsx by openpyxl, small.xls by xlwt, small.bin as bytes.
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
