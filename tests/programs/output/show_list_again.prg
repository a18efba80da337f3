' stdin
' SHOW of a list typed again shows the group again: the untitled group it
' replaces holds the same members, so nothing is asked. A list of other
' members replaces it only after the untitled-object question, which typed
' lines without a terminal cannot answer.
wfcreate u 2
series a = 1
series b = 2
show a b
show a b
show a b
show b a
