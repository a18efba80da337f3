' SP1.PRINT prints each named member by itself, as a print job of its own:
' the graph GR as one picture on one letter page of gr.pdf (pdfinfo counts
' the pages, pdfimages lists the one picture), and the table T1 in its own
' layout in t1.pdf, its cell read back by pdftotext.
' Expected values: one page of one picture; the table's cell.
%tmp = @temppath
shell mkdir {%tmp}/spool-member-print
cd {%tmp}/spool-member-print
wfcreate q 1990q1 1999q4
series y = @trend
freeze(gr) y.line
table(1,1) t1
t1(1,1) = "cell"
spool sp1
sp1.append t1 gr
sp1.print gr t1
shell pdfinfo gr.pdf | grep -E "^(Pages|Page size)"
shell pdfimages -list gr.pdf | tail -n +3 | wc -l
shell pdftotext t1.pdf - | grep -c "cell"
