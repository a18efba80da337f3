' The Hausman test of a random-effects pool with a regressor constant
' within each firm (Z?, the firm's mean capital, on Grunfeld's data; random
' effects by Wallace-Hussain, whose components need no within regression
' of Z?): the cross-section fixed effects absorb Z?, so the fixed-effects
' counterpart leaves it out and the test compares F? and K?, with two
' degrees of freedom, instead of failing on a singular matrix.
%tmp = @temppath
wfcreate(wf=g, page=pl) a 1935 1954
read grunfeld_pool.txt i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 k1 k2 k3 k4 k5 k6 k7 k8 k9 k10
pool p 1 2 3 4 5 6 7 8 9 10
p.genr z? = @mean(k?)
output(t) {%tmp}/pool-hz
p.ls(cx=r, rancalc=wh) i? c f? k? z?
output off
shell rm -f {%tmp}/pool-hz*
freeze(th) p.ranhaus
%a = th(7,1)
%b = th(7,4)
%d = th(13,1)
%e = th(14,1)
shell echo {%a}: {%b} degrees of freedom, comparing {%d} {%e}
