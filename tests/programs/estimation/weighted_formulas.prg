' tolerance: 1e-6
' Weighted least squares of formula specifications: a nonlinear formula
' and one linear in its coefficients, each weighted by W over its mean as a
' weighted list is. Expected values from R 4 on the same data (weights are
' the squares of ours, as R weighs squared residuals):
'   t <- 1:100; x <- (t-1)/50; e <- (((t-1)*7919) %% 1013)/1013 - 0.5
'   w <- 1 + ((t-1) %% 3); y <- 1 + 2*exp(0.7*x) + e/w; W <- (w/mean(w))^2
'   f <- nls(y ~ c1 + c2*exp(c3*x), start=list(c1=1, c2=2, c3=0.7), weights=W)
'   coef(summary(f))[, 1:2]; sum(W*resid(f)^2)
'     0.996152043909 0.2027606858688  2.013714226633 0.1735361358581
'     0.695323616452 0.0328785338315  2.13279262576
'   coef(summary(lm(y ~ x, weights=W)))[, 1:2]
'     2.43039718662 0.0658841463313  2.92899965677 0.0574509789093
'   Nonlinear TSLS on the instruments 1, x, x^2, all weighted: with ww <- w/mean(w),
'   Z <- cbind(1, x, x^2)*ww; P <- Z %*% solve(crossprod(Z), t(Z)); u(b) the
'   weighted residuals; nlminb of t(u) %*% P %*% u, then with G the weighted
'   derivatives sqrt(diag(sum(u^2)/97*solve(t(G) %*% P %*% G)))
'     0.9923739552 0.20826050665  2.0170221995 0.17847332277
'     0.6946879194 0.03376548641
' R's nls stops at its default tolerance, near enough for 1e-6.
%tmp = @temppath
wfcreate u 100
series x = @trend/50
series e = (@mod(@trend*7919, 1013)/1013 - 0.5)
series w = 1 + @mod(@trend, 3)
series y = 1 + 2*exp(0.7*x) + e/w
output(t) {%tmp}/weighted-formulas
equation eq1.ls(w=w) y = c(1) + c(2)*exp(c(3)*x)
equation eq2.ls(w=w) y = c(1) + c(2)*x
equation eq3.tsls(w=w) y = c(1) + c(2)*exp(c(3)*x) @ c x x^2
output off
for %e eq1 eq2 eq3
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  !n = @rows(b)
  for !i = 1 to !n
    !a = b(!i)
    !c = s(!i)
    shell echo {!a} {!c}
  next
next
!r = eq1.@ssr
shell echo {!r}
