' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Choice equations with a formula index, a lag polynomial and a quoted
' grouping expression, on the data of choice_models.prg. Expected numbers,
' with ctl <- glm.control(epsilon=1e-14, maxit=100):
'   F1: pnorm(predict(glm(yb~x1+offset(x2/3), binomial("probit"),
'     control=ctl)))[1]
'   P1: rows 4 to 60, Z = L %*% P with L the lags 0..3 of x1 and
'     P[i+1, p+1] = i^p; fitted(glm(yb~x2+Z, binomial("logit")))[7], the
'     forecast at observation 10
'   TESTFIT(S="@RECODE(X1>0, X1, X2)"): g <- ifelse(x1>0, x1, x2), cells
'     of the stable order of g, floor((0:59)*10/60)+1, their counts and
'     sums of p and 1-p, and Andrews t(s) %*% MASS::ginv(crossprod(Z)) %*% s
'     (Z the cell columns yb-p and the generalized residual times
'     cbind(1,x1,x2), s = colSums(Z)), pchisq(A, 10, lower=FALSE)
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
vector(60) v
v.fill(o=1) 1, 1, 1, 3, 2, 2, 2, 2, 2, 3, 2, 1, 2, 2, 2, 1, 3, 1, 1, 3, 3, 1, 1, 1, 1, 3, 1, 2, 1, 3, 1, 1, 2, 3, 1, 2, 2, 3, 3, 1, 2, 1, 1, 2, 1, 3, 1, 3, 1, 1, 2, 1, 2, 2, 1, 1, 3, 2, 3, 1
series yo
mtos(v, yo)
output(t) {%tmp}/choice-index-forms
equation f1.binary(d=n) yb = c(1) + c(2)*x1 + x2/3
equation p1.binary(d=l, c=1e-12) yb c x2 pdl(x1,3,2)
equation eq1.binary(d=l, c=1e-12) yb c x1 x2
output off
shell rm -f {%tmp}/choice-index-forms.txt
f1.forecast f1f
!a = f1f(1)
p1.forecast p1f
!b = p1f(10)
shell echo {!a} {!b}
freeze(tq) eq1.testfit(s="@recode(x1>0, x1, x2)")
show tq
' What the index models refuse, each error logged while the run goes on.
run(9) choice_index_forms_body.txt
