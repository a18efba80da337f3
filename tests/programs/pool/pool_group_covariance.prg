' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The covariance analysis of pool series: MAKEGROUP gathers the expanded
' series of a pool into a group, whose covariance view runs over them
' (listwise, so UK's missing 1993 drops that year); a MAKEGROUP without a
' list takes the one the pool remembers. Expected numbers from R 4.2 with
' xus <- c(1.2,3.4,2.2,5.1,4.4,3.3,6.0,2.8), xjp <- c(2.0,2.5,1.9,4.2,4.0,2.2,5.5,3.1),
' xuk <- c(0.5,0.1,0.9,NA,0.8,0.2,0.4,0.7), X <- cbind(xus,xjp,xuk),
' Xc <- na.omit(X), n <- 7: cov(Xc)*(n-1)/n, cor(Xc) and cor(X, use="pairwise")
' (xus, xjp 0.9150433977 over all eight years).
wfcreate a 1990 1997
pool p us jp uk
series xus
series xjp
series xuk
xus.fill 1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8
xjp.fill 2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1
xuk.fill 0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7
xuk(4) = na
p.makegroup(gx) x?
show gx.cov cov corr
show gx.cor(i)
p.makegroup(gy)
show gy.cor
