' Refreshing and breaking what takes its values from elsewhere: after the
' quarterly source changes, WFREFRESH brings the annual link and the
' formula series over it up to date (the formula is read first); PAGEUNLINK
' turns both into ordinary series that keep their values while the source
' changes again, PAGEREFRESH then has nothing to recompute, and UNLINK
' without names in a program breaks every link and formula series of the
' page (H keeps the values it had), while UNLINK with names leaves formula
' series alone (G follows the broken link's new values).
' Expected values:
'   python3 -c "x=[100]+list(range(2,9)); s=[sum(x[0:4]), sum(x[4:8])]; print(s, [2 * v for v in s])"
'   python3 -c "x=list(range(1,9)); s=[sum(x[0:4]), sum(x[4:8])]; print(s, [v + 1 for v in s], 5 + 1)"
wfcreate(wf=w1, page=q) q 2000q1 2001q4
vector(8) v
for !i = 1 to 8
  v(!i) = !i
next
mtos(v, x)
pagecreate(page=a) a 2000 2001
link xs.linkto(c=s) q::x
frml f = xs * 2
pageselect q
v(1) = 100
mtos(v, x)
pageselect a
wfrefresh
write(nonames) wf_link_refresh.txt f xs
shell cat wf_link_refresh.txt
pageunlink
pageselect q
v(1) = 1
mtos(v, x)
pageselect a
pagerefresh
write(nonames) wf_link_refresh.txt xs f
shell cat wf_link_refresh.txt
link l1.linkto(c=s) q::x
frml g = l1 + 1
unlink l1 g
l1 = 5
write(nonames) wf_link_refresh.txt l1 g
shell cat wf_link_refresh.txt
link l2.linkto(c=s) q::x
frml h = l2 + 1
unlink
l2 = 5
write(nonames) wf_link_refresh.txt l2 h
shell cat wf_link_refresh.txt
shell rm -f wf_link_refresh.txt
