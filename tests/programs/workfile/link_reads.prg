' Reading a link's values directly and through a formula over it, after its
' quarterly source changes: an element of the link in a statement, @ELEM in
' a statement and in a series formula, and a formula series over the link
' read by WRITE, by its element in a statement, by @MEAN, by a series
' assignment and by STOM, each after its own change of the source: every
' reader sees the sums of the new quarters without a refresh of the page.
' Expected values:
'   python3 -c "x=list(range(1,9)); print(sum(x[4:8]), sum(x[0:4]), sum(x[4:8]))"
'   python3 -c "
'   for first in (100, 200, 300, 400, 500):
'       x=[first]+list(range(2,9)); print(2*sum(x[0:4]), 2*sum(x[4:8]), (2*sum(x[0:4]) + 2*sum(x[4:8])) / 2)"
wfcreate(wf=w1, page=q) q 2000q1 2001q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i
next
mtos(v, x)
pagecreate(page=a) a 2000 2001
link y.linkto(c=s) q::x
!second = y(2)
!first = @elem(y, "2000")
series e = @elem(y, "2001")
!third = e(1)
shell echo {!second} {!first} {!third}
frml f = y * 2
pageselect q
v(1) = 100
mtos(v, x)
pageselect a
write(nonames) wf_link_reads.txt f
shell cat wf_link_reads.txt
shell rm -f wf_link_reads.txt
pageselect q
v(1) = 200
mtos(v, x)
pageselect a
!w = f(1)
shell echo {!w}
pageselect q
v(1) = 300
mtos(v, x)
pageselect a
!w = @mean(f)
shell echo {!w}
pageselect q
v(1) = 400
mtos(v, x)
pageselect a
series g = f
!w = g(1)
shell echo {!w}
pageselect q
v(1) = 500
mtos(v, x)
pageselect a
stom(f, m)
!w = m(1)
shell echo {!w}
