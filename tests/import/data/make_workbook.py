# Writes workbook.xls, the BIFF8 workbook of the Excel reader's tests, with
# python3-xlwt 1.3.0: /usr/bin/python3 make_workbook.py
# Sheet "Data": names in row 1 from column B, three observations below; B
# and C integers side by side (one MULRK per row), D numbers that RK cannot
# hold (NUMBER), E texts of the shared string table, which is made long
# enough to be split by CONTINUE records and holds characters beyond
# Latin-1. Sheet "Sheet2": one number, 42, at B2.
import xlwt

book = xlwt.Workbook(encoding="utf-8")
data = book.add_sheet("Data")
for column, name in enumerate(["X", "Y", "Z", "S"], start=1):
    data.write(0, column, name)
rows = [(1, -7, 0.1 + 0.2, "Grüße"), (2, 300000, 1e-7, "€uro and Ωmega"), (3, 5, -2.75, "plain")]
for r, (x, y, z, s) in enumerate(rows, start=1):
    data.write(r, 0, "obs%d" % r)
    data.write(r, 1, x)
    data.write(r, 2, y)
    data.write(r, 3, z)
    data.write(r, 4, s)
# Filler texts: the table passes 8,224 bytes and continues.
filler = book.add_sheet("Filler")
for k in range(400):
    filler.write(k, 0, "filler text number %04d ü" % k)
sheet2 = book.add_sheet("Sheet2")
sheet2.write(1, 1, 42)
book.save("workbook.xls")
