' tolerance: 1e-9
' Links of a model: an equation linked twice stays one entry, a series link
' is an entry without equations, a link with "+" and an add factor is
' rewritten as the link and an "@ADD" line, and the model reads the
' equation's new estimates when it is compiled again. Expected values: R 4.2,
' fitted(lm(y ~ x)) on the six observations and predict(lm(y ~ x, subset =
' 1:4)) at every x.
%tmp = @temppath
wfcreate u 6
vector(6) vx
vx.fill 1, 2, 3, 4, 5, 6
vector(6) vy
vy.fill 1.2, 1.9, 3.4, 3.8, 5.3, 5.9
mtos(vx, x)
mtos(vy, y)
output(t) {%tmp}/model-links-estimates
equation eq1.ls y c x
output off
model m1
m1.append :eq1
m1.append :x
m1.append :EQ1
m1.solve(d=s, g=n, z=n)
stom(y_0, v0)
for !r = 1 to 6
  !a = v0(!r)
  shell echo {!a}
next
output(t) {%tmp}/model-links-estimates
smpl 1 4
equation eq1.ls y c x
output off
shell rm -f {%tmp}/model-links-estimates.txt
smpl @all
m1.append ' estimates of the first four observations
m1.solve(d=s, g=n, z=n)
stom(y_0, v1)
for !r = 1 to 6
  !a = v1(!r)
  shell echo {!a}
next
model m2
m2.append :eq1 + yaf
output(t) {%tmp}/model-links
print m1.eqs
print m2.eqs
print m2.text
output off
shell tr -d "\r" < {%tmp}/model-links.txt
