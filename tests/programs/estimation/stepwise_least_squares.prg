' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Stepwise least squares as a user types it. The selections were worked
' out by hand in R from the p-values of lm, one step at a time:
'   t <- 1:20; x1 <- t; x2 <- (t*7) %% 11; x3 <- (t*3) %% 5
'   y <- 1 + 0.5*x1 + 0.3*x2 + ((t*13) %% 7)/2; d <- data.frame(y, x1, x2, x3)
'   p <- function(f, i) summary(lm(f, d))$coef[i, 4]
'   p(y ~ x1, 2); p(y ~ x2, 2); p(y ~ x3, 2)     # 2.8e-08 0.37 0.63: X1 enters
'   p(y ~ x1 + x2, 3); p(y ~ x1 + x3, 3)         # 0.0036 0.96: X2 enters
'   p(y ~ x1 + x2 + x3, 4)                       # 0.79 > 0.5: the search stops
' so forwards gives Y C X1 X2; backwards starts from all three and removes
' X3 alone (its p-value 0.79, then X2's 0.0036 stays); of the pairs, X1 X2
' has the least SSR (16.999, against 28.398 and 155.02). The final table is
'   f <- lm(y ~ x1 + x2, d); s <- summary(f); coef(s); s$r.squared
'   s$adj.r.squared; s$sigma; sum(resid(f)^2); logLik(f); s$fstatistic
' The second data set makes the forwards search remove a regressor: X1
' carries X2 + X3 with noise, so it enters first and leaves once the other
' two are in:
'   x2 <- (t*7) %% 11; x3 <- (t*3) %% 5 * 2; x1 <- x2 + x3 + ((t*5) %% 3 - 1)*0.8
'   y <- x2 + x3 + ((t*13) %% 7 - 3)/10; d <- data.frame(y, x1, x2, x3)
'   p(y ~ x1, 2) 2.5e-15; p(y ~ x1 + x2, 3) 0.166 < 0.25; p(y ~ x1 + x2 + x3, 4)
'   5.4e-10 enters, then p(y ~ x1 + x2 + x3, 2) 0.446 > 0.3 leaves, and
'   re-entering would need 0.446 < 0.25; f <- lm(y ~ x2 + x3, d) gives the table.
' The uni-directional search never removes: C X1 X2 X3, lm(y ~ x1 + x2 + x3).
' Swapwise for two regressors takes X1 (the least SSR alone:
'   ssr <- function(f) sum(resid(lm(f, d))^2); ssr(y ~ x1) 9.18, ssr(y ~ x2)
'   161.5, ssr(y ~ x3) 187.6), then X2 beside it (ssr(y ~ x1 + x2) 8.18 against
'   ssr(y ~ x1 + x3) 9.13), then swaps X1 for X3 (ssr(y ~ x2 + x3) 0.718), the
'   only swap that lowers the SSR.
' A search that passes nothing leaves the regressors always included.
wfcreate(wf=sw) u 20
series t = @trend + 1
series x1 = t
series x2 = @mod(t * 7, 11)
series x3 = @mod(t * 3, 5)
series y = 1 + 0.5 * x1 + 0.3 * x2 + @mod(t * 13, 7) / 2
stepls y c @ x1 x2 x3
equation eqb.stepls(back) y c @ x1 x2 x3
!k = eqb.@ncoef
shell echo {!k}
equation eqc.stepls(method=comb, nvars=2) y c @ x1 x2 x3
!s = eqc.@ssr
shell echo {!s}
x3 = x3 * 2
x1 = x2 + x3 + (@mod(t * 5, 3) - 1) * 0.8
y = x2 + x3 + (@mod(t * 13, 7) - 3) / 10
equation eqr.stepls(ftol=0.25, btol=0.3) y c @ x1 x2 x3
equation eqs.stepls(method=swap, nvars=2) y c @ x1 x2 x3
!s = eqs.@ssr
shell echo {!s}
equation equ.stepls(method=uni, ftol=0.25) y c @ x1 x2 x3
!k = equ.@ncoef
shell echo {!k}
equation eqn.stepls(ftol=1e-30) y c @ x1
