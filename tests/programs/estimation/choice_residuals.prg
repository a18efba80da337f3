' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The residuals, categorical statistics and grouped goodness-of-fit test of
' choice equations on the data of choice_models.prg. Expected numbers, with
' ctl <- glm.control(epsilon=1e-14, maxit=100):
'   m <- glm(yb~x1+x2, binomial("logit"), control=ctl); p <- fitted(m);
'     u <- predict(m); g <- dlogis(u)*(yb-p)/(p*(1-p));
'     s <- (yb-p)/sqrt(p*(1-p)): g[1:3], sum(g^2), s[1:3], sum(s^2)
'   probit: the same with glm(binomial("probit")) and dnorm
'   Poisson: mu <- fitted(glm(yc~x1+x2, poisson, control=ctl));
'     (yc-mu)/sqrt(mu)
'   negative binomial: nb <- MASS::glm.nb(yc~x1+x2, control=ctl);
'     mu <- fitted(nb); e2 <- 1/nb$theta; (yc-mu)/(1+e2*mu) and
'     (yc-mu)/sqrt(mu*(1+e2*mu))
'   ordered probit: o <- MASS::polr(factor(yo)~x1+x2, method="probit",
'     Hess=TRUE, control=list(reltol=1e-14)); the central difference
'     (h = 1e-6) of log(pnorm(hi-u)-pnorm(lo-u)) in the index u
'   MEANS: mean(x[yb==0]), mean(x[yb==1]), mean(x), sd(...), sum(yb==0)
'   TESTFIT(S=X1): cells of the stable order of x1, floor((0:59)*10/60)+1,
'     the counts and sums of p and 1-p per cell, Andrews
'     t(s) %*% MASS::ginv(crossprod(Z)) %*% s, Z the cell columns yb-p and
'     (yb-p)*cbind(1,x1,x2), s = colSums(Z), pchisq(A, 10, lower=FALSE);
'     the same over observations 6 to 60 for XN (x1 with 1 to 5 NA)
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
' The fits' own output is checked in choice_models.prg.
output(t) {%tmp}/choice-residuals
equation eq1.binary(d=l) yb c x1 x2
equation eq2.binary(d=n) yb c x1 x2
equation eq3.count yc c x1 x2
equation eq4.count(d=b) yc c x1 x2
equation eq5.ordered yo x1 x2
output off
shell rm -f {%tmp}/choice-residuals.txt
eq1.makeresids(g) rg
eq1.makeresids(s) rs
!a = rg(1)
!b = rg(2)
!c = rg(3)
!d = @sumsq(rg)
shell echo {!a} {!b} {!c} {!d}
!a = rs(1)
!b = rs(2)
!c = rs(3)
!d = @sumsq(rs)
shell echo {!a} {!b} {!c} {!d}
eq2.makeresids(g) rgp
!a = rgp(1)
!b = rgp(2)
!c = rgp(3)
!d = @sumsq(rgp)
shell echo {!a} {!b} {!c} {!d}
eq3.makeresids(s) rsc
!a = rsc(1)
!b = rsc(2)
!c = rsc(3)
!d = @sumsq(rsc)
shell echo {!a} {!b} {!c} {!d}
eq4.makeresids(g) rgn
eq4.makeresids(s) rsn
!a = rgn(1)
!b = rgn(2)
!c = rgn(3)
!d = @sumsq(rgn)
shell echo {!a} {!b} {!c} {!d}
!a = rsn(1)
!b = rsn(2)
!c = rsn(3)
!d = @sumsq(rsn)
shell echo {!a} {!b} {!c} {!d}
eq5.makeresids ro
!a = ro(1)
!b = ro(2)
!c = ro(3)
!e = ro(4)
!d = @sumsq(ro)
shell echo {!a} {!b} {!c} {!e} {!d}
freeze(tm) eq1.means
show tm
freeze(tf) eq1.testfit(s=x1)
show tf
series xn = x1
smpl 1 5
xn = na
smpl @all
freeze(tn) eq1.testfit(s=xn, u)
show tn
run(9) choice_residuals_body.txt
