' tolerance: 1e-6
' The nested tests of likelihood fits of a discrete dependent variable
' report the likelihood ratio alone (their fits have no sums of squares
' to compare): TESTADD on a logit and TESTDROP on a Poisson count model,
' each on the 60 observations of tests/estimation/equation/limited_dependent/choice_data.h.
' Expected values from R 4 (d the data, ctl <- glm.control(epsilon=1e-14)):
'   2*(logLik(glm(yb~x1+x2, binomial("logit"), control=ctl)) -
'   logLik(glm(yb~x1, binomial("logit"), control=ctl))) 6.51653817343,
'   pchisq(., 1, lower.tail=FALSE) 0.01068758412 (lmtest::lrtest the same);
'   the same for glm(yc~x1+x2, poisson) against glm(yc~x1, poisson):
'   12.35083778, p 0.0004407886218
%tmp = @temppath
wfcreate(wf=choice) u 60
vector(60) v
v.fill(o=1) -0.75, 0.615, -2.251, -0.307, 0.27, -0.137, 0.702, 0.795, -0.775, 1.041, -0.161, 0.052, -1.369, 0.806, 1.608, -1.023, 1.562, -2.454, 0.977, 1.152, 1.473, -1.506, -1.222, -0.813, 0.098, 3.126, 1.006, 0.456, 0.518, -0.033, -0.385, -0.602, 0.248, 0.814, -0.37, 0.904, -0.446, -0.232, 0.9, -1.376, -1.255, -0.651, -1.042, -0.037, 1.072, 0.85, 1.585, 0.939, -1.118, -1.119, -0.122, 0.085, -0.41, -0.407, -0.834, -0.583, 0.134, 0.996, 2.981, -1.595
series x1
mtos(v, x1)
vector(60) v
v.fill(o=1) 1.551, 0.866, 1.498, 1.434, 0.128, 1.392, 0.266, 0.17, 0.964, 1.416, 0.952, 0.91, 0.551, 1.22, 0.433, 1.943, 1.86, 1.139, 0.574, 0.185, 1.647, 0.903, 0.831, 1.253, 0.565, 1.127, 1.363, 0.013, 1.047, 0.648, 1.512, 0.605, 0.744, 1.689, 1.762, 0.097, 0.499, 0.735, 1.048, 1.226, 1.47, 0.31, 0.554, 1.948, 1.008, 0.106, 1.518, 1.763, 1.818, 1.283, 0.219, 1.518, 0.062, 0.107, 1.327, 0.566, 1.544, 1.282, 1.252, 0.815
series x2
mtos(v, x2)
vector(60) v
v.fill(o=1) 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0
series yb
mtos(v, yb)
vector(60) v
v.fill(o=1) 0, 1, 0, 0, 0, 1, 5, 5, 1, 1, 0, 0, 2, 2, 5, 0, 4, 0, 3, 0, 0, 0, 0, 1, 2, 5, 1, 5, 0, 0, 0, 3, 3, 1, 0, 4, 1, 0, 4, 0, 0, 0, 0, 1, 3, 1, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 5, 1
series yc
mtos(v, yc)
shell mkdir {%tmp}/spectests-choice
output(t) {%tmp}/spectests-choice/fits
equation eq1.binary(d=l) yb c x1
equation eq2.count yc c x1 x2
output off
freeze(ta) eq1.testadd x2
ta.save(t=txt) {%tmp}/spectests-choice/a
shell tr -d "\r" < {%tmp}/spectests-choice/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) eq2.testdrop x2
tb.save(t=txt) {%tmp}/spectests-choice/b
shell tr -d "\r" < {%tmp}/spectests-choice/b.txt | awk "/^Test Equation:/ {exit} {print}"
