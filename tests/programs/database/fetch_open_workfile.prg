' FETCH from an open workfile in place of a database: a group brings its
' member series, converted from the annual page to the quarterly one by
' their default constant match (each quarter takes its year's value), and
' a group of the same members; a matrix comes over as it is; a name the
' workfile lacks is reported with the workfile's name.
' Expected values by hand: A = 0, 1 for 2000 and 2001, B = 10.
%tmp = @temppath
shell mkdir {%tmp}/fetch-open
wfcreate(wf=w1, page=p) a 2000 2001
series a = @trend
series b = 10
group g a b
matrix(1, 2) mx = 9
wfcreate(wf=w2, page=q) q 2000q1 2001q4
fetch w1::g w1::mx
write {%tmp}/fetch-open/g.txt g
shell cat {%tmp}/fetch-open/g.txt
!n = @columns(g)
!m = mx(1, 2)
shell echo {!n} {!m}
fetch w1::nothing
