' tolerance: 1e-8
' mask: Date: .*Time: \d\d:\d\d
' Nonlinear least squares, its White covariance and nonlinear two-stage
' least squares against R on the same data:
'   t <- 0:19; x <- t/4; y <- 2*exp(0.3*x) + (t %% 3)/10 - 0.1
'   fit <- nls(y ~ a*exp(b*x), start=list(a=1,b=0.1),
'              control=nls.control(tol=1e-7, minFactor=1e-12))
'   coef(summary(fit)); sum(resid(fit)^2); logLik(fit)
' the standard errors and the HC1 sandwich from the analytic derivatives
' J = cbind(exp(b*x), a*x*exp(b*x)) at the estimate:
'   B <- solve(crossprod(J)); e <- resid(fit)
'   sqrt(diag((20/18) * B %*% t(J) %*% diag(e^2) %*% J %*% B))
' and the minimiser of e'Z(Z'Z)^-1Z'e with Z = cbind(1, x, x^2) by
'   optim(c(1,0.1), obj, gr, method="BFGS", control=list(reltol=1e-15))
%tmp = @temppath
wfcreate(wf=nl) u 20
series x = @trend/4
series y = 2*exp(0.3*x) + @mod(@trend,3)/10 - 0.1
series z1 = x
series z2 = x^2
c(1) = 1
c(2) = 0.1
equation eq1.ls(c=1e-12,m=1000) y = c(1)*exp(c(2)*x)
!a = eq1.@coefs(1)
!b = eq1.@coefs(2)
shell echo {!a} {!b}
!a = eq1.@stderrs(1)
!b = eq1.@stderrs(2)
shell echo {!a} {!b}
!s = eq1.@ssr
!l = eq1.@logl
shell echo {!s} {!l}
output(t) {%tmp}/nonlinear-least-squares
c(1) = 1
c(2) = 0.1
equation eq2.ls(h,c=1e-12) y = c(1)*exp(c(2)*x)
c(1) = 1
c(2) = 0.1
equation eq3.tsls(c=1e-12) y = c(1)*exp(c(2)*x) @ c z1 z2
output off
!a = eq2.@stderrs(1)
!b = eq2.@stderrs(2)
shell echo {!a} {!b}
!a = eq3.@coefs(1)
!b = eq3.@coefs(2)
shell echo {!a} {!b}
' The residuals of the nonlinear fit after the coefficients were changed:
' the first, y(1) - a exp(0) = 2 - 0.1 - 1.997122413929335.
c(1) = 5
eq1.makeresids r1
!r = r1(1)
shell echo {!r}
' The HAC covariance of a nonlinear fit is refused.
equation eq4.ls(n) y = c(1)*exp(c(2)*x)
