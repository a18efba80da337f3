' Group views make graphs too (a frozen g.line, PLOT of a series and a
' group); LINE without a series list cannot ask for one in a program.
wfcreate u 10
series y = @trend
group g y
freeze(gg) g.line
plot(n=p1) y g
delete gg p1
line
