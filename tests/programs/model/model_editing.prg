' tolerance: 1e-9
' Source editing of a model and its add factors. UNLINK writes the
' estimates of a linked equation into an inline equation whose solution is
' still the fitted values (R 4.2: coef(lm(y ~ x)) = 0.17333333333333231,
' 0.97428571428571453, fitted(lm(y ~ x))); a keyword line sets the trace
' list and never enters the text. In LOG(W) = 0.1 + 0.5*X a variable add
' factor A shifts W itself and an intercept one the right side (R:
' exp(0.1 + 0.5*x) + a and exp(0.1 + 0.5*x + a), a = 0.05*(0:5) - 0.2).
%tmp = @temppath
wfcreate u 6
vector(6) vx
vx.fill 1, 2, 3, 4, 5, 6
vector(6) vy
vy.fill 1.2, 1.9, 3.4, 3.8, 5.3, 5.9
vector(6) va
va.fill -0.2, -0.15, -0.1, -0.05, 0, 0.05
mtos(vx, x)
mtos(vy, y)
mtos(va, a)
output(t) {%tmp}/model-editing-estimates
equation eq1.ls y c x
output off
shell rm -f {%tmp}/model-editing-estimates.txt
model m1
m1.append :eq1
m1.append @trace y
m1.unlink y
output(t) {%tmp}/model-editing
print m1.text
output off
shell tr -d "\r" < {%tmp}/model-editing.txt
shell rm -f {%tmp}/model-editing.txt
m1.solve(d=s, g=n, z=n)
stom(y_0, v0)
for !r = 1 to 6
  !v = v0(!r)
  shell echo {!v}
next
model m2
m2.append log(w) = 0.1 + 0.5*x
m2.append @add(v) w a
m2.solve(d=s, g=n, z=n)
stom(w_0, v2)
for !r = 1 to 6
  !v = v2(!r)
  shell echo {!v}
next
model m3
m3.append log(w) = 0.1 + 0.5*x
m3.append @add w a
m3.solve(d=s, g=n, z=n)
stom(w_0, v3)
for !r = 1 to 6
  !v = v3(!r)
  shell echo {!v}
next
