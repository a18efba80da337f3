' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' AR terms on Grunfeld's data as a pool of the ten firms: common AR(1),
' cross-section specific AR(1) and common AR(1) with cross-section fixed
' effects minimise the conditional sum of squares (the first year lost to
' the lag) as R does. The numbers are R's (4.2), from tests/programs/pool
' grunfeld_pool.txt's source, plm's Grunfeld, sorted by firm and year:
'   lagv <- function(v) ave(v, firm, FUN = function(z) c(NA, head(z, -1)))
'   common: for fixed r, lm(I(y - r*y1) ~ I(f - r*f1) + I(k - r*k1)) is
'     linear; optimize() over r of its sum of squares (tol 1e-14), c the
'     intercept / (1 - r); fixed effects the same with 0 + factor(firm);
'     cross-section specific: optim(BFGS, reltol 1e-16, parscale 1e-3,
'     four passes) over the ten r of
'     lm(I(y - r_i y1) ~ 0 + I(1 - r_i) + I(f - r_i f1) + I(k - r_i k1));
'   standard errors: vcov() of nls(y ~ (c + b1*f + b2*k) + r*(y1 - c - b1*f1 - b2*k1))
'     (r[firm] for the cross-section terms, a[firm] for the fixed
'     effects) started at those minima with maxiter = 0;
'   (the sum of squares is flat enough that the fourth firm's r, with its
'   standard error of 0.7, is fixed only to about 3e-7);
'   the effects: a_i minus their mean, C their mean with the standard
'   error sqrt(sum(vcov(a)) / 100).
' Two-stage least squares with the instruments C F? K? and, added for the
' AR term, I?(-1), F?(-1) and K?(-1) (or the same listed with NOEXINST):
' the derivatives of the innovations lie in the instruments' span, so
' the estimates and standard errors are the common AR(1) ones above.
' Then the start values: START=U, in lower case, starts at the estimates,
' so that one iteration converges (the output's statistics are R's of
' that nls fit: 1 - SSR/TSS, the normal log likelihood, -2 logL/n + 2k/n
' ..., the Durbin-Watson ratio over the pairs within each firm times
' 190/181); from START=0 one Gauss-Newton step is the regression
' lm(y ~ f + k + y1) and does not converge; with SHOWOPTS its notes name
' the tolerance and the start values. Last the refusals: random
' effects, period fixed effects (with period weights and period
' regressors too only the last is named), and an AR order that is no
' number.
%tmp = @temppath
run(20) pool_ar_grunfeld_body.txt
