' WFCLOSE closes the windows of the workfile's objects, untitled groups
' too, so that a later untitled group replaces none that still points at
' the closed workfile's series. The values are the constants assigned
' (1 and 1 + 1; then 2 and 2 * 2).
wfcreate u 3
series x = 1
show x x+1
wfclose
wfcreate u 3
series x = 2
show x x*2
