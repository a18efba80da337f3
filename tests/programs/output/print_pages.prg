' PRINT on the "PDF file" printer, which with no printer chosen writes into
' the working folder: a graph on one letter page, and a table of 130 rows
' turned by PRINT(L) on as many pages as its lines need. A landscape page
' holds 6.7 inches inside its margins of 1 and 0.8 inch; the 10-point print
' font in Liberation Mono takes 11.5 points a line (1.15 em), so 42 lines
' go on a page and 132 lines (the rows and the table's two rules) on 4.
' pdfinfo counts and measures the pages; pdftotext reads page 3's rows.
shell rm -rf /tmp/ostrel-print-pages && mkdir -p /tmp/ostrel-print-pages
cd /tmp/ostrel-print-pages
wfcreate q 1960q1 1999q4
series y = @trend
freeze(gr) y.line
print gr
shell pdfinfo gr.pdf | grep -E "^(Pages|Page size)"
table(130, 1) notes
for !i = 1 to 130
  notes(!i, 1) = "line " + @str(!i)
next
print(l) notes
shell pdfinfo notes.pdf | grep -E "^(Pages|Page size)"
shell pdftotext -f 3 -l 3 notes.pdf - | grep -c line
