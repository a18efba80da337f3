' PRINT, FREEZE and SHOW of expressions, group members and lists. With
' OUTPUT(T) the printed views go into res.txt after the echo of their
' commands; the option P, or PON, prints the result of an object command
' too. The values
' are log(1), log(2), log(3) (python3 -c "import math;
' print([round(math.log(v), 6) for v in (1, 2, 3)])": 0.0, 0.693147,
' 1.098612) and the second member of G, Y = 2 * X. A list of series and a
' table is refused; a list of series shows, prints (into a PDF file in
' the working folder) and freezes as a group. Views shown in the program
' print whole.
%tmp = @temppath
shell mkdir {%tmp}/routing
wfcreate u 3
series x = @trend + 1
series y = x * 2
group g x y
output(t) {%tmp}/routing/res
print log(x)
print g(2).sheet
freeze(fl) log(x)
freeze(f2) g(2).sheet
do g(2).sheet(p)
pon
x.sheet
poff
output off
fl.save(t=csv) {%tmp}/routing/fl
f2.save(t=csv) {%tmp}/routing/f2
shell cd {%tmp}/routing && tr -d "\r" < fl.csv; echo; tr -d "\r" < f2.csv; echo
shell cd {%tmp}/routing && tr -d "\r" < res.txt
show log(y)
table t
run(20) routing_views_body.txt
