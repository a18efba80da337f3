' Every graph type from its command: the named graphs are made without a
' window and can be deleted; an XY graph of one series falls back to a
' line; the box plot's width option takes FIXED, N or ROOTN only (Q= picks
' its quartiles' definition). The views of series and groups make the same
' graphs when frozen.
wfcreate q 1990q1 1999q4
rndseed 7
series y = 10 + @nrnd
series z = 5 + @nrnd
series w = @abs(@nrnd)
y(5) = na
bar(n=g1) y z
bar(n=g2, s) y z
area(n=g3) y
band(n=g4) z y
hilo(n=g5) y z w
errbar(n=g6) y z
xy(n=g7) y z
scat(n=g8) y z
xypair(n=g9) y z z w
xybar(n=g10) z y w
pie(n=g11) w z
boxplot(n=g12, width=rootn, ci=notch, q=b) y z w
xy(n=g13) y
delete g1 g2 g3 g4 g5 g6 g7 g8 g9 g10 g11 g12 g13
group grp y z
freeze(f1) grp.bar
freeze(f2) y.boxplot
freeze(f3) grp.scat
delete f1 f2 f3 grp
boxplot(n=g14, width=wide) y
