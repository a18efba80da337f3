' PRINT on the "PDF file" printer, which with no printer chosen writes into
' the working folder: a graph on one letter page, and a table of 130 rows
' turned by PRINT(L) on landscape pages laid out as tables print, as many
' as its rows need. pdfinfo counts and measures the pages; pdftotext finds
' every row once.
%tmp = @temppath
shell mkdir {%tmp}/print-pages
cd {%tmp}/print-pages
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
shell pdftotext notes.pdf - | grep -c "line "
