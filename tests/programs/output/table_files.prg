' A table is filled, given a box of lines and a number format, and saved
' as HTML, CSV, RTF and text; its frozen copy keeps cells and format, and
' OUTPUT(T) takes the program echo and the printed table. Both tables come
' back from a saved workfile as they were. The CSV is read
' back with Python's csv module; the expected rows are the cells written,
' quoted as python3 -c "import csv,sys; csv.writer(sys.stdout).writerows(
' [['a','b,c',''],['',' 3.142',''],['','','say \"hi\"']])" quotes them.
' A folder of this run's own: two checkouts may run their tests at once.
%tmp = @temppath
%d = %tmp + "/table-files"
shell mkdir {%d}
wfcreate(wf=tables) u 5
table(3,3) t
t(1,1) = "a"
t(1,2) = "b,c"
t(2,2) = 3.14159
t(3,3) = "say ""hi"""
t.setlines(a1:c3) +o
t.setformat(b2) f.3
t.save(t=html) {%d}/out
t.save(t=csv) {%d}/out
t.save(t=rtf) {%d}/out
t.save(t=txt) {%d}/out
shell cd {%d} && ls out.*
shell cd {%d} && python3 -c "import csv; print(list(csv.reader(open('out.csv', newline=''))))"
shell cd {%d} && tr -d "\r" < out.txt
shell cd {%d} && grep -c "3.142" out.htm out.rtf
output(t) {%d}/res
freeze(t1) t
t1(1,1) = "changed"
print t1
output off
t1.save(t=csv) {%d}/t1
shell cd {%d} && python3 -c "import csv; print(list(csv.reader(open('t1.csv', newline=''))))"
shell cd {%d} && tr -d "\r" < res.txt
wfsave {%d}/tables
wfclose tables
wfopen {%d}/tables
t.save(t=html) {%d}/back
t1.save(t=csv) {%d}/t1back
shell cd {%d} && cmp out.htm back.htm && cmp t1.csv t1back.csv && echo same
