' WRITE to Lotus WK1 and WK3 and Excel files puts the series from B2 with
' their names above and the dates in column A; READ with a count takes the
' names back from the sheet. A workbook's sheet is chosen by name, the upper
' cell of a spreadsheet READ is given by CELL=, and a missing sheet, an
' illegal upper-left cell and a WRITE over a workbook fail.
' Each error is reported and the program goes on.
%tmp = @temppath
run(10) spreadsheets_body.txt
