' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' AR(4) errors whose inverted roots are two complex pairs: every root of
' the roots row keeps its imaginary part whole (".92-.31i .92+.31i
' -.12-.99i -.12+.99i"), the second one too, whose four leading blanks make
' it longer than its column. Expected values from R:
'   Rscript -e 'tr <- 0:59; e <- sin(tr*1.7)+cos(tr*0.3)*0.5; y <- numeric(60);
'     for (i in 3:60) y[i] <- 1.2*y[i-1]-0.7*y[i-2]+e[i]; k <- 5:60; u <- y[k];
'     f <- nls(u ~ c0*(1-a1-a2-a3-a4) + a1*y[k-1] + a2*y[k-2] + a3*y[k-3] + a4*y[k-4],
'       start=list(c0=0, a1=1.5, a2=-1.4, a3=1.5, a4=-0.9));
'     print(summary(f)$coefficients, digits=7); r <- resid(f);
'     print(c(sum(r^2), 1-sum(r^2)/sum((u-mean(u))^2), sum(diff(r)^2)/sum(r^2), logLik(f)), digits=8);
'     print(1/polyroot(c(1, -coef(f)[2:5])), digits=10)'
'   c0 -0.01743554 (0.11678638), a1 1.59053348 (0.05533304), a2 -1.48160312
'   (0.06540086), a3 1.59328654 (0.06660407), a4 -0.93865830 (0.05659214);
'   SSR 2.14283253, R2 0.95685767, DW 0.61757663, log L 11.90968966; roots
'   0.9194497454-+0.3145718013i, -0.1241830060-+0.9892211962i.
wfcreate u 60
series e = sin(@trend*1.7) + cos(@trend*0.3)*0.5
series y = 0
smpl 3 60
y = 1.2*y(-1) - 0.7*y(-2) + e
smpl @all
equation eq.ls y c ar(1) ar(2) ar(3) ar(4)
