' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A numeric classifier of 150 distinct values (more than the default 100)
' is binned into tidy ranges; a classifier with missing values drops those
' observations, and with KEEPNA they form a category of their own.
' Expected values from R 4.2:
'   x <- floor((0:299) / 2); y <- (1:300) %% 7
'   b <- cut(x, c(0, 50, 100, 150), right=FALSE); oneway.test(y ~ b, var.equal=TRUE)
'   tapply(y, b, mean); tapply(y, b, sd); tapply(y, b, length)
'   k <- c(1, 1, 2, NA, 2, 1, NA, 2); v <- c(3, 5, 4, 9, 6, 2, 8, 7)
'   oneway.test(v ~ k, var.equal=TRUE); kk <- ifelse(is.na(k), 0, k)
'   oneway.test(v ~ factor(kk), var.equal=TRUE)
wfcreate u 300
series x = @floor((@obsnum - 1) / 2)
series y = @mod(@obsnum, 7)
show y.testby(mean) x
smpl 1 8
series k
k.fill 1, 1, 2, NA, 2, 1, NA, 2
series v
v.fill 3, 5, 4, 9, 6, 2, 8, 7
show v.testby(mean) k
show v.testby(mean, keepna) k
