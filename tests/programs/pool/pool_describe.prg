' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' DESCRIBE of pool series on US and JP, JP's Y observed in two years only:
' stacked over the common sample (JP counts only where both of its series
' are there), with the cross-section means removed (M), over individual
' samples (I), by period (I then T) and by cross-section (C). The
' statistics are R's of the stacked values, moments with divisor n:
'   f <- function(v) { n <- length(v); d <- v - mean(v); s2 <- mean(d^2)
'     sk <- mean(d^3) / s2^1.5; ku <- mean(d^4) / s2^2; jb <- n/6 * (sk^2 + (ku - 3)^2/4)
'     c(mean(v), median(v), max(v), min(v), sd(v), sk, ku, jb, pchisq(jb, 2, lower.tail = FALSE), sum(v), sum(d^2)) }
'   f(c(1,2,3,4,5,4,9)); f(c(10,9,8,7,6,3,5)); f(c(-2,-1,0,1,2,-2.5,2.5));
'   f(c(1,2,3,4,5,1,4,9,16,25)); f(c(1,4,9,16,25)), and by period the
'   mean, median, extremes and sd of (t, t^2).
wfcreate a 1990 1994
pool p us jp
series xus = @trend + 1
series xjp = (@trend + 1)^2
series yus = 10 - @trend
series yjp = na
yjp(2) = 3
yjp(3) = 5
show p.describe x? y?
show p.describe(m) x? y?
show p.describe(i) x? y?
show p.describe(i, t) x?
show p.describe(c) x?
