' The Hausman test of a random-effects pool whose firm-specific regressor
' W1 is 2*K1 + 3 (Grunfeld's data; random effects by Wallace-Hussain, from
' the pooled fit, where nothing is collinear): in the fixed-effects
' counterpart firm 1's effect and K1 make W1 collinear, so W1 comes out NA
' and the test compares F?, the ten K? and the other nine W?, with twenty
' degrees of freedom, instead of failing on a singular matrix.
%tmp = @temppath
wfcreate(wf=g, page=pl) a 1935 1954
read grunfeld_pool.txt i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 k1 k2 k3 k4 k5 k6 k7 k8 k9 k10
pool p 1 2 3 4 5 6 7 8 9 10
p.genr w? = f? * k? / 1000
series w1 = 2 * k1 + 3
output(t) {%tmp}/pool-hc
p.ls(cx=r, rancalc=wh) i? c f? @cxreg k? w?
output off
shell rm -f {%tmp}/pool-hc*
freeze(th) p.ranhaus
%a = th(7,1)
%b = th(7,4)
shell echo {%a}: {%b} degrees of freedom
%list = ""
for !r = 14 to 33
  %list = %list + " " + th(!r,1)
next
shell echo compared:{%list}
