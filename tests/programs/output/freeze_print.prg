' A table made from a command's output is frozen into a stored copy,
' printed (on the "PDF file" printer, which with no printer chosen writes
' into the working folder; pdfinfo reads its landscape page) and shown;
' freezing over a name that is taken needs MODE=OVERWRITE, so the last line
' stops the program.
%tmp = @temppath
shell mkdir -p {%tmp}/output-print && rm -f {%tmp}/output-print/t2.pdf
cd {%tmp}/output-print
wfcreate u 5
shell(out=t) echo name,value; echo alpha,1.5
freeze(t2) t
freeze(t2, mode=overwrite) t
print(l) t2
shell head -c 5 t2.pdf; echo; pdfinfo t2.pdf | grep -c "792 x 612 pts"
show t2
edit notes.txt
freeze(t2) t
never reached
