' The Hausman test of a pool with 150 coefficients: ten cross-sections of
' 148 years, a common regressor and a period-specific one, random
' cross-section effects by Wansbeek-Kapteyn (the between regression needs
' more cross-sections than coefficients). The comparison covers all 149
' coefficients but the constant, from X? to Z?--1948, and nothing beyond.
%tmp = @temppath
wfcreate a 1801 1948
rndseed 11
pool p a b c d e f g h i j
p.genr x? = nrnd
p.genr z? = nrnd
p.genr y? = 1 + x? + 0.5*z? + nrnd
output(t) {%tmp}/pool-h
p.ls(cx=r, rancalc=wk) y? c x? @perreg z?
output off
freeze(th) p.ranhaus
for !r = 1 to 8
%a = th(!r,1)
%b = th(!r,2)
%c = th(!r,3)
%d = th(!r,4)
shell echo {!r} {%a} {%b} {%c} {%d}
next
%a = th(14,1)
%b = th(162,1)
%c = th(163,1)
shell echo {%a} {%b} {%c}
