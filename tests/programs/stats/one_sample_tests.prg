' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The one-sample tests of a series: the mean with and without a known
' standard deviation (a value given as an expression shows it), the
' variance, and the median (10 observations above 0, one below, one equal).
' Expected values from R 4.2:
'   x <- c(1.2, 0.4, 2.5, 3.1, 0.8, 1.9, -0.3, 2.2, 1.4, 0.9, 0, 2.5)
'   t.test(x, mu=1); z <- (mean(x) - 1) / (2 / sqrt(12)); 2 * pnorm(-abs(z))
'   v <- 11 * var(x) / 1; min(pchisq(v, 11), 1 - pchisq(v, 11))
'   binom.test(10, 11)$p.value
'   wilcox.test(x, mu=0, exact=FALSE, correct=TRUE); t.test(x, mu=2)
'   sign, normal approximation: p <- 10/11; z <- (abs(p - .5) - .5/11) / sqrt(.25/11)
'   van der Waerden: r <- rank(abs(x[x != 0])) * sign(x[x != 0])
'     a <- qnorm(0.5 * r / 13 + 0.5); sum(a) / sqrt(sum(a^2))
' Nine observations above 0 and one below: binom.test(9, 10)$p.value = 0.0215.
wfcreate u 12
series x
x.fill 1.2, 0.4, 2.5, 3.1, 0.8, 1.9, -0.3, 2.2, 1.4, 0.9, 0, 2.5
show x.teststat(mean=1, std=2, var=1, med=0)
show x.teststat(mean=@sqrt(4))
smpl 1 10
series s = @obsnum - 1.5
show s.teststat(med=0)
