' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 2e-6
' Binary, count and ordered choice on the 60 observations of
' tests/estimation/equation/limited_dependent/choice_data.h (d below): the logit output with
' QML (H) standard errors, the negative binomial output with its
' dispersion and its LR test against the constant-only negative binomial,
' the ordered probit output with its limits; the frequency, prediction and
' goodness-of-fit views, MAKELIMITS and the gradient rows; then the errors
' of a discrete dependent variable. Expected numbers, with
' ctl <- glm.control(epsilon=1e-14):
'   logit: glm(yb~x1+x2, binomial("logit"), control=ctl) coef, logLik;
'     statsmodels Logit(yb, X).fit(cov_type="HC0") bse, prsquared, llr,
'     llr_pvalue, llnull
'   negative binomial: MASS::glm.nb(yc~x1+x2) coef, logLik, log(1/theta);
'     statsmodels NegativeBinomial(loglike_method="nb2") bse (bse(alpha)/alpha
'     for the shape); logLik(glm.nb(yc~1)), 2*(L - L0), pchisq(., 2, lower=F)
'   ordered probit: MASS::polr(factor(yo)~x1+x2, method="probit", Hess=TRUE)
'     coef, zeta, sqrt(diag(vcov)), logLik; L0 = sum(n_j*log(n_j/60))
'   the remaining statistics from their formulas with p the fitted values:
'     mean(y), sd(y), sqrt(sum((y-p)^2)/(60-k)), sum((y-p)^2),
'     (2k-2L)/60, (k*log(60)-2L)/60, (2k*log(log(60))-2L)/60, L/60; count
'     R-squared 1-sum((y-m)^2)/sum((y-mean(y))^2) and its adjusted form
'   frequencies: table(yo); prediction tables: counts of p > 0.5 and sums
'     of p by yb; ordered predictions: which.max of the category
'     probabilities against yo; H-L and Andrews from numpy (cells of the
'     stable sort of p, HL = sum((O1-E1)^2/((E0/n)*E1)), Andrews s'pinv(Z'Z)s)
'   the score of observation 1 of the logit: (yb[1]-p[1])*x1[1]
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
equation eq1.binary(d=l, h) yb c x1 x2
equation eq2.count(d=b) yc c x1 x2
equation eq3.ordered yo c x1 x2
freeze(tf) eq3.depfreq
show tf
freeze(tp) eq1.predict(0.5)
show tp
freeze(to) eq3.predict
show to
freeze(th) eq1.testfit(h)
show th
eq3.makelimits lim
show lim
eq1.makegrads(n=gg)
!g = grad02(1)
!s = @abs(@sum(grad02)) < 1e-8 and @abs(@sum(grad03)) < 1e-8
shell echo {!g} {!s}
run(9) choice_models_body.txt
