' WRITE to Lotus WK1 and WK3 and Excel files puts the series from B2 with
' their names above and the dates in column A; READ with a count takes the
' names back from the sheet. A workbook's sheet is chosen by name, the upper
' cell of a spreadsheet READ is given by CELL=, and a missing sheet, an
' illegal upper-left cell and a WRITE over a workbook fail.
shell rm -rf /tmp/ostrel-import-sheets && mkdir -p /tmp/ostrel-import-sheets
shell cp ../../import/data/workbook.xls /tmp/ostrel-import-sheets/book.xls
cd /tmp/ostrel-import-sheets
wfcreate q 2000q1 2000q4
series gdp = 100 + @trend
series cpi = 1.5 * @trend - 0.25
write a.wk1 gdp cpi
write b.wk3 gdp cpi
write c.xls gdp cpi
pagecreate(page=back) q 2000q1 2000q4
read a.wk1 2
write(d=c) a.csv gdp cpi
shell cat a.csv
read b.wk3 2
write(d=c) b.csv gdp cpi
shell cat b.csv
read c.xls 2
write(d=c) c.csv gdp cpi
shell cat c.csv
read(s=SHEET2, cell=b2) book.xls answer
write(d=c) d.csv answer
shell head -2 d.csv
read(s=nothere) book.xls z
read(cell=b0) a.wk1 z
write book.xls gdp
cd /tmp
shell rm -rf /tmp/ostrel-import-sheets
