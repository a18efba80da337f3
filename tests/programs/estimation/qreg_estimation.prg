' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' QREG of sixty observations (y = 2 + 1.5 x + uniform noise) against R's
' quantreg:
'   set.seed(11); n <- 60; x <- round(runif(n, 0, 5), 3)
'   y <- round(2 + 1.5*x + runif(n, -2, 2), 3)
'   f <- rq(y ~ x, tau=0.5, method="br"); coef(f); f$rho
'   summary(f, se="nid", hs=TRUE)   (standard errors 0.4000483, 0.1373052)
'   f0 <- rq(y ~ 1, tau=0.5); coef(f0); 1 - f$rho / f0$rho
' the @-members of the quantile statistics, the kernel sandwich with the
' normal kernel at tau 0.3 (summary(rq(y ~ x, tau=0.3), se="ker"):
' 0.4921959751, 0.1920236644), a bootstrap that repeats its draws with
' its seed into a named draws matrix, the bandwidth too large at tau 0.01
' (rq(y ~ x, tau=0.01): 0.2745365704, 1.394591272; rho 1.053689287), and
' the refused quantile and ARMA terms.
include qreg_data.txt
equation eq1.qreg(spmethod=fit) y c x
!s = eq1.@sparsity
!q = eq1.@quantdep
!o = eq1.@objective
!r = eq1.@r2
shell echo {!q} {!o} {!r}
equation eq2.qreg(quant=0.3,k=n) y c x
vector se2 = eq2.@stderrs
!a = se2(1)
!b = se2(2)
shell echo {!a} {!b}
equation eq3.qreg(cov=boot,btseed=7,btreps=50,btout=draws) y c x
vector se3 = eq3.@stderrs
equation eq3b.qreg(cov=boot,btseed=7,btreps=50) y c x
vector se4 = eq3b.@stderrs
!d = se3(1) - se4(1) + se3(2) - se4(2)
!rows = @rows(draws)
!cols = @columns(draws)
' The standard error of X is the standard deviation of the row of its draws.
!e = @stdev(@rowextract(draws, 2)) - se3(2)
shell echo {!d} {!rows} {!cols} {!e}
equation eq4.qreg(quant=0.01,cov=iid) y c x
' Weights multiply the rows: rq(y ~ x, tau=0.4, weights=w / mean(w)) gives
' 2.344097969, 1.141457587, and sum(w * rho(resid)) = 23.19229.
series w = 1 + @mod(@trend, 3)
equation eq7.qreg(w=w,quant=0.4) y c x
vector b7 = eq7.@coefs
!b1 = b7(1)
!b2 = b7(2)
!o7 = eq7.@objective
shell echo {!b1} {!b2} {!o7}
' With SHOWOPTS the tolerance and the start, half the least-squares
' estimates (S=0.5): sprintf("%.8g", 0.5 * coef(lm(y ~ x))) gives
' 1.1195346 and 0.64588682.
equation eq8.qreg(spmethod=fit,showopts,s=0.5,c=1e-6) y c x
run(9) qreg_estimation_body.txt
