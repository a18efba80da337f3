' A spool printed while OUTPUT sends printed views to a text file gives
' the tables' text with CR LF line ends (cat -A shows them as ^M$), a
' nested spool's tables in their place; sent to an RTF file, unrtf reads
' back the same cells; printed to paper, a PDF file of one page (the
' members follow one another in the continuous mode), which pdfinfo counts.
' Expected values: the cells written below.
wfcreate u 3
table(2,2) t1
t1(1,1) = "name"
t1(1,2) = "value"
t1(2,1) = "alpha"
t1(2,2) = "beta"
table(1,1) t2
t2(1,1) = "second"
spool sp2
sp2.append t2
spool sp1
sp1.append t1 sp2
output(t) spool_output_text
print sp1
output off
shell cat -A spool_output_text.txt
output(r) spool_output_rtf
print sp1
output off
shell unrtf --text spool_output_rtf.rtf | grep -v "^###" | grep -v "^---" | tr -s " \t\n" " "
shell echo
print sp1
shell pdfinfo sp1.pdf | grep Pages
shell rm -f spool_output_text.txt spool_output_rtf.rtf sp1.pdf
