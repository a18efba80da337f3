' stdin
' A spool typed on the terminal shows its members as text, each under its
' name in the spool's order and a nested spool's members under
' "inner/name"; an empty spool says so. Expected text: the tables as
' typed (a 2x2 table and a one-cell one) and the names the spool gives.
wfcreate u 3
table(2,2) t1
t1(1,1) = "a"
t1(2,2) = "b"
table(1,1) t2
t2(1,1) = "c"
spool inner
spool outer
inner.append t2
outer.append t1
outer.append inner
show outer
