' tolerance: 1e-9
' MAKEMODEL of an equation and of a VAR: each model links its object by
' name and solves to the object's own fit. Expected values: R 4.2,
' fitted(lm(y1 ~ y2)) for the equation's model, and for the VAR's the
' recursion of the two lm fits y1[t] ~ y1[t-1] + y2[t-1] and y2[t] ~
' y1[t-1] + y2[t-1] from the actuals of 2002, over 2003-2012. The VAR's
' model lists its two endogenous variables in its variables view.
%tmp = @temppath
wfcreate(wf=mm) a 2001 2012
vector(12) v1
v1.fill 1.0, 2.3, 2.9, 4.4, 4.8, 6.3, 7.1, 8.2, 8.8, 10.4, 11.1, 11.9
vector(12) v2
v2.fill 0.4, 0.9, 1.8, 1.7, 2.9, 3.0, 4.1, 4.3, 5.2, 5.1, 6.3, 6.2
mtos(v1, y1)
mtos(v2, y2)
output(t) {%tmp}/makemodel-estimates
equation eq1.ls y1 c y2
var var1.ls 1 1 y1 y2 @ c
output off
shell rm -f {%tmp}/makemodel-estimates.txt
eq1.makemodel(meq)
meq.solve(d=s, g=n, z=n)
stom(y1_0, fit)
for !r = 1 to 12
  !a = fit(!r)
  shell echo {!a}
next
var1.makemodel(mvar)
smpl 2003 2012
mvar.solve(d=d, g=n, z=n)
group dyn y1_0 y2_0
stom(dyn, md)
for !r = 1 to 10
  !a = md(!r,1)
  !b = md(!r,2)
  shell echo {!a} {!b}
next
output(t) {%tmp}/makemodel-text
print meq.text
print mvar.text
print mvar.vars
output off
shell tr -d "\r" < {%tmp}/makemodel-text.txt
