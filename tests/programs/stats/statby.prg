' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' STATBY as a user types it: the default statistics by one classifier, the
' mean, median, standard deviation and a quantile by two classifiers as a
' cross table and as a list with margins from the pooled observations,
' skewness and kurtosis, and NA as a category of its own with KEEPNA.
' Expected values from R 4.2 (sd with n - 1, quantile type 5):
'   y <- c(3,1,4,1,5,9,2,6,5,3,5,8,9,7,9,3,2,3,8,4)
'   g1 <- rep(1:2, 10); g2 <- rep(c(1,1,2,2,3), 4)
'   tapply(y, list(g1,g2), mean)    # 3.00 6.50 7.0 / 5.25 4.25 3.5
'   tapply(y, list(g1,g2), median)  # 2.5 6.5 7.0 / 5.5 4.5 3.5
'   tapply(y, list(g1,g2), sd)      # 1.414214 2.380476 2.828427 / 3.862210 2.753785 0.7071068
'   tapply(y, list(g1,g2), function(v) quantile(v, 0.25, type=5))  # 2 4.5 5 / 2 2 3
'   tapply(y, g1, mean); tapply(y, g2, mean); mean(y)   # 5.2 4.5; 4.125 5.375 5.25; 4.85
'   tapply(y, g1, sd); tapply(y, g2, sd); sd(y)         # 2.658320 2.838231; 2.948971 2.669270 2.629956; 2.70039
'   tapply(y, g1, median); tapply(y, g2, median); median(y)  # 5 3.5; 3 5.5 4.5; 4.5
'   tapply(y, g1, function(v) quantile(v, .25, type=5)); tapply(y, g2, ...); quantile(y, .25, type=5)
'                                                        # 3 3; 2 3.5 3.5; 3
'   library(moments) is not needed: skewness m3/m2^1.5 and kurtosis m4/m2^2 with divisor n,
'   s <- function(v) { d <- v - mean(v); mean(d^3) / mean(d^2)^1.5 }; k <- function(v) { d <- v - mean(v); mean(d^4) / mean(d^2)^2 }
'   tapply(y, g1, s); tapply(y, g1, k); s(y); k(y)   # 0.335177 0.291990; 1.764448 1.749584; 0.278104; 1.801548
'   tapply(y, list(g1,g2), s)   # 0.8164966 0 0 / -0.09770939 -0.1866177 0
'   tapply(y, list(g1,g2), k)   # 2 1.221453 1 / 1.212103 1.395604 1
'   tapply(y, g2, s); tapply(y, g2, k)   # 0.7274485 -0.2371387 0.8331504; 2.008142 2.023084 2.097982
wfcreate u 20
series y
y.fill 3,1,4,1,5,9,2,6,5,3,5,8,9,7,9,3,2,3,8,4
series g1 = 2 - @mod(@obsnum, 2)
series g2
g2.fill 1,1,2,2,3,1,1,2,2,3,1,1,2,2,3,1,1,2,2,3
show y.statby g1
show y.statby(mean, med, sd, quant=0.25) g1 g2
show y.statby(mean, med, sd, quant=0.25, list) g1 g2
show y.statby(nomean, nostd, skew, kurt) g1
show y.statby(nomean, nostd, nocount, skew, kurt, list) g1 g2
g1(4) = na
show y.statby(keepna) g1
