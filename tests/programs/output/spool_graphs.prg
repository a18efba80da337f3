' A spool of a table and a line graph. Printed to paper, the graph is drawn
' on the page as a picture, which pdfimages lists (one picture); sent to an
' RTF file, the graph is one PNG picture group (\pngblip), whose data starts
' with the PNG signature (89 50 4E 47).
' Expected values: one picture of one graph, the PNG file signature.
%tmp = @temppath
shell mkdir {%tmp}/spool-graphs
cd {%tmp}/spool-graphs
wfcreate q 1990q1 1999q4
series y = @trend
freeze(gr) y.line
table(1,1) t1
t1(1,1) = "cell"
spool sp1
sp1.append t1 gr
print sp1
shell pdfimages -list sp1.pdf | tail -n +3 | wc -l
output(r) spool_graphs
print sp1
output off
shell grep -c "pngblip" spool_graphs.rtf
shell grep -A1 "pngblip" spool_graphs.rtf | tail -n 1 | cut -c 1-8
