' A value map changed after a series names it marks that series, so a
' formula over the series' labels follows at once: relabelling 2 as
' "deux" gives the formula @LEN(@MAP(X)) 4 at the second observation
' (the length of the new label), and the label column shows it.
wfcreate u 3
series x = @trend + 1
valmap m
m.append 1 one 2 two 3 three
x.map m
frml f = @len(@map(x))
group g x f
g.sheet
m.append(r) 2 deux
g.sheet
