' stdin
' Whole numbers too large for their fields, typed into the command window:
' a count of cross-sections or observations that no page can hold, cell
' references past any table's rows and columns, and option values past
' the range of an integer. Each line fails with its field's message (or
' "Illegal number" naming the text); the session goes on, and the
' workfile and table made before them are still there.
wfcreate u 3
table(2,2) t
t(1,1) = 7
wfcreate q 2000q1 2004q4 99999999999
pagecreate u 99999999999
pagecreate a 1990 2000 99999999999
t.setwidth(R99999999999C1) 5
t.setjust(R1C1:R99999999999C1) left
t.setformat(R1C99999999999) f.3
t.setlines(99999999999,A,2,B) +d
spawn(timeout=99999999999) true
run(99999999999) nosuch
sleep 99999999999999999999
show t
