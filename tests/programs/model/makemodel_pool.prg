' tolerance: 1e-9
' MAKEMODEL of an estimated pool: the model links the pool by name, holds
' one equation per cross-section with the pool's estimates, and its static
' solve reproduces the pool's fitted values, first for common coefficients
' and then, compiled again, with cross-section fixed effects; then two-way
' and period fixed effects. Expected values from R 4.2 on
' the stacked data:
'   xus <- c(1.0, 2.1, 2.9, 4.2, 5.1, 5.8); yus <- c(3.1, 5.0, 6.8, 9.5, 11.0, 12.9)
'   xkr <- c(0.5, 1.7, 2.2, 3.9, 4.1, 5.6); ykr <- c(2.0, 3.1, 4.9, 6.2, 7.8, 8.9)
'   x <- c(xus, xkr); y <- c(yus, ykr)
'   id <- factor(rep(c("US", "KR"), each = 6), levels = c("US", "KR"))
'   yr <- factor(rep(1:6, 2))
'   options(digits = 15); fitted(lm(y ~ x)); fitted(lm(y ~ x + id))
'   fitted(lm(y ~ x + id + yr)); fitted(lm(y ~ x + yr))
' printed here as US and KR side by side per year.
%tmp = @temppath
wfcreate a 2001 2006
vector(6) v
v.fill 1.0, 2.1, 2.9, 4.2, 5.1, 5.8
mtos(v, xus)
v.fill 3.1, 5.0, 6.8, 9.5, 11.0, 12.9
mtos(v, yus)
v.fill 0.5, 1.7, 2.2, 3.9, 4.1, 5.6
mtos(v, xkr)
v.fill 2.0, 3.1, 4.9, 6.2, 7.8, 8.9
mtos(v, ykr)
pool p us kr
output(t) {%tmp}/makemodel-pool-estimates
p.ls y? c x?
output off
p.makemodel(mp)
mp.solve(d=s, g=n, z=n)
group fit yus_0 ykr_0
stom(fit, m)
for !r = 1 to 6
  !a = m(!r,1)
  !b = m(!r,2)
  shell echo {!a} {!b}
next
output(t) {%tmp}/makemodel-pool-estimates
p.ls(cx=f) y? c x?
output off
shell rm -f {%tmp}/makemodel-pool-estimates.txt
' Compiled again, the model reads the pool's new estimate.
mp.append ' with cross-section fixed effects
mp.solve(d=s, g=n, z=n)
stom(fit, m)
for !r = 1 to 6
  !a = m(!r,1)
  !b = m(!r,2)
  shell echo {!a} {!b}
next
' Period effects stand in the model as the equation of PER_EFFECT, which
' every cross-section's equation adds: two-way and period fixed effects.
output(t) {%tmp}/makemodel-pool-estimates
p.ls(cx=f, per=f) y? c x?
output off
p.makemodel(m2)
m2.solve(d=s, g=n, z=n)
stom(fit, m)
for !r = 1 to 6
  !a = m(!r,1)
  !b = m(!r,2)
  shell echo {!a} {!b}
next
output(t) {%tmp}/makemodel-pool-estimates
p.ls(per=f) y? c x?
output off
shell rm -f {%tmp}/makemodel-pool-estimates.txt
p.makemodel(m3)
m3.solve(d=s, g=n, z=n)
stom(fit, m)
for !r = 1 to 6
  !a = m(!r,1)
  !b = m(!r,2)
  shell echo {!a} {!b}
next
output(t) {%tmp}/makemodel-pool-text
print mp.text
print mp.vars
print mp.eqs
output off
shell tr -d "\r" < {%tmp}/makemodel-pool-text.txt
