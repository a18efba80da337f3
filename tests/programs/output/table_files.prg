' A table is filled, given a box of lines and a number format, and saved
' as HTML, CSV, RTF and text; its frozen copy keeps cells and format, and
' OUTPUT(T) takes the program echo and the printed table. Both tables come
' back from a saved workfile as they were. The CSV is read
' back with Python's csv module; the expected rows are the cells written,
' quoted as python3 -c "import csv,sys; csv.writer(sys.stdout).writerows(
' [['a','b,c',''],['',' 3.142',''],['','','say \"hi\"']])" quotes them.
shell rm -rf /tmp/ostrel-table-files && mkdir -p /tmp/ostrel-table-files
wfcreate(wf=tables) u 5
table(3,3) t
t(1,1) = "a"
t(1,2) = "b,c"
t(2,2) = 3.14159
t(3,3) = "say ""hi"""
t.setlines(a1:c3) +o
t.setformat(b2) f.3
t.save(t=html) /tmp/ostrel-table-files/out
t.save(t=csv) /tmp/ostrel-table-files/out
t.save(t=rtf) /tmp/ostrel-table-files/out
t.save(t=txt) /tmp/ostrel-table-files/out
shell cd /tmp/ostrel-table-files && ls out.*
shell cd /tmp/ostrel-table-files && python3 -c "import csv; print(list(csv.reader(open('out.csv', newline=''))))"
shell cd /tmp/ostrel-table-files && tr -d "\r" < out.txt
shell cd /tmp/ostrel-table-files && grep -c "3.142" out.htm out.rtf
output(t) /tmp/ostrel-table-files/res
freeze(t1) t
t1(1,1) = "changed"
print t1
output off
t1.save(t=csv) /tmp/ostrel-table-files/t1
shell cd /tmp/ostrel-table-files && python3 -c "import csv; print(list(csv.reader(open('t1.csv', newline=''))))"
shell cd /tmp/ostrel-table-files && tr -d "\r" < res.txt
wfsave /tmp/ostrel-table-files/tables
wfclose tables
wfopen /tmp/ostrel-table-files/tables
t.save(t=html) /tmp/ostrel-table-files/back
t1.save(t=csv) /tmp/ostrel-table-files/t1back
shell cd /tmp/ostrel-table-files && cmp out.htm back.htm && cmp t1.csv t1back.csv && echo same
